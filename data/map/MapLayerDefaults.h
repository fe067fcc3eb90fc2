#pragma once

#include <cstdint>
#include <string>

class MapRegionLayer;

// The name of a layer ID as a new map gives it ("Woods", "Roads", ...); the contour levels are
// named by their altitude instead (see MapBuilder). Empty for IDs no layer has.
const char* GetDefaultLayerName(int32_t layerID);

// Gives a region layer the layer ID, its name and the default terrain attributes of that ID,
// which every terrain query works with unless a map stores other values.
void SetLayerDefaults(int32_t layerID, MapRegionLayer& layer);
