#pragma once

class Map;
class MapLayer;
class MapArea;
class MapRegionLayer;
class MapAreaLayer;
class MapAltitudeLayer;
class MapLine;
class MapLineLayer;
class MapText;
class MapTextLayer;

// A visitor over the map's tree. Every visit does nothing here, so a visitor overrides only the
// kinds it cares about. The order in which the tree calls them is fixed (see each Accept).
class MapCode {
public:
    virtual ~MapCode() = default;

    virtual void VisitMap(Map&) {}
    virtual void VisitLayer(MapLayer&) {}
    virtual void VisitArea(MapArea&) {}
    virtual void VisitRegionLayer(MapRegionLayer&) {}
    virtual void VisitAreaLayer(MapAreaLayer&) {}
    virtual void VisitAltitudeLayer(MapAltitudeLayer&) {}
    virtual void VisitLine(MapLine&) {}
    virtual void VisitLineLayer(MapLineLayer&) {}
    virtual void VisitText(MapText&) {}
    virtual void VisitTextLayer(MapTextLayer&) {}
};
