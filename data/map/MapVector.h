#pragma once

#include "data/map/MapObj.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

// A drawn feature given by its vertices in map units: a polygon or a polyline.
class MapVector : public MapObj {
    KEP_DECLARE_PERSISTENT(MapVector)

public:
    static constexpr int32_t kClassID = 27;

    void Serialize(CKepArchive& archive) override;

    int32_t GetPointCount() const { return static_cast<int32_t>(m_points.size()); }
    // The index must be below the point count.
    KSPoint<int32_t> GetPoint(int32_t index) const;
    // The drawing's curve mark of a point: the curve bends through it rather than turning there.
    // The index must be below the point count.
    bool IsCurved(int32_t index) const { return (m_points[static_cast<size_t>(index)].doubledX & 1) != 0; }
    void AddPoint(const KSPoint<int32_t>& point, bool curved = false);

    // No coordinate below 0; an empty list is valid.
    bool IsValid() const;
    // The smallest rectangle holding every point; the empty rectangle at (0, 0) when there is none.
    KSRect<int32_t> GetBounds() const;

protected:
    MapVector() = default;

private:
    // The file keeps twice the x coordinate in the first word; the low bit is the display's
    // curve mark, which the halving drops.
    struct StoredPoint {
        int32_t doubledX = 0;
        int32_t y = 0;
    };

    std::vector<StoredPoint> m_points;
};
