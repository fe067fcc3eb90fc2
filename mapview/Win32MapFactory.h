#pragma once

#include "data/map/MapFactory.h"

// The terrain table's rasterisers on the platform's monochrome bitmaps. The program's one instance
// is a static object of this library, so linking the library installs it as the process-wide
// factory before main runs.
class Win32MapFactory : public MapFactory {
public:
    // Lines for a line layer, polygons for any other.
    std::unique_ptr<MapLayerTester> CreateLayerTester(MapTerrainTable& table, MapContainer& layer) override;
    std::unique_ptr<MapLayerTester> CreateLineTester(MapTerrainTable& table, MapLine& line) override;
};
