/*
 * Makes area layers persistent, routes visitors through the area callback first, and leaves the
 * polygon check to ValidateVectors.
 */
#include "data/map/MapAreaLayer.h"

#include "data/map/MapCode.h"

KEP_IMPLEMENT_PERSISTENT(MapAreaLayer, MapAreaLayer::kClassID, MapRegionLayer::kClassID)

void MapAreaLayer::Accept(MapCode& visitor) {
    visitor.VisitAreaLayer(*this);
    MapRegionLayer::Accept(visitor);
}

MapObj* MapAreaLayer::Validate() {
    return ValidateVectors(3, "three", "MapArea");
}
