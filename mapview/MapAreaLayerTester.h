#pragma once

#include "mapview/Win32MapLayerTester.h"

class MapContainer;

// A layer of polygons rasterised: every enabled polygon filled, its outline included.
class MapAreaLayerTester : public Win32MapLayerTester {
public:
    MapAreaLayerTester(const MapTerrainTable& table, const MapContainer& layer);
};
