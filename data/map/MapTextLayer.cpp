/*
 * Shows a text layer to a visitor before running the container's own Accept.
 */
#include "data/map/MapTextLayer.h"

#include "data/map/MapCode.h"

KEP_IMPLEMENT_PERSISTENT(MapTextLayer, MapTextLayer::kClassID, MapContainer::kClassID)

void MapTextLayer::Accept(MapCode& visitor) {
    visitor.VisitTextLayer(*this);
    MapContainer::Accept(visitor);
}
