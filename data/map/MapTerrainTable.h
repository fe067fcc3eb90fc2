#pragma once

#include "data/map/MapTerrainCaches.h"
#include "data/map/MapTerrainCode.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "foundation/MadeOnce.h"
#include "foundation/ThreadResource.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CKepArchive;
class Map;
class MapContainer;
class MapFactory;
class MapLayerTester;
class MapMovementTable;
class MapRegionLayer;
class SearchCostGrid;
struct MapSearchScratch;
struct MapSightProfileEntry;
struct MapSightRequest;

// The map's terrain as a grid of square cells, each a packed MapTerrainCode, built by
// rasterising the layers; every terrain rule of the game reads it. The map owns one; the scenario
// works on its own copy, into which it writes the state of bridges and ferries.
//
// Threads: the simulation and the interface query it at the same time. The codes are read-only
// once built, and what is derived from them (decoded cells, grid-cell averages, movement grids) is
// made once under a lock, so queries never race. Building, SetCellSize, SetCellFeature and
// DropMovementGrids change the table and run while nobody queries it.
class MapTerrainTable {
public:
    // The formation code of a road column, which the terrain factor treats apart.
    static constexpr int32_t kRoadColumnFormation = 1;

    explicit MapTerrainTable(Map* map);
    // Copies the grid and its sizes; what is derived from the codes is made again on first use.
    MapTerrainTable(const MapTerrainTable& other);
    MapTerrainTable& operator=(const MapTerrainTable&) = delete;
    ~MapTerrainTable();

    // Stored inside the map. Throws CKepReadFailedException for a grid that does not fit the map.
    void Serialize(CKepArchive& archive);

    Map* GetMap() const { return m_map; }
    // Changes whenever the codes or what is derived from them may have changed, and is never the
    // same for two tables: a query's answer kept with it holds while it stays the same.
    uint64_t GetRevision() const { return m_revision; }
    int32_t GetCellSize() const { return m_cellSize; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetGridColumns() const { return m_gridColumns; }
    int32_t GetGridRows() const { return m_gridRows; }
    bool HasCodes() const { return !m_codes.empty(); }
    const std::vector<MapTerrainCode>& GetCodes() const { return m_codes; }

    // The cells of the given size needed to cover an extent: the extent divided, rounded up.
    static int32_t CountCells(int32_t extent, int32_t cellSize);
    // The coarse-grid cell size that goes with a terrain cell size: 600 above 200, else 300.
    static int32_t GetGridCellSizeFor(int32_t cellSize);

    // Takes a new cell size and empties the grid, which the next movement request builds again.
    // False, and nothing changed, for a size below 1, one larger than any map may be, or one that
    // would make an absurd grid.
    bool SetCellSize(int32_t size);
    // Forgets the grid and the cell size, as a new table has neither.
    void Reset();
    // Rasterises every layer through the current MapFactory, then interpolates the altitudes
    // between the contours. False, with nothing changed, when the table has no cell size yet or
    // no factory exists.
    bool BuildTable();
    void RasteriseLayer(int32_t layerID);
    // Sets every cell's altitude between the contour levels around it.
    void InterpolateAltitudes(Map& map);
    // A feature at a percent, a crossing kind, or for a contour layer its altitude. Derived data is
    // left as it is: the caller drops the movement grids when it is done.
    void SetCellFeature(int32_t cellIndex, int32_t layerID, int32_t percent);

    // The cell holding a point, or -1 for a point off the grid.
    int32_t GetCellIndex(const KSPoint<int32_t>& point) const;
    // Off the grid: the clear code.
    MapTerrainCode GetCode(int32_t cellIndex) const;
    MapTerrainCode GetCodeAt(int32_t column, int32_t row) const;
    MapTerrainCode GetCodeAtPoint(const KSPoint<int32_t>& point) const;
    // The altitude of the cell holding the point.
    int32_t GetTerrainCodeAt(const KSPoint<int32_t>& point) const;
    // Off the grid: a record without layers.
    const MapTerrainCellRecord& GetCellRecord(int32_t cellIndex) const;
    // The cell's road layer, else its vegetation, else its feature layer; null when it has none.
    MapRegionLayer* GetTopLayer(int32_t cellIndex) const;
    // The cell's layer names joined by " / ", "Clear" for a cell without any, and the empty text
    // for the null location.
    std::string GetTerrainText(const KSPoint<int32_t>& point) const;

    // The factor of a deployment level for terrain effect use 0 or 1.
    static CKepFloat GetLevelFactor(int32_t use, int32_t level);
    CKepFloat GetTerrainFactor(int32_t use, const KSPoint<int32_t>& point, int32_t level,
                               int32_t formation) const;
    // The mean over the cells within the radius; the point's own factor when there is none.
    CKepFloat GetAverageTerrainFactor(int32_t use, const KSPoint<int32_t>& point, int32_t level,
                                      int32_t formation, int32_t radius) const;
    CKepFloat GetGridCellTerrainFactor(int32_t use, const GridLoc& cell, int32_t level,
                                       int32_t formation) const;
    // The mean altitude in metres of a coarse-grid cell.
    int32_t GetGridCellAltitude(const GridLoc& cell) const;
    CKepFloat GetGridCellSightLoss(const GridLoc& cell) const;

    // Whether an offset lies within the radius as the cell collection measures it: the longer side
    // and half the shorter.
    static bool IsWithinRadius(int64_t dx, int64_t dy, int32_t radius) {
        dx = dx < 0 ? -dx : dx;
        dy = dy < 0 ? -dy : dy;
        return (dx > dy ? dx + dy / 2 : dy + dx / 2) <= radius;
    }
    // Appends one point per cell within the radius: the point moved by whole cells, kept on the map.
    void CollectCellsInRadius(const KSPoint<int32_t>& point, int32_t radius,
                              std::vector<KSPoint<int32_t>>& out) const;
    // More than 0.3 of the cells within the radius are built-up or fortified.
    bool IsCoverArea(const KSPoint<int32_t>& point, int32_t radius) const;
    // The same, counting woods and orchards too.
    bool IsRestrictiveArea(const KSPoint<int32_t>& point, int32_t radius) const;
    bool HasRoadInArea(const KSPoint<int32_t>& point, int32_t radius) const;
    // The share of the cells within radius + one cell that lie at least the radius away and are
    // not restrictive.
    CKepFloat GetOpenRingFraction(const KSPoint<int32_t>& point, int32_t radius) const;
    // One random draw picks a cell within the radius; with none, the point itself and no draw.
    KSPoint<int32_t> PickRandomCellInRadius(const KSPoint<int32_t>& point, int32_t radius) const;

    CKepFloat GetCellRatingA(const KSPoint<int32_t>& point) const;
    CKepFloat GetCellRatingB(const KSPoint<int32_t>& point) const;
    // Answers of the defend event that do not depend on the terrain.
    CKepFloat GetDefenceFactor(const KSPoint<int32_t>& point) const;
    KSDuration GetDefenceTimeA(const KSPoint<int32_t>& point) const;
    KSDuration GetDefenceTimeB(const KSPoint<int32_t>& point) const;

    // The movement grid of a movement class, built first when needed: grid A for classes 0, 1 and
    // 3, grid B for 2, 4 and 5, null for any other class or when the table cannot be built.
    MapMovementTable* GetMovementTable(int32_t movementClass);
    // The fraction of full speed of the class through the cell.
    CKepFloat GetCellMovementFactor(int32_t movementClass, int32_t column, int32_t row, bool roads) const;
    // The next GetMovementTable builds the grids again from the present codes.
    void DropMovementGrids();

    // Decodes the cells and averages the coarse-grid cells now rather than on the first query.
    void PrepareQueries() const;

    // Line of sight; the codes must be present. The line's points are in the calling thread's own
    // buffer, valid until its next line; the slope is the sight line's altitude change per point.
    CKepFloat GetLineCells(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                           KSPoint<int32_t>*& points, int32_t& count) const;
    int32_t GetSightCap(const MapSightRequest& request) const;
    CKepFloat ComputeLineOfSight(const MapSightRequest& request, int32_t observerExtent,
                                 int32_t targetExtent) const;
    // A value no visibility above 0 from ComputeLineOfSight exceeds for the request, worked out
    // from the length of the line and the light and weather alone, without a walk along it; the
    // target's exposure and class and the ground do not enter. It holds while
    // HasOrdinarySightLosses().
    CKepFloat GetLineOfSightCeiling(const MapSightRequest& request, int32_t observerExtent,
                                    int32_t targetExtent) const;
    bool HasOrdinarySightLosses() const;
    // One draw of the game's random generator: seen when the draw is at most the visibility.
    bool CanSee(const MapSightRequest& request, int32_t observerExtent, int32_t targetExtent) const;
    // CanSee in full light and weather 0, for an ordinary target that is not a road column.
    bool CanSeeBetween(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                       int32_t observerExtent, int32_t targetExtent) const;
    void ComputeAreaLineOfSight(const MapSightRequest& request, std::vector<MapSightProfileEntry>& out,
                                int32_t observerExtent, int32_t targetExtent) const;

    // The points of the straight line from first to second, at most about a cell apart, ending
    // exactly on second; nothing is tested.
    void GetStraightLinePoints(const KSPoint<int32_t>& first, const KSPoint<int32_t>& second,
                               std::vector<KSPoint<int32_t>>& points) const;
    static void GetStraightLinePoints(const KSPoint<int32_t>& first, const KSPoint<int32_t>& second,
                                      int32_t cellSize, std::vector<KSPoint<int32_t>>& points);
    // The path search's working storage and cost grid of the calling thread, made on first use
    // and kept with the table: searches on different threads never share them.
    MapSearchScratch& GetSearchScratch() const;
    SearchCostGrid& GetSearchCostGrid() const;

private:
    friend class MapTerrainCaches;

    // Calls visit(point) for the sample points of a coarse-grid cell: every table cell in the
    // cell's square when table cells are smaller, else (or when the square is off the map) the
    // square's centre alone.
    template <class Visit>
    void VisitGridCellSamples(const GridLoc& cell, Visit visit) const;

    // The map's size, or nothing for a table without a map.
    KSSize<int32_t> GetMapSize() const;
    void ComputeDimensions();
    bool FitsMap(int32_t cellSize) const;
    void DropDerivedData();
    void NoteChange();
    const MapTerrainCaches& GetCaches() const;
    void RecordCrossedCells(MapFactory& factory, MapContainer& layer);
    bool BuildMovementGrids();
    CKepFloat GetLayerMovementFactor(int32_t movementClass, int32_t layerID) const;
    int32_t MeanAltitude(const GridLoc& cell) const;
    CKepFloat MeanSightLoss(const GridLoc& cell, const MapTerrainCaches& caches) const;
    // The number of cells within the radius, and of those that have one of the layer IDs.
    struct AreaCount {
        int64_t cells = 0;
        int64_t hits = 0;

        // More than 0.3 of the cells are hits.
        bool IsAboveCoverShare() const;
    };
    AreaCount CountCellsHaving(const KSPoint<int32_t>& point, int32_t radius,
                               std::span<const int32_t> layerIDs) const;
    // Visits every set pixel of a tester with its column, row and cell index, row by row.
    template <class Visit>
    void ForEachSetCell(const MapLayerTester& tester, Visit visit) const;

    Map* m_map;
    int32_t m_cellSize = 0;
    std::vector<MapTerrainCode> m_codes;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_gridColumns = 0;
    int32_t m_gridRows = 0;
    uint64_t m_revision = 0;
    std::unique_ptr<MapMovementTable> m_movementGridA;
    std::unique_ptr<MapMovementTable> m_movementGridB;

    // Guards the making of derived data.
    mutable ThreadResource m_buildLock;
    MadeOnce<MapTerrainCaches> m_caches;

    // Guards the finding and making of a thread's search storage, not its use.
    mutable ThreadResource m_searchLock;
    mutable std::map<std::thread::id, std::unique_ptr<MapSearchScratch>> m_searchScratch;
};

template <class Visit>
void MapTerrainTable::VisitGridCellSamples(const GridLoc& cell, Visit visit) const {
    const int32_t gridCellSize = GetGridCellSize();
    const KSPoint<int32_t> centre = cell.GetCentre();
    const KSSize<int32_t> mapSize = GetMapSize();
    // In 64 bits: a damaged cell number can put the centre anywhere.
    const int64_t x0 = std::max<int64_t>(int64_t{centre.GetX()} - gridCellSize / 2, 0);
    const int64_t x1 = std::min<int64_t>(x0 + gridCellSize, mapSize.GetCX());
    const int64_t y0 = std::max<int64_t>(int64_t{centre.GetY()} - gridCellSize / 2, 0);
    const int64_t y1 = std::min<int64_t>(y0 + gridCellSize, mapSize.GetCY());
    bool sampled = false;
    if (m_cellSize > 0 && m_cellSize < gridCellSize) {
        for (int64_t y = y0; y < y1; y += m_cellSize)
            for (int64_t x = x0; x < x1; x += m_cellSize) {
                visit(KSPoint<int32_t>(static_cast<int32_t>(x), static_cast<int32_t>(y)));
                sampled = true;
            }
    }
    if (!sampled)
        visit(centre);
}
