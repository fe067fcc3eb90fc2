/*
 * Does its whole work during construction, passing each enabled vector of the layer to DrawArea
 * once the base is set up.
 */
#include "mapview/MapAreaLayerTester.h"

#include "data/map/MapContainer.h"
#include "data/map/MapVector.h"

MapAreaLayerTester::MapAreaLayerTester(const MapTerrainTable& table, const MapContainer& layer)
    : Win32MapLayerTester(table) {
    for (const MapVector* area : layer.GetEnabledVectors())
        DrawArea(*area);
}
