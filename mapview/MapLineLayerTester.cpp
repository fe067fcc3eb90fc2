/*
 * Draws its lines during construction, once the base is set up: either each enabled line of a
 * container or one given line, whose enabled state is not looked at.
 */
#include "mapview/MapLineLayerTester.h"

#include "data/map/MapContainer.h"
#include "data/map/MapVector.h"

MapLineLayerTester::MapLineLayerTester(const MapTerrainTable& table, const MapContainer& layer)
    : Win32MapLayerTester(table) {
    for (const MapVector* line : layer.GetEnabledVectors())
        DrawLine(*line);
}

MapLineLayerTester::MapLineLayerTester(const MapTerrainTable& table, const MapVector& line)
    : Win32MapLayerTester(table) {
    DrawLine(line);
}
