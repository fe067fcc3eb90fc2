#pragma once

#include "data/map/MapContainer.h"

#include <cstdint>
#include <string>

// A layer group under the map root ("Ground", "Roads", ...): it holds layers, which it does not
// check.
class MapLayer : public MapContainer {
    KEP_DECLARE_PERSISTENT(MapLayer)

public:
    static constexpr int32_t kClassID = 29;

    MapLayer() = default;
    MapLayer(int32_t layerID, std::string name) : MapContainer(layerID, std::move(name)) {}

    void Accept(MapCode& visitor) override;
    MapObj* Validate() override { return nullptr; }
};
