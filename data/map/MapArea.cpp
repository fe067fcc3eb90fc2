/*
 * Makes the polygon class persistent and routes visitors to their area callback.
 */
#include "data/map/MapArea.h"

#include "data/map/MapCode.h"

KEP_IMPLEMENT_PERSISTENT(MapArea, MapArea::kClassID, MapVector::kClassID)

void MapArea::Accept(MapCode& visitor) {
    visitor.VisitArea(*this);
}
