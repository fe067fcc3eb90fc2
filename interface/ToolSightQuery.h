#pragma once

#include "data/route/MapSightRequest.h"
#include "foundation/KSGeometry.h"
#include "interface/ToolView.h"

#include <cstdint>
#include <vector>

class MapTerrainTable;

// How well the cells are seen from a point under the scenario's weather and light of the hour, as
// the sight tools show it: an ordinary observer, both 150 m above the ground. Made and used under
// the step lock, as a step changes the weather and the terrain.
class ToolSightQuery {
public:
    static constexpr int32_t kExtent = 150;

    // Null terrain (and nothing seen) without a scenario or its terrain.
    explicit ToolSightQuery(const KSPoint<int32_t>& origin);

    const MapTerrainTable* GetTerrain() const { return m_terrain; }
    const MapSightRequest& GetRequest() const { return m_request; }
    // 20.12; 0 without terrain.
    int32_t VisibilityOf(const KSPoint<int32_t>& cell);
    // The cells of the line to the target, at most the first limit of them, with their visibility.
    std::vector<ToolView::SightRecord> Line(const KSPoint<int32_t>& target, int32_t limit);
    // The cells within the radius seen from the origin; the origin's own cell with the origin value.
    std::vector<ToolView::SightRecord> Area(int32_t radius);

private:
    const MapTerrainTable* m_terrain = nullptr;
    MapSightRequest m_request;
};
