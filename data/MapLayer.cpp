/*
 * Presents a layer to a visitor as a layer first, then as a container.
 */
#include "data/MapLayer.h"

#include "data/MapCode.h"

KEP_IMPLEMENT_PERSISTENT(MapLayer, MapLayer::kClassID, MapContainer::kClassID)

void MapLayer::Accept(MapCode& visitor) {
    visitor.VisitLayer(*this);
    MapContainer::Accept(visitor);
}
