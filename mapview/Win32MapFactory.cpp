/*
 * Picks which tester rasterises a layer or a single line onto the terrain table's cells, by asking
 * the layer for its class at run time, and hands the new tester to the caller, who owns it.
 */
#include "mapview/Win32MapFactory.h"

#include "data/map/MapContainer.h"
#include "data/map/MapLine.h"
#include "data/map/MapLineLayer.h"
#include "mapview/MapAreaLayerTester.h"
#include "mapview/MapLineLayerTester.h"

namespace {
// Constructing it makes it the current factory; nothing names it.
Win32MapFactory g_win32MapFactory;
} // namespace

std::unique_ptr<MapLayerTester> Win32MapFactory::CreateLayerTester(MapTerrainTable& table,
                                                                   MapContainer& layer) {
    if (layer.IsKindOf(MapLineLayer::kClassID))
        return std::make_unique<MapLineLayerTester>(table, layer);
    // Areas are the fallback, so a new kind of layer is filled as polygons unless it is tested for
    // above.
    return std::make_unique<MapAreaLayerTester>(table, layer);
}

std::unique_ptr<MapLayerTester> Win32MapFactory::CreateLineTester(MapTerrainTable& table, MapLine& line) {
    return std::make_unique<MapLineLayerTester>(table, line);
}
