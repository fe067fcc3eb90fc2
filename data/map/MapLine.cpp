/*
 * Stores a polyline's line value and crossed cells after its vector data, and shows the line to
 * visitors.
 */
#include "data/map/MapLine.h"

#include "data/map/MapCode.h"
#include "data/map/MapDataVersion.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(MapLine, MapLine::kClassID, MapVector::kClassID)

namespace {
// Crossed cells were added to the stored form after data version 7.
constexpr int32_t kLastVersionWithoutCrossedCells = 7;
} // namespace

void MapLine::Serialize(CKepArchive& archive) {
    MapVector::Serialize(archive);
    archive.SerializeLong(m_lineValue);
    // A version 7 file ends the line here; reading cells from it would consume the data that
    // follows. Version 8 and later include them.
    if (GetMapLayoutVersion(archive) > kLastVersionWithoutCrossedCells)
        archive.SerializeStorable(m_crossedCells);
}

void MapLine::Accept(MapCode& visitor) {
    visitor.VisitLine(*this);
}

void MapLine::SetLineValue(int32_t value) {
    m_lineValue = value;
    Changed();
}
