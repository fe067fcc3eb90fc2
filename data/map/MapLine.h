#pragma once

#include "data/map/MapVector.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepVector.h"

#include <cstdint>

// A polyline of one line terrain kind: a road, a railway, a river, a dike or a crossing.
class MapLine : public MapVector {
    KEP_DECLARE_PERSISTENT(MapLine)

public:
    static constexpr int32_t kClassID = 34;

    MapLine() = default;

    void Serialize(CKepArchive& archive) override;
    void Accept(MapCode& visitor) override;

    int32_t GetLineValue() const { return m_lineValue; }
    void SetLineValue(int32_t value);

    // Shown with a grey band under it; a display state, neither stored nor an edit.
    bool IsHighlighted() const { return m_highlighted; }
    void SetHighlighted(bool highlighted) { m_highlighted = highlighted; }

    // The terrain cells (column, row) the line covers. Kept only for the crossing layers, filled
    // each time the terrain table is built; building is not an edit, so the change counter stays.
    const CKepVector<KSPoint<int32_t>>& GetCrossedCells() const { return m_crossedCells; }
    void ClearCrossedCells() { m_crossedCells.clear(); }
    void AddCrossedCell(const KSPoint<int32_t>& cell) { m_crossedCells.push_back(cell); }

private:
    int32_t m_lineValue = 0;
    bool m_highlighted = false;
    CKepVector<KSPoint<int32_t>> m_crossedCells;
};
