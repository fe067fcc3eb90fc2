#pragma once

#include "foundation/KSInstallList.h"

#include <cstdint>
#include <memory>

class MapContainer;
class MapLine;
class MapTerrainTable;

// A layer rasterised onto a one-bit bitmap with one pixel per terrain cell: polygons are filled
// by the even-odd rule with their outline included; a line covers a one-pixel-wide line from each
// vertex to the next, each segment its start pixel and not its end pixel. A vertex falls in pixel
// (x / cell size, y / cell size).
class MapLayerTester {
public:
    virtual ~MapLayerTester() = default;

    virtual bool IsCellSet(int32_t column, int32_t row) const = 0;
};

// Makes the rasterisers of the terrain table on the platform's bitmaps. The program has one; its
// constructor makes it the process-wide factory, and its destructor gives the place back to the
// factory it replaced.
class MapFactory {
public:
    MapFactory();
    virtual ~MapFactory();
    MapFactory(const MapFactory&) = delete;
    MapFactory& operator=(const MapFactory&) = delete;

    // Null while no factory exists.
    static MapFactory* GetCurrent();

    // Draws the enabled children of the layer: its lines for a line layer, else its polygons.
    virtual std::unique_ptr<MapLayerTester> CreateLayerTester(MapTerrainTable& table,
                                                              MapContainer& layer) = 0;
    // Draws the one line, enabled or not.
    virtual std::unique_ptr<MapLayerTester> CreateLineTester(MapTerrainTable& table, MapLine& line) = 0;

private:
    KSInstallList<MapFactory>::Entry m_installed;
};
