/*
 * Archives a terrain layer's obstacle height and three factor tables, and gives access to them by
 * index. The factor setters call Changed only when the table's Set returns true, whereas
 * SetObstacleHeight calls it every time.
 */
#include "data/map/MapRegionLayer.h"

#include "data/map/MapCode.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(MapRegionLayer, MapRegionLayer::kClassID, MapContainer::kClassID)

void MapRegionLayer::Serialize(CKepArchive& archive) {
    MapContainer::Serialize(archive);
    // Loading and storing run through these same calls, so their order is the stored layout;
    // swapping two of them would misread existing data.
    archive.SerializeLong(m_obstacleHeight);
    m_terrainEffects.Serialize(archive);
    m_movementFactors.Serialize(archive);
    m_sightLosses.Serialize(archive);
}

void MapRegionLayer::Accept(MapCode& visitor) {
    // The visitor receives the layer itself before the container's part of the visit runs.
    visitor.VisitRegionLayer(*this);
    MapContainer::Accept(visitor);
}

void MapRegionLayer::SetObstacleHeight(int32_t height) {
    m_obstacleHeight = height;
    Changed();
}

CKepFloat MapRegionLayer::GetTerrainEffect(int32_t use) const {
    return m_terrainEffects.Get(use, CKepFloat(1));
}

void MapRegionLayer::SetTerrainEffect(int32_t use, CKepFloat value) {
    if (m_terrainEffects.Set(use, value))
        Changed();
}

CKepFloat MapRegionLayer::GetMovementFactor(int32_t movementClass) const {
    return m_movementFactors.Get(movementClass, CKepFloat(1));
}

void MapRegionLayer::SetMovementFactor(int32_t movementClass, CKepFloat value) {
    if (m_movementFactors.Set(movementClass, value))
        Changed();
}

CKepFloat MapRegionLayer::GetSightLoss(int32_t sightClass) const {
    return m_sightLosses.Get(sightClass, CKepFloat());
}

void MapRegionLayer::SetSightLoss(int32_t sightClass, CKepFloat value) {
    if (m_sightLosses.Set(sightClass, value))
        Changed();
}
