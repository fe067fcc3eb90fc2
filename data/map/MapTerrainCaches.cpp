/*
 * Decodes every terrain code into a record of altitude and layer pointers, lists the distinct
 * layers, and then computes two coarse grids of means. The constructor does this in that order
 * because the sight-loss means are computed with the caches themselves as an argument. Layer
 * attributes are read live through the pointers, while the coarse grids keep the values they had
 * at construction. A table without a map leaves everything empty, and the queries then answer with
 * kNoRecord or nothing.
 */
#include "data/map/MapTerrainCaches.h"

#include "data/map/Map.h"
#include "data/map/MapRegionLayer.h"
#include "data/map/MapTerrainTable.h"

#include <algorithm>

namespace {
const MapTerrainCellRecord kNoRecord;

// The layer of a list's first present ID; a cell without any gets the map root back, which is
// no layer.
MapRegionLayer* LayerOf(const Map& map, int32_t layerID) {
    // The cast yields null for anything that is not a region layer, so code that uses a record
    // must test each pointer.
    return dynamic_cast<MapRegionLayer*>(map.GetLayer(layerID));
}

// A sight loss above this (65536.0) could, three to a step, wrap a line's visibility round.
constexpr CKepFloat kMostOrdinarySightLoss = CKepFloat::FromRaw(1 << 28);

MapTerrainCellRecord Decode(const Map& map, const MapTerrainCode& code) {
    MapTerrainCellRecord record;
    record.altitude = code.GetValue11();
    record.featureLayer = LayerOf(map, code.FirstFeatureOfListB());
    record.vegetationLayer = LayerOf(map, code.FirstFeatureOfListA());
    record.roadLayer = LayerOf(map, code.FirstFeatureOfListC());
    return record;
}
} // namespace

MapTerrainCaches::MapTerrainCaches(const MapTerrainTable& table) : m_gridCellSize(GetGridCellSize()) {
    const Map* map = table.GetMap();
    if (!map)
        return;
    m_records.reserve(table.GetCodes().size());
    // Records keep the order of the codes, so a cell index means the same in both.
    for (const MapTerrainCode& code : table.GetCodes())
        m_records.push_back(Decode(*map, code));
    for (const MapTerrainCellRecord& record : m_records)
        for (const MapRegionLayer* layer : {record.featureLayer, record.vegetationLayer, record.roadLayer})
            if (layer && std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
                m_layers.push_back(layer);
    // With no codes the grid dimensions stay 0, so GetGridIndex rejects every cell.
    if (!table.HasCodes())
        return;
    const KSSize<int32_t> size = map->GetSize();
    m_gridColumns = MapTerrainTable::CountCells(size.GetCX(), m_gridCellSize);
    m_gridRows = MapTerrainTable::CountCells(size.GetCY(), m_gridCellSize);
    for (int32_t row = 0; row < m_gridRows; ++row)
        for (int32_t column = 0; column < m_gridColumns; ++column) {
            const GridLoc cell(column, row);
            m_gridAltitudes.push_back(static_cast<uint16_t>(table.MeanAltitude(cell)));
            // This object is still being built here: m_records and m_layers are complete, but
            // GetGridIndex already accepts cells whose means are not yet appended. MeanSightLoss
            // must therefore not ask FindGridSightLoss for this cell or a later one.
            m_gridSightLosses.push_back(table.MeanSightLoss(cell, *this));
        }
}

const MapTerrainCellRecord& MapTerrainCaches::GetCellRecord(int32_t cellIndex) const {
    if (cellIndex < 0 || cellIndex >= static_cast<int32_t>(m_records.size()))
        return kNoRecord;
    return m_records[static_cast<size_t>(cellIndex)];
}

bool MapTerrainCaches::HasOrdinarySightLosses() const {
    // With no layers the answer is true.
    return std::all_of(m_layers.begin(), m_layers.end(), [](const MapRegionLayer* layer) {
        return layer->HasSightLossesWithin(CKepFloat(), kMostOrdinarySightLoss);
    });
}

std::optional<int32_t> MapTerrainCaches::FindGridAltitude(const GridLoc& cell) const {
    const int32_t index = GetGridIndex(cell);
    if (index < 0)
        return std::nullopt;
    return m_gridAltitudes[static_cast<size_t>(index)];
}

std::optional<CKepFloat> MapTerrainCaches::FindGridSightLoss(const GridLoc& cell) const {
    const int32_t index = GetGridIndex(cell);
    if (index < 0)
        return std::nullopt;
    return m_gridSightLosses[static_cast<size_t>(index)];
}

int32_t MapTerrainCaches::GetGridIndex(const GridLoc& cell) const {
    // The global coarse-grid size is compared on each call, since a cell of another size would
    // otherwise pick the mean of a different area.
    if (m_gridCellSize != GetGridCellSize() || cell.GetX() < 0 || cell.GetY() < 0 ||
        cell.GetX() >= m_gridColumns || cell.GetY() >= m_gridRows)
        return -1;
    // Row by row, as the constructor appends the means: with 10 columns, cell (3, 2) has index 23.
    return cell.GetY() * m_gridColumns + cell.GetX();
}
