/*
 * Computes how visible cells are from one fixed point, for a single cell, along a line or within a
 * radius. The constructor fills one request with the observer, weather and light, and VisibilityOf
 * then changes only its target. Without a scenario or terrain codes m_terrain stays null, and the
 * queries give 0 or an empty list.
 */
#include "interface/ToolSightQuery.h"

#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>

ToolSightQuery::ToolSightQuery(const KSPoint<int32_t>& origin) {
    m_request.observer = origin;
    m_request.activity = 0;
    m_request.targetExposure = 1;
    m_request.sightClass = 1;
    m_request.targetFormation = 1;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    scenario->GetWeatherIndicesNow(m_request.weatherIndex, m_request.lightIndex);
    const MapTerrainTable* terrain = scenario->GetTerrainTable();
    if (terrain && terrain->HasCodes())
        m_terrain = terrain;
}

int32_t ToolSightQuery::VisibilityOf(const KSPoint<int32_t>& cell) {
    if (!m_terrain)
        return 0;
    m_request.target = cell;
    // The raw value has 12 fraction bits, so 4096 stands for 1.
    return m_terrain->ComputeLineOfSight(m_request, kExtent, kExtent).GetRaw();
}

std::vector<ToolView::SightRecord> ToolSightQuery::Line(const KSPoint<int32_t>& target, int32_t limit) {
    std::vector<ToolView::SightRecord> records;
    if (!m_terrain)
        return records;
    KSPoint<int32_t>* points = nullptr;
    int32_t count = 0;
    // The limit must not be negative, as std::clamp needs its bounds in order. A line of 40 cells
    // with limit 25 keeps the first 25.
    m_terrain->GetLineCells(m_request.observer, target, points, count);
    // The line's points live in this thread's buffer, which the sight computation may reuse.
    const std::vector<KSPoint<int32_t>> cells(points, points + std::clamp(count, 0, limit));
    // Cells with visibility 0 stay in the line, whereas Area leaves them out.
    for (const KSPoint<int32_t>& cell : cells)
        records.push_back({cell, VisibilityOf(cell)});
    return records;
}

std::vector<ToolView::SightRecord> ToolSightQuery::Area(int32_t radius) {
    std::vector<ToolView::SightRecord> records;
    if (!m_terrain)
        return records;
    const KSPoint<int32_t> origin = m_request.observer;
    std::vector<KSPoint<int32_t>> cells;
    m_terrain->CollectCellsInRadius(origin, radius, cells);
    for (const KSPoint<int32_t>& cell : cells) {
        if (cell == origin) {
            records.push_back({cell, ToolView::kSightOrigin});
            continue;
        }
        const int32_t visibility = VisibilityOf(cell);
        if (visibility > 0)
            records.push_back({cell, visibility});
    }
    return records;
}
