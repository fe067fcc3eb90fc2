#pragma once

#include "data/map/MapVector.h"

// A closed polygon of one area terrain kind, or a contour polygon of an altitude layer.
class MapArea : public MapVector {
    KEP_DECLARE_PERSISTENT(MapArea)

public:
    static constexpr int32_t kClassID = 30;

    MapArea() = default;

    void Accept(MapCode& visitor) override;
};
