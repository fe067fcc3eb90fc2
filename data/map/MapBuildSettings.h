#pragma once

#include "data/map/MapCode.h"
#include "data/map/MapSettings.h"
#include "persistence/CKepPtr.h"

class MapContainer;

// Derives a map's settings record from its layers: a visit of the map starts a new record, and
// every layer group, area, line and text layer it meets is marked present. Contour levels are
// not marked.
class MapBuildSettings : public MapCode {
public:
    MapBuildSettings() = default;

    void VisitMap(Map& map) override;
    void VisitLayer(MapLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitTextLayer(MapTextLayer& layer) override;

    // The record of the last map visited; null before any.
    MapSettings* GetSettings() const { return m_settings; }

private:
    void MarkPresent(const MapContainer& layer);

    CKepPtr<MapSettings> m_settings;
};
