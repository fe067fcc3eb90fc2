#pragma once

#include "data/map/MapContainer.h"

#include <cstdint>
#include <string>

// The layer of place names and other labels (MapText children).
class MapTextLayer : public MapContainer {
    KEP_DECLARE_PERSISTENT(MapTextLayer)

public:
    static constexpr int32_t kClassID = 39;

    MapTextLayer() = default;
    MapTextLayer(int32_t layerID, std::string name) : MapContainer(layerID, std::move(name)) {}

    void Accept(MapCode& visitor) override;
    MapObj* Validate() override { return nullptr; }
};
