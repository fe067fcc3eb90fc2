#pragma once

#include "mapview/Win32MapLayerTester.h"

class MapContainer;
class MapVector;

// Lines rasterised one pixel wide: every enabled line of a layer, or one line alone, enabled or
// not (the cells a crossing covers are wanted even while it is closed).
class MapLineLayerTester : public Win32MapLayerTester {
public:
    MapLineLayerTester(const MapTerrainTable& table, const MapContainer& layer);
    MapLineLayerTester(const MapTerrainTable& table, const MapVector& line);
};
