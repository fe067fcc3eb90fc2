/*
 * Adds a style and two values to a region layer, stored after the base data in a fixed order.
 */
#include "data/map/MapLineLayer.h"

#include "data/map/MapCode.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(MapLineLayer, MapLineLayer::kClassID, MapRegionLayer::kClassID)

void MapLineLayer::Serialize(CKepArchive& archive) {
    MapRegionLayer::Serialize(archive);
    archive.SerializeByte(m_lineStyle);
    archive.SerializeLong(m_lineValueA);
    archive.SerializeLong(m_lineValueB);
}

void MapLineLayer::Accept(MapCode& visitor) {
    visitor.VisitLineLayer(*this);
    MapRegionLayer::Accept(visitor);
}

// Two points are the least that make a segment; the words only fill in the message shown to the
// user.
MapObj* MapLineLayer::Validate() {
    return ValidateVectors(2, "two", "MapLine");
}

void MapLineLayer::SetLineValues(uint8_t style, int32_t valueA, int32_t valueB) {
    m_lineStyle = style;
    m_lineValueA = valueA;
    m_lineValueB = valueB;
    Changed();
}
