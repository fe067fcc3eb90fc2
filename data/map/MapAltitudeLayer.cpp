/*
 * Adds an altitude to a container of contour polygons. In the archive the altitude follows the
 * container's own data, an order that reading and writing share, and SetAltitude reports each call
 * through Changed.
 */
#include "data/map/MapAltitudeLayer.h"

#include "data/map/MapCode.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(MapAltitudeLayer, MapAltitudeLayer::kClassID, MapContainer::kClassID)

void MapAltitudeLayer::Serialize(CKepArchive& archive) {
    MapContainer::Serialize(archive);
    archive.SerializeLong(m_altitude);
}

void MapAltitudeLayer::Accept(MapCode& visitor) {
    visitor.VisitAltitudeLayer(*this);
    MapContainer::Accept(visitor);
}

MapObj* MapAltitudeLayer::Validate() {
    return ValidateVectors(3, "three", "MapAltitude");
}

void MapAltitudeLayer::SetAltitude(int32_t altitude) {
    m_altitude = altitude;
    Changed();
}
