/*
 * Visits a map and its layers and records in a settings object which layer IDs are present.
 * VisitMap has to run first, since it sets up that object.
 */
#include "data/MapBuildSettings.h"

#include "data/Map.h"
#include "data/MapAreaLayer.h"
#include "data/MapLayer.h"
#include "data/MapLineLayer.h"
#include "data/MapTextLayer.h"

void MapBuildSettings::VisitMap(Map&) {
    m_settings = MapSettings::StaticClass();
    m_settings->SetName("Untitled");
}

void MapBuildSettings::VisitLayer(MapLayer& layer) {
    MarkPresent(layer);
}

void MapBuildSettings::VisitAreaLayer(MapAreaLayer& layer) {
    MarkPresent(layer);
}

void MapBuildSettings::VisitLineLayer(MapLineLayer& layer) {
    MarkPresent(layer);
}

void MapBuildSettings::VisitTextLayer(MapTextLayer& layer) {
    MarkPresent(layer);
}

// A layer visited before the map finds no settings and is skipped silently.
void MapBuildSettings::MarkPresent(const MapContainer& layer) {
    if (m_settings)
        m_settings->SetLayerPresent(layer.GetLayerID(), true);
}
