#pragma once

#include "data/map/MapRegionLayer.h"

#include <cstdint>

// A layer of polygons of one area terrain kind (woods, marsh, town, ...).
class MapAreaLayer : public MapRegionLayer {
    KEP_DECLARE_PERSISTENT(MapAreaLayer)

public:
    static constexpr int32_t kClassID = 32;

    MapAreaLayer() = default;

    // Visited as an area layer, then as a region layer, then its polygons.
    void Accept(MapCode& visitor) override;
    // Every polygon needs three points, none negative.
    MapObj* Validate() override;
};
