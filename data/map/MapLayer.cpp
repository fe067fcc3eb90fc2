/*
 * Shows a layer group to a visitor before the layers inside it.
 */
#include "data/map/MapLayer.h"

#include "data/map/MapCode.h"

KEP_IMPLEMENT_PERSISTENT(MapLayer, MapLayer::kClassID, MapContainer::kClassID)

void MapLayer::Accept(MapCode& visitor) {
    visitor.VisitLayer(*this);
    MapContainer::Accept(visitor);
}
