/*
 * Keeps the vertices of a drawn feature in their stored form, with x doubled and the curve mark in
 * its low bit. AddPoint packs a vertex, GetPoint unpacks it, and GetBounds works on the unpacked
 * values, while Serialize moves the packed words unchanged.
 */
#include "data/map/MapVector.h"

#include "persistence/CKepArchive.h"

#include <algorithm>

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(MapVector, MapVector::kClassID, MapObj::kClassID)

namespace {
constexpr uint64_t kStoredPointSize = 8;
} // namespace

void MapVector::Serialize(CKepArchive& archive) {
    MapObj::Serialize(archive);
    uint32_t count = static_cast<uint32_t>(m_points.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        // The count comes from the file, so it is checked against the data left before any memory
        // is taken for it. The 64-bit constant keeps the product from wrapping.
        archive.CheckAvailable(count * kStoredPointSize);
        m_points.resize(count);
    }
    for (StoredPoint& point : m_points) {
        archive.SerializeLong(point.doubledX);
        archive.SerializeLong(point.y);
    }
}

KSPoint<int32_t> MapVector::GetPoint(int32_t index) const {
    const StoredPoint& point = m_points[static_cast<size_t>(index)];
    // The shift rounds down, which also suits negative values: x = -3 with the mark is stored as
    // -5 and comes back as -3, where a division by 2 would give -2.
    return {point.doubledX >> 1, point.y};
}

void MapVector::AddPoint(const KSPoint<int32_t>& point, bool curved) {
    m_points.push_back({static_cast<int32_t>((static_cast<uint32_t>(point.GetX()) << 1) | (curved ? 1U : 0U)),
                        point.GetY()});
    Changed();
}

bool MapVector::IsValid() const {
    // The packed word has the sign of x, so it needs no unpacking here.
    return std::all_of(m_points.begin(), m_points.end(),
                       [](const StoredPoint& point) { return point.doubledX >= 0 && point.y >= 0; });
}

KSRect<int32_t> MapVector::GetBounds() const {
    if (m_points.empty())
        return {};
    KSPoint<int32_t> first = GetPoint(0);
    int32_t left = first.GetX(), top = first.GetY(), right = left, bottom = top;
    for (int32_t index = 1; index < GetPointCount(); ++index) {
        const KSPoint<int32_t> point = GetPoint(index);
        left = std::min(left, point.GetX());
        right = std::max(right, point.GetX());
        top = std::min(top, point.GetY());
        bottom = std::max(bottom, point.GetY());
    }
    return {left, top, right, bottom};
}
