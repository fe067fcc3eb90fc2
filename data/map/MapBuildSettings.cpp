/*
 * Gathers which layers a map has while being passed over it as a visitor. VisitMap has to come
 * first, since it sets up the record that the layer callbacks mark; a further map replaces that
 * record.
 */
#include "data/map/MapBuildSettings.h"

#include "data/map/Map.h"
#include "data/map/MapAreaLayer.h"
#include "data/map/MapLayer.h"
#include "data/map/MapLineLayer.h"
#include "data/map/MapTextLayer.h"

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

void MapBuildSettings::MarkPresent(const MapContainer& layer) {
    // Without a map visited beforehand there is no record, and the layer is ignored.
    if (m_settings)
        m_settings->SetLayerPresent(layer.GetLayerID(), true);
}
