/*
 * Keeps a map's terrain as a grid of packed cell codes and answers questions about terrain
 * effects, areas, movement and sight from it. SetCellSize fixes the dimensions, then BuildTable
 * draws the map's layers into m_codes one after another and interpolates the altitudes between the
 * contours. Point queries turn a position into a cell index and read either the code itself or a
 * record from caches made on first use; the movement grids are made from the same codes on
 * request. A change to the codes moves the revision, and DropDerivedData also discards the caches
 * and both movement grids. Path search storage is kept per thread and survives such drops.
 */
#include "data/map/MapTerrainTable.h"

#include "data/map/Map.h"
#include "data/map/MapAltitudeInterpolation.h"
#include "data/map/MapAltitudeLayer.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapFactory.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapMovementGridBuilder.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapRegionLayer.h"
#include "data/route/MapLineOfSight.h"
#include "data/route/MapSearchScratch.h"
#include "data/route/MapSightRequest.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"

#include <atomic>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

using namespace MapLayerID;

namespace {
// The table holds its codes in the stored form from data version 7; older files are built again.
constexpr int32_t kCodesVersion = 7;
// Two 32-bit words per cell, as Serialize writes them.
constexpr uint64_t kStoredCodeSize = 8;
// A grid larger than this is a damaged file or a mistaken cell size, not a map.
constexpr int64_t kMaxTerrainCells = int64_t{1} << 24;
// The rasteriser draws the grid as one bitmap, which has at most this many pixels a side.
constexpr int32_t kMaxGridSide = 1 << 16;
constexpr int32_t kSmallGridCellSize = 300;
constexpr int32_t kLargeGridCellSize = 600;
// The limit itself still belongs to the small grid: terrain cells of 200 go with grid cells of
// 300, cells of 201 with 600.
constexpr int32_t kLargestSmallGridTerrainCell = 200;

// The layers in the order they are drawn into the grid; the contours follow, lowest first.
constexpr int32_t kRasterOrder[] = {
    kAirField,   kBroken,        kPolder,  kMarsh,       kFort,         kDike,       kVillage,    kIndustrial,
    kTown,       kCity,          kFactory, kStream,      kMinorRiver,   kLake,       kMajorRiver, kHeide,
    kLightWoods, kOrchard,       kWoods,   kRail,        kRailBridge,   kTrack,      kMinorRoad,  kRoad,
    kHighway,    kCrossingPoint, kFerry,   kLightBridge, kMediumBridge, kHeavyBridge};
// Contour 24, at altitude 0, is the ground every cell starts on.
constexpr int32_t kFirstDrawnContour = kFirstContour + 1;

// The order within this list and the next two does not matter, because CountCellsHaving asks only
// whether a cell has one of the layers.
constexpr int32_t kCoverLayers[] = {kCity, kTown, kVillage, kFactory, kIndustrial, kFort};
constexpr int32_t kRestrictiveLayers[] = {kCity, kTown,       kVillage, kFactory, kIndustrial,
                                          kFort, kLightWoods, kWoods,   kOrchard};
// Rail, bridges, ferries and crossing points count as well, so a lone railway is enough for
// HasRoadInArea.
constexpr int32_t kRoadLayers[] = {kHighway,     kRoad,       kMinorRoad,    kTrack,
                                   kRail,        kRailBridge, kHeavyBridge,  kMediumBridge,
                                   kLightBridge, kFerry,      kCrossingPoint};
// More than this share of the cells makes an area cover (0.3).
constexpr int64_t kCoverShareRaw = 1229;

// The weight of the road in the terrain factor of a road column: 0.75 at level 1, else 0.5.
constexpr CKepFloat kFirstLevelRoadWeight = FixedRaw(3072);
constexpr CKepFloat kRoadWeight = FixedRaw(2048);

// Two hours, and 48 hours for the next one.
constexpr int32_t kDefenceTimeAMinutes = 120;
constexpr int32_t kDefenceTimeBMinutes = 2880;

// The request of CanSeeBetween: weather 0, full light, an ordinary target of exposure 1 seen with
// sight class 1, in a formation (11) that is not a road column.
constexpr int32_t kFullLightIndex = 6;
constexpr int32_t kOrdinaryExposure = 1;
constexpr int32_t kOrdinarySightClass = 1;
constexpr int32_t kOrdinaryFormation = 11;

// The phase of value within steps of c, 0 to c - 1 also for negative values.
int32_t PositiveRemainder(int64_t value, int32_t c) {
    // C++ gives the remainder the sign of the dividend, hence the second step: for -30 and 100 the
    // first remainder is -30, adding 100 makes 70, and the last % leaves 70. The divisor must be
    // above 0.
    return static_cast<int32_t>(((value % c) + c) % c);
}

// One step of a rating list: the layers that share a rating, and that rating in 20.12 form, where
// 4096 is 1.
struct RatingRow {
    std::initializer_list<int32_t> layerIDs;
    int32_t raw;
};

// The first row with a layer the code has gives the rating.
CKepFloat Rate(const MapTerrainCode& code, std::initializer_list<RatingRow> rows, int32_t otherwise) {
    // The rows are a priority list, not a sum. A cell with several of the layers takes the rating
    // of the earliest matching row, so moving a row changes the results.
    for (const RatingRow& row : rows)
        for (int32_t id : row.layerIDs)
            if (code.HasFeature(id))
                return FixedRaw(row.raw);
    return FixedRaw(otherwise);
}
} // namespace

// The table starts without a cell size, and BuildTable refuses to run until SetCellSize has
// accepted one. The map is referred to, not owned.
MapTerrainTable::MapTerrainTable(Map* map) : m_map(map) {
    NoteChange();
}

// Caches, movement grids, search storage and locks are left out on purpose: the copy's codes may
// go their own way, so it has to derive its data from them itself.
MapTerrainTable::MapTerrainTable(const MapTerrainTable& other)
    : m_map(other.m_map), m_cellSize(other.m_cellSize), m_codes(other.m_codes), m_columns(other.m_columns),
      m_rows(other.m_rows), m_gridColumns(other.m_gridColumns), m_gridRows(other.m_gridRows) {
    // A new number rather than the source's, so an answer kept with the source's revision is not
    // taken for one of the copy.
    NoteChange();
}

// Defined here because the header only forward-declares MapMovementTable and MapSearchScratch, and
// a unique_ptr needs the complete type to delete its object.
MapTerrainTable::~MapTerrainTable() = default;

// ---------------------------------------------------------------------------------------------
// Stored form and sizes

void MapTerrainTable::Serialize(CKepArchive& archive) {
    archive.SerializeLong(m_cellSize);
    if (GetMapLayoutVersion(archive) < kCodesVersion) {
        // Reset sets m_cellSize to 0, so the size just read is put aside first. If SetCellSize
        // then rejects it, the table stays without a cell size; otherwise it has dimensions but no
        // codes until it is built.
        const int32_t cellSize = m_cellSize;
        Reset();
        SetCellSize(cellSize);
        return;
    }
    // When storing, this is the number of codes to write; when loading, the next line replaces it
    // with the number in the archive.
    uint32_t count = static_cast<uint32_t>(m_codes.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        // This comes before the allocation, so a damaged count is held against the data that is
        // there before memory is taken for it. The product is formed in 64 bits and cannot wrap,
        // even for the largest 32-bit count.
        archive.CheckAvailable(count * kStoredCodeSize);
        m_codes.assign(count, MapTerrainCode());
    }
    for (MapTerrainCode& code : m_codes) {
        // One loop serves both directions: when loading, the words start as those of a clear code
        // and are replaced from the archive before the code is put together again.
        uint32_t words[2] = {code.GetWord(0), code.GetWord(1)};
        archive.SerializeLong(words[0]);
        archive.SerializeLong(words[1]);
        code = MapTerrainCode(words[0], words[1]);
    }
    archive.SerializeLong(m_columns);
    archive.SerializeLong(m_rows);
    archive.SerializeLong(m_gridColumns);
    archive.SerializeLong(m_gridRows);
    if (archive.IsStoring())
        return;
    // The codes have just been replaced, so what was derived from the former ones goes before
    // anything can read it.
    DropDerivedData();
    const KSSize<int32_t> size = GetMapSize();
    // A cell size of 0 is accepted, as a table that was never given one is stored that way, but
    // only with an empty grid: for size 0 CountCells gives 0 columns and rows, and their product
    // cannot equal a count above 0. The map must already know its size here, since the dimensions
    // are checked against it.
    const bool fits = (m_cellSize == 0 || FitsMap(m_cellSize)) &&
                      (m_codes.empty() || (m_columns == CountCells(size.GetCX(), m_cellSize) &&
                                           m_rows == CountCells(size.GetCY(), m_cellSize) &&
                                           int64_t{m_columns} * m_rows == int64_t{count}));
    if (!fits)
        throw CKepReadFailedException("a terrain table of " + std::to_string(count) + " cells of size " +
                                      std::to_string(m_cellSize) + " does not fit a map of " +
                                      std::to_string(size.GetCX()) + " x " + std::to_string(size.GetCY()));
    // The sizes stored with an empty grid say nothing the cell size does not, yet cell lookups use
    // them before the grid is built.
    if (m_codes.empty())
        ComputeDimensions();
}

KSSize<int32_t> MapTerrainTable::GetMapSize() const {
    // Without a map the size is empty, so CountCells gives 0 and the area collection finds no
    // cells.
    return m_map ? m_map->GetSize() : KSSize<int32_t>();
}

int32_t MapTerrainTable::CountCells(int32_t extent, int32_t cellSize) {
    if (cellSize <= 0 || extent <= 0)
        return 0;
    // Rounds up so that a partial cell at the edge is kept: an extent of 1000 with cells of 300
    // gives 1299 / 300 = 4. The sum is taken in 64 bits because an extent near the 32-bit limit
    // would overflow.
    return static_cast<int32_t>((int64_t{extent} + cellSize - 1) / cellSize);
}

int32_t MapTerrainTable::GetGridCellSizeFor(int32_t cellSize) {
    return cellSize > kLargestSmallGridTerrainCell ? kLargeGridCellSize : kSmallGridCellSize;
}

bool MapTerrainTable::FitsMap(int32_t cellSize) const {
    // A cell larger than any map would make cell arithmetic wrap round.
    if (cellSize <= 0 || cellSize > Map::kMaxExtent)
        return false;
    const KSSize<int32_t> size = GetMapSize();
    const int32_t columns = CountCells(size.GetCX(), cellSize);
    const int32_t rows = CountCells(size.GetCY(), cellSize);
    // The side limit is needed beside the product: a grid of 100000 x 10 has only a million cells
    // but is too wide for one bitmap. A map without extent gives 0 x 0 and passes.
    return columns <= kMaxGridSide && rows <= kMaxGridSide && int64_t{columns} * rows <= kMaxTerrainCells;
}

void MapTerrainTable::ComputeDimensions() {
    // m_cellSize must be set before this runs. The codes are not touched, so the caller has to
    // clear or resize them to match the new dimensions.
    const KSSize<int32_t> size = GetMapSize();
    m_columns = CountCells(size.GetCX(), m_cellSize);
    m_rows = CountCells(size.GetCY(), m_cellSize);
    m_gridColumns = CountCells(size.GetCX(), GetGridCellSize());
    m_gridRows = CountCells(size.GetCY(), GetGridCellSize());
}

bool MapTerrainTable::SetCellSize(int32_t size) {
    if (!FitsMap(size))
        return false;
    // From here on GetCellIndex works with the new dimensions although the grid is empty; GetCode
    // answers with the clear code until the table is built.
    m_cellSize = size;
    ComputeDimensions();
    m_codes.clear();
    DropDerivedData();
    return true;
}

void MapTerrainTable::Reset() {
    m_cellSize = m_columns = m_rows = m_gridColumns = m_gridRows = 0;
    m_codes.clear();
    DropDerivedData();
}

void MapTerrainTable::NoteChange() {
    // Shared by all tables, which is what keeps revisions distinct between them. It is atomic
    // because different tables may change on different threads. The first number given out is 1.
    static std::atomic<uint64_t> lastRevision = 0;
    m_revision = ++lastRevision;
}

void MapTerrainTable::DropDerivedData() {
    NoteChange();
    // BuildTable calls this while it holds the same lock, and GetMovementTable can reach it
    // through BuildTable, so m_buildLock must let one thread take it again.
    ThreadResourceLock lock(m_buildLock);
    m_caches.Drop();
    // Pointers handed out earlier by GetMovementTable end here, as the table owns both grids.
    m_movementGridA.reset();
    m_movementGridB.reset();
}

// ---------------------------------------------------------------------------------------------
// Building

bool MapTerrainTable::BuildTable() {
    // The factory is checked before anything changes, because RasteriseLayer returns quietly
    // without one and the result would be an empty grid that looks built.
    if (!m_map || !FitsMap(m_cellSize) || !MapFactory::GetCurrent())
        return false;
    ThreadResourceLock lock(m_buildLock);
    ComputeDimensions();
    // Every cell starts as the clear code again, so features of a former build do not linger under
    // the layers drawn next.
    m_codes.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), MapTerrainCode());
    m_map->BuildLayerIndex();
    for (int32_t layerID : kRasterOrder)
        RasteriseLayer(layerID);
    // Contours write the altitude of the cell, so where several cover the same cell the last one
    // drawn decides. Going from the lowest ID upward leaves the innermost level in place.
    for (int32_t layerID = kFirstDrawnContour; layerID <= kLastContour; ++layerID)
        RasteriseLayer(layerID);
    // Needs all contours in the codes, since it works out the altitudes between them.
    InterpolateAltitudes(*m_map);
    // Comes last, so that nothing derived from the half-built or former codes remains.
    DropDerivedData();
    return true;
}

template <class Visit>
void MapTerrainTable::ForEachSetCell(const MapLayerTester& tester, Visit visit) const {
    // Runs in step with the two loops and so equals row * m_columns + column, the index
    // GetCellIndex gives for the same cell.
    int32_t cellIndex = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column, ++cellIndex)
            if (tester.IsCellSet(column, row))
                visit(column, row, cellIndex);
}

void MapTerrainTable::RasteriseLayer(int32_t layerID) {
    MapFactory* factory = MapFactory::GetCurrent();
    auto* layer = m_map ? dynamic_cast<MapContainer*>(m_map->GetLayer(layerID)) : nullptr;
    // The map is a container too, so the last test keeps an ID that leads back to the map from
    // being drawn as if it were a layer.
    if (!factory || !layer || layer == m_map)
        return;
    const std::unique_ptr<MapLayerTester> tester = factory->CreateLayerTester(*this, *layer);
    ForEachSetCell(*tester, [this, layerID](int32_t, int32_t, int32_t cellIndex) {
        // The percent matters for ordinary layers only; for a contour SetCellFeature ignores it
        // and takes the layer's altitude.
        SetCellFeature(cellIndex, layerID, 100);
    });
    if (IsCrossing(layerID))
        RecordCrossedCells(*factory, *layer);
}

// Every line of a crossing layer, enabled or not, learns its cells, so that the scenario can
// switch the crossing on and off in its own copy of the grid.
void MapTerrainTable::RecordCrossedCells(MapFactory& factory, MapContainer& layer) {
    for (int32_t index = 0; index < layer.GetChildCount(); ++index) {
        auto* line = dynamic_cast<MapLine*>(layer.GetChild(index));
        if (!line)
            continue;
        // Cleared first because AddCrossedCell follows for each set cell, and a second build would
        // otherwise add to the cells of the first.
        line->ClearCrossedCells();
        // The tester of the whole layer cannot tell which line set a cell, so each line is drawn
        // again by itself.
        const std::unique_ptr<MapLayerTester> tester = factory.CreateLineTester(*this, *line);
        ForEachSetCell(*tester, [line](int32_t column, int32_t row, int32_t) {
            line->AddCrossedCell(KSPoint<int32_t>(column, row));
        });
    }
}

void MapTerrainTable::InterpolateAltitudes(Map& map) {
    // The levels are clamped in the same way as in SetCellFeature, so they match the altitudes the
    // contours left in the cells.
    std::vector<int32_t> contours;
    if (auto* altitudes = dynamic_cast<MapContainer*>(map.GetLayer(kAltitudes)))
        for (int32_t index = 0; index < altitudes->GetChildCount(); ++index)
            if (auto* contour = dynamic_cast<MapAltitudeLayer*>(altitudes->GetChild(index)))
                contours.push_back(MapTerrainCode::ClampAltitude(contour->GetAltitude()));
    // Without contours the ground keeps what the rasterising gave it.
    if (contours.empty() || m_codes.empty())
        return;
    MapAltitudeInterpolation(m_codes, m_columns, m_rows, std::move(contours)).Run();
    // The interpolation works on m_codes directly and not through SetCellFeature, so the revision
    // has to be moved here. Caches and movement grids are left alone; BuildTable drops them right
    // afterwards.
    NoteChange();
}

void MapTerrainTable::SetCellFeature(int32_t cellIndex, int32_t layerID, int32_t percent) {
    // Also takes care of the -1 that GetCellIndex returns for a point off the grid.
    if (cellIndex < 0 || cellIndex >= static_cast<int32_t>(m_codes.size()))
        return;
    NoteChange();
    MapTerrainCode& code = m_codes[static_cast<size_t>(cellIndex)];
    if (!IsContour(layerID)) {
        code.SetFeature(layerID, percent);
        return;
    }
    // The altitude comes from the contour layer itself. When the map has no such layer the cell
    // keeps its altitude.
    if (const auto* contour =
            m_map ? dynamic_cast<const MapAltitudeLayer*>(m_map->GetLayer(layerID)) : nullptr)
        code.SetValue11(MapTerrainCode::ClampAltitude(contour->GetAltitude()));
}

// ---------------------------------------------------------------------------------------------
// Cells

int32_t MapTerrainTable::GetCellIndex(const KSPoint<int32_t>& point) const {
    // Negative coordinates are refused before the division, because it rounds toward zero: with
    // cells of 100, x = -5 would land in column 0.
    if (m_cellSize <= 0 || point.GetX() < 0 || point.GetY() < 0)
        return -1;
    const int32_t column = point.GetX() / m_cellSize;
    const int32_t row = point.GetY() / m_cellSize;
    if (column >= m_columns || row >= m_rows)
        return -1;
    // With cells of 100 and 12 columns, the point (250, 130) is in column 2 and row 1, so its
    // index is 14. The last column or row can reach past the map's edge, and points in that
    // overhang still have a cell.
    return row * m_columns + column;
}

MapTerrainCode MapTerrainTable::GetCode(int32_t cellIndex) const {
    // The upper test also covers a table that has dimensions but no codes yet.
    if (cellIndex < 0 || cellIndex >= static_cast<int32_t>(m_codes.size()))
        return {};
    return m_codes[static_cast<size_t>(cellIndex)];
}

MapTerrainCode MapTerrainTable::GetCodeAt(int32_t column, int32_t row) const {
    // The column needs its own test: one equal to m_columns would otherwise give a valid index,
    // that of the first cell in the next row.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return {};
    return GetCode(row * m_columns + column);
}

MapTerrainCode MapTerrainTable::GetCodeAtPoint(const KSPoint<int32_t>& point) const {
    return GetCode(GetCellIndex(point));
}

int32_t MapTerrainTable::GetTerrainCodeAt(const KSPoint<int32_t>& point) const {
    // Despite the name this is the altitude alone, without any features. Off the grid it is that
    // of the clear code, the ground at altitude 0.
    return GetCodeAtPoint(point).GetValue11();
}

const MapTerrainCaches& MapTerrainTable::GetCaches() const {
    // Made on the first query after construction or a drop, under the build lock, so simultaneous
    // first queries share one set.
    return m_caches.Get(m_buildLock, [this] { return std::make_unique<MapTerrainCaches>(*this); });
}

void MapTerrainTable::PrepareQueries() const {
    GetCaches();
}

const MapTerrainCellRecord& MapTerrainTable::GetCellRecord(int32_t cellIndex) const {
    return GetCaches().GetCellRecord(cellIndex);
}

MapRegionLayer* MapTerrainTable::GetTopLayer(int32_t cellIndex) const {
    const MapTerrainCellRecord& record = GetCellRecord(cellIndex);
    if (record.roadLayer)
        return record.roadLayer;
    return record.vegetationLayer ? record.vegetationLayer : record.featureLayer;
}

std::string MapTerrainTable::GetTerrainText(const KSPoint<int32_t>& point) const {
    // Only the null location gives an empty text. Another point off the grid gets a record without
    // layers and therefore reads "Clear".
    if (point == kNullLocation)
        return {};
    const MapTerrainCellRecord& record = GetCellRecord(GetCellIndex(point));
    std::string text;
    for (const MapRegionLayer* layer : {record.featureLayer, record.vegetationLayer, record.roadLayer}) {
        if (!layer)
            continue;
        if (!text.empty())
            text += " / ";
        text += layer->GetName();
    }
    return text.empty() ? "Clear" : text;
}

// ---------------------------------------------------------------------------------------------
// Terrain factors

CKepFloat MapTerrainTable::GetLevelFactor(int32_t use, int32_t level) {
    // Raw 20.12 values for levels 1 to 5: 0.7, 0.5, 0.4, 0.3 and 0.2 for use 0, and 0.5, 0.4, 0.3,
    // 0.2 and 0.1 for any other use. Levels outside that range, 0 included, leave the factor at 1.
    static constexpr int32_t kUse0[] = {2867, 2048, 1638, 1229, 819};
    static constexpr int32_t kUse1[] = {2048, 1638, 1229, 819, 410};
    if (level < 1 || level > 5)
        return CKepFloat(1);
    return FixedRaw((use == 0 ? kUse0 : kUse1)[level - 1]);
}

CKepFloat MapTerrainTable::GetTerrainFactor(int32_t use, const KSPoint<int32_t>& point, int32_t level,
                                            int32_t formation) const {
    const MapTerrainCellRecord& record = GetCellRecord(GetCellIndex(point));
    const CKepFloat levelFactor = GetLevelFactor(use, level);
    // The area part is the product of the feature's and the vegetation's effect, each counting as
    // 1 when absent.
    CKepFloat area(1);
    if (record.featureLayer)
        area = record.featureLayer->GetTerrainEffect(use);
    if (record.vegetationLayer)
        area *= record.vegetationLayer->GetTerrainEffect(use);
    if (formation != kRoadColumnFormation)
        return area * levelFactor;
    // Without a road the line part is 1, so a road column off the road is still drawn toward 1 by
    // the steps below.
    const CKepFloat line = record.roadLayer ? record.roadLayer->GetTerrainEffect(use) : CKepFloat(1);
    // At level 0 a road column is judged by the road alone; the surrounding area does not enter.
    if (level == 0)
        return line;
    // A road part lower than the area's is not mixed in, so the blend below never lowers the area
    // factor.
    if (line < area)
        return area * levelFactor;
    const CKepFloat weight = level == 1 ? kFirstLevelRoadWeight : kRoadWeight;
    return (area + weight * (line - area)) * levelFactor;
}

CKepFloat MapTerrainTable::GetAverageTerrainFactor(int32_t use, const KSPoint<int32_t>& point, int32_t level,
                                                   int32_t formation, int32_t radius) const {
    std::vector<KSPoint<int32_t>> cells;
    CollectCellsInRadius(point, radius, cells);
    if (cells.empty())
        return GetTerrainFactor(use, point, level, formation);
    // Raw values are added in 64 bits and divided once at the end, so a large radius neither
    // overflows nor gathers a rounding error per cell.
    int64_t sum = 0;
    for (const KSPoint<int32_t>& cell : cells)
        sum += GetTerrainFactor(use, cell, level, formation).GetRaw();
    return FixedRaw(static_cast<int32_t>(sum / static_cast<int64_t>(cells.size())));
}

CKepFloat MapTerrainTable::GetGridCellTerrainFactor(int32_t use, const GridLoc& cell, int32_t level,
                                                    int32_t formation) const {
    int64_t sum = 0;
    int64_t count = 0;
    VisitGridCellSamples(cell, [&](const KSPoint<int32_t>& point) {
        sum += GetTerrainFactor(use, point, level, formation).GetRaw();
        ++count;
    });
    // The count is at least 1, because VisitGridCellSamples falls back to the cell's centre when
    // it finds no other sample. The two means below rely on this as well.
    return FixedRaw(static_cast<int32_t>(sum / count));
}

int32_t MapTerrainTable::GetGridCellAltitude(const GridLoc& cell) const {
    const MapTerrainCaches& caches = GetCaches();
    // A grid cell the caches do not hold is worked out on the spot, so the answer does not depend
    // on whether it was prepared.
    if (const std::optional<int32_t> altitude = caches.FindGridAltitude(cell))
        return *altitude;
    return MeanAltitude(cell);
}

CKepFloat MapTerrainTable::GetGridCellSightLoss(const GridLoc& cell) const {
    const MapTerrainCaches& caches = GetCaches();
    if (const std::optional<CKepFloat> loss = caches.FindGridSightLoss(cell))
        return *loss;
    return MeanSightLoss(cell, caches);
}

int32_t MapTerrainTable::MeanAltitude(const GridLoc& cell) const {
    int64_t sum = 0;
    int64_t count = 0;
    VisitGridCellSamples(cell, [&](const KSPoint<int32_t>& point) {
        sum += GetTerrainCodeAt(point);
        ++count;
    });
    return static_cast<int32_t>(sum / count);
}

// The sight class 1 loss of a cell's vegetation, else of its feature; 0 for a cell with neither.
CKepFloat MapTerrainTable::MeanSightLoss(const GridLoc& cell, const MapTerrainCaches& caches) const {
    // The caches come in as a parameter, so this function does not call GetCaches and can also
    // work on caches GetCaches has not handed out yet.
    constexpr int32_t kSightClass = 1;
    int64_t sum = 0;
    int64_t count = 0;
    VisitGridCellSamples(cell, [&](const KSPoint<int32_t>& point) {
        const MapTerrainCellRecord& record = caches.GetCellRecord(GetCellIndex(point));
        const MapRegionLayer* layer = record.vegetationLayer ? record.vegetationLayer : record.featureLayer;
        if (layer)
            sum += layer->GetSightLoss(kSightClass).GetRaw();
        // Bare samples count too and thin out the loss: one sample of 0.4 among four gives a mean
        // of about 0.1.
        ++count;
    });
    return FixedRaw(static_cast<int32_t>(sum / count));
}

// ---------------------------------------------------------------------------------------------
// Areas

void MapTerrainTable::CollectCellsInRadius(const KSPoint<int32_t>& point, int32_t radius,
                                           std::vector<KSPoint<int32_t>>& out) const {
    // Points are appended, so the caller's vector keeps what it already holds. Nothing is added
    // for a table without a cell size or for a negative radius.
    if (m_cellSize <= 0 || radius < 0)
        return;
    const KSSize<int32_t> size = GetMapSize();
    const int64_t px = point.GetX();
    const int64_t py = point.GetY();
    int64_t x0 = std::max<int64_t>(px - radius, 0);
    // Moves the start up to the nearest position a whole number of cells from the point. With x =
    // 250, radius 300 and cells of 100, the start is clamped from -50 to 0 and then moved to 50,
    // giving 50, 150, 250 and so on. A point left of the map works too: from -30 the start becomes
    // 70.
    x0 += PositiveRemainder(px - x0, m_cellSize);
    const int64_t x1 = std::min<int64_t>(px + radius, size.GetCX() - 1);
    int64_t y0 = std::max<int64_t>(py - radius, 0);
    y0 += PositiveRemainder(py - y0, m_cellSize);
    const int64_t y1 = std::min<int64_t>(py + radius, size.GetCY() - 1);
    for (int64_t y = y0; y <= y1; y += m_cellSize)
        for (int64_t x = x0; x <= x1; x += m_cellSize) {
            // The loops cover a square, and this cuts off its corners. For radius 300 the offset
            // (200, 200) measures 300 and stays, while (300, 100) measures 350 and is left out.
            if (IsWithinRadius(x - px, y - py, radius))
                out.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
}

MapTerrainTable::AreaCount MapTerrainTable::CountCellsHaving(const KSPoint<int32_t>& point, int32_t radius,
                                                             std::span<const int32_t> layerIDs) const {
    std::vector<KSPoint<int32_t>> cells;
    CollectCellsInRadius(point, radius, cells);
    AreaCount count;
    count.cells = static_cast<int64_t>(cells.size());
    // A cell counts as one hit however many of the layers it has.
    for (const KSPoint<int32_t>& cell : cells)
        if (GetCodeAtPoint(cell).FindFirstFeature(layerIDs) != kNone)
            ++count.hits;
    return count;
}

bool MapTerrainTable::AreaCount::IsAboveCoverShare() const {
    // Both sides are in 20.12, and the comparison is strict. Of 10 cells, 3 hits give 12288
    // against 12290 and fall short, while 4 give 16384 and pass. With no cells both sides are 0
    // and the answer is false.
    return hits * CKepFloat::kOne > (cells * CKepFloat::kOne * kCoverShareRaw) >> CKepFloat::kFractionBits;
}

bool MapTerrainTable::IsCoverArea(const KSPoint<int32_t>& point, int32_t radius) const {
    return CountCellsHaving(point, radius, kCoverLayers).IsAboveCoverShare();
}

bool MapTerrainTable::IsRestrictiveArea(const KSPoint<int32_t>& point, int32_t radius) const {
    return CountCellsHaving(point, radius, kRestrictiveLayers).IsAboveCoverShare();
}

bool MapTerrainTable::HasRoadInArea(const KSPoint<int32_t>& point, int32_t radius) const {
    return CountCellsHaving(point, radius, kRoadLayers).hits > 0;
}

CKepFloat MapTerrainTable::GetOpenRingFraction(const KSPoint<int32_t>& point, int32_t radius) const {
    std::vector<KSPoint<int32_t>> cells;
    // One cell more than the radius, so that the collection includes a ring just outside it.
    CollectCellsInRadius(point, radius + m_cellSize, cells);
    if (cells.empty())
        return CKepFloat();
    // Radius 0 reduces IsRestrictiveArea to the single cell. The share is taken of all collected
    // cells, the inner ones included: with 20 cells, 8 of them in the ring and 6 of those open,
    // the result is 6 / 20 = 0.3.
    int32_t open = 0;
    for (const KSPoint<int32_t>& cell : cells)
        if (!(cell - point).IsShorterThan(radius) && !IsRestrictiveArea(cell, 0))
            ++open;
    return CKepFloat(open) / CKepFloat(static_cast<int32_t>(cells.size()));
}

KSPoint<int32_t> MapTerrainTable::PickRandomCellInRadius(const KSPoint<int32_t>& point,
                                                         int32_t radius) const {
    std::vector<KSPoint<int32_t>> cells;
    CollectCellsInRadius(point, radius, cells);
    if (cells.empty())
        return point;
    // Scales the draw to the number of cells: 9 cells and a raw draw of 2048 give 18432 >> 12 = 4.
    // The index stays in range as long as the draw is below 1. The choice also depends on the
    // order in which CollectCellsInRadius lists the cells.
    const int64_t index =
        (static_cast<int64_t>(cells.size()) * KSRandom::Next().GetRaw()) >> CKepFloat::kFractionBits;
    return cells[static_cast<size_t>(index)];
}

CKepFloat MapTerrainTable::GetCellRatingA(const KSPoint<int32_t>& point) const {
    // The ratings are 0.1, 0.05, 0.03, 0.02, 0.02 and 0.01, and about 0.005 for a cell with none
    // of these layers. A town with light woods is rated 0.05, as the town's row comes first.
    return Rate(GetCodeAtPoint(point),
                {{{kMajorRiver, kLake, kCity, kWoods}, 410},
                 {{kTown}, 205},
                 {{kOrchard}, 123},
                 {{kMarsh, kIndustrial}, 82},
                 {{kFactory, kVillage}, 82},
                 {{kLightWoods, kPolder}, 41}},
                20);
}

CKepFloat MapTerrainTable::GetCellRatingB(const KSPoint<int32_t>& point) const {
    // Here the steps are 0.6, 0.2, 0.1, 0.1 and 0.05, with the same remainder of about 0.005. The
    // grouping differs from rating A: polder stands beside the major river at 0.2 instead of last.
    return Rate(GetCodeAtPoint(point),
                {{{kCity, kWoods}, 2458},
                 {{kMajorRiver, kLake, kPolder, kMarsh}, 819},
                 {{kTown, kOrchard}, 410},
                 {{kIndustrial, kFactory}, 410},
                 {{kVillage, kLightWoods}, 205}},
                20);
}

CKepFloat MapTerrainTable::GetDefenceFactor(const KSPoint<int32_t>&) const {
    return CKepFloat(1);
}

KSDuration MapTerrainTable::GetDefenceTimeA(const KSPoint<int32_t>&) const {
    return KSDuration(kDefenceTimeAMinutes);
}

KSDuration MapTerrainTable::GetDefenceTimeB(const KSPoint<int32_t>&) const {
    return KSDuration(kDefenceTimeBMinutes);
}

// ---------------------------------------------------------------------------------------------
// Movement

MapMovementTable* MapTerrainTable::GetMovementTable(int32_t movementClass) {
    if (movementClass < 0 || movementClass >= Map::kMovementClasses)
        return nullptr;
    // Held through the build, so that two threads asking first do not both make the grids. The
    // returned pointer is used without the lock and stays valid only until the grids are dropped.
    ThreadResourceLock lock(m_buildLock);
    if (!BuildMovementGrids())
        return nullptr;
    const bool motorised = movementClass == 2 || movementClass == 4 || movementClass == 5;
    return motorised ? m_movementGridB.get() : m_movementGridA.get();
}

bool MapTerrainTable::BuildMovementGrids() {
    // The caller holds m_buildLock. After a successful BuildTable both grids are gone, so control
    // goes on to make them.
    if (m_codes.empty()) {
        if (!BuildTable())
            return false;
    } else if (m_movementGridA) {
        return true;
    }
    MapMovementGridBuilder builder(*this);
    m_movementGridA = builder.BuildGrid(MapMovementGridBuilder::kGridA);
    m_movementGridB = builder.BuildGrid(MapMovementGridBuilder::kGridB);
    return true;
}

CKepFloat MapTerrainTable::GetLayerMovementFactor(int32_t movementClass, int32_t layerID) const {
    return m_map ? m_map->GetLayerMovementFactor(movementClass, layerID) : CKepFloat(1);
}

CKepFloat MapTerrainTable::GetCellMovementFactor(int32_t movementClass, int32_t column, int32_t row,
                                                 bool roads) const {
    static constexpr int32_t kCrossings[] = {kRailBridge, kHeavyBridge, kMediumBridge, kLightBridge, kFerry};
    static constexpr int32_t kRoutes[] = {kHighway, kRoad, kMinorRoad, kTrack, kRail};
    static constexpr int32_t kBarriers[] = {kMajorRiver, kLake,       kMinorRiver, kStream,  kFort,
                                            kCity,       kIndustrial, kTown,       kVillage, kFactory};
    static constexpr int32_t kGrounds[] = {kAirField, kMarsh, kPolder, kBroken};
    static constexpr int32_t kVegetations[] = {kWoods, kOrchard, kLightWoods, kHeide};
    // The tests below run from strongest to weakest. A crossing, route or barrier settles the
    // factor alone, and only a cell without them multiplies ground, vegetation and dike. The ifs
    // treat the result of FindFirstFeature as a condition, which relies on kNone being 0.
    const MapTerrainCode code = GetCodeAt(column, row);
    // Tested before the rivers, so a bridge or ferry decides the cell and not the water under it,
    // and this holds even when roads is false.
    if (const int32_t crossing = code.FindFirstFeature(kCrossings))
        return GetLayerMovementFactor(movementClass, crossing);
    // With roads false the route is passed over and the cell is judged by what lies around it, so
    // a road through a town then costs what the town does.
    if (const int32_t route = roads ? code.FindFirstFeature(kRoutes) : kNone)
        return GetLayerMovementFactor(movementClass, route);
    if (const int32_t barrier = code.FindFirstFeature(kBarriers))
        return GetLayerMovementFactor(movementClass, barrier);
    const int32_t ground = code.FindFirstFeature(kGrounds);
    // Start of the product: the ground's factor, or the open ground's when there is none. If the
    // marsh were 0.5, woods 0.4 and a dike 0.5, a cell with all three would come to 0.1.
    CKepFloat factor = ground ? GetLayerMovementFactor(movementClass, ground)
                              : (m_map ? m_map->GetOpenGroundMovementFactor(movementClass) : CKepFloat(1));
    if (const int32_t vegetation = code.FindFirstFeature(kVegetations))
        factor *= GetLayerMovementFactor(movementClass, vegetation);
    if (code.HasFeature(kDike))
        factor *= GetLayerMovementFactor(movementClass, kDike);
    return factor;
}

void MapTerrainTable::DropMovementGrids() {
    // Meant to follow a series of SetCellFeature calls, which have moved the revision already. The
    // cell records and grid averages stay, but pointers from GetMovementTable become invalid.
    ThreadResourceLock lock(m_buildLock);
    m_movementGridA.reset();
    m_movementGridB.reset();
}

// ---------------------------------------------------------------------------------------------
// Line of sight

CKepFloat MapTerrainTable::GetLineCells(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                                        KSPoint<int32_t>*& points, int32_t& count) const {
    // The sight calculation is a temporary object made for each call, here and in the functions
    // below, so the table itself keeps no state between sight queries.
    return MapLineOfSight(*this).GetLineCells(observer, target, points, count);
}

int32_t MapTerrainTable::GetSightCap(const MapSightRequest& request) const {
    return MapLineOfSight(*this).GetSightCap(request);
}

CKepFloat MapTerrainTable::ComputeLineOfSight(const MapSightRequest& request, int32_t observerExtent,
                                              int32_t targetExtent) const {
    return MapLineOfSight(*this).Compute(request, observerExtent, targetExtent);
}

CKepFloat MapTerrainTable::GetLineOfSightCeiling(const MapSightRequest& request, int32_t observerExtent,
                                                 int32_t targetExtent) const {
    return MapLineOfSight(*this).GetCeiling(request, observerExtent, targetExtent);
}

bool MapTerrainTable::HasOrdinarySightLosses() const {
    return GetCaches().HasOrdinarySightLosses();
}

bool MapTerrainTable::CanSee(const MapSightRequest& request, int32_t observerExtent,
                             int32_t targetExtent) const {
    const CKepFloat visibility = ComputeLineOfSight(request, observerExtent, targetExtent);
    // One number is drawn whatever the visibility, so the random sequence advances equally for
    // clear and blocked lines. Returning early for a visibility of 0 would shift every later draw.
    return KSRandom::Next() <= visibility;
}

bool MapTerrainTable::CanSeeBetween(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                                    int32_t observerExtent, int32_t targetExtent) const {
    MapSightRequest request;
    request.observer = observer;
    request.target = target;
    request.lightIndex = kFullLightIndex;
    request.targetExposure = kOrdinaryExposure;
    request.sightClass = kOrdinarySightClass;
    request.targetFormation = kOrdinaryFormation;
    return CanSee(request, observerExtent, targetExtent);
}

void MapTerrainTable::ComputeAreaLineOfSight(const MapSightRequest& request,
                                             std::vector<MapSightProfileEntry>& out, int32_t observerExtent,
                                             int32_t targetExtent) const {
    MapLineOfSight(*this).ComputeProfile(request, out, observerExtent, targetExtent);
}

// ---------------------------------------------------------------------------------------------
// Path search

void MapTerrainTable::GetStraightLinePoints(const KSPoint<int32_t>& first, const KSPoint<int32_t>& second,
                                            std::vector<KSPoint<int32_t>>& points) const {
    GetStraightLinePoints(first, second, m_cellSize, points);
}

void MapTerrainTable::GetStraightLinePoints(const KSPoint<int32_t>& first, const KSPoint<int32_t>& second,
                                            int32_t cellSize, std::vector<KSPoint<int32_t>>& points) {
    // The vector is replaced, not appended to as in CollectCellsInRadius.
    points.clear();
    const int32_t length = (second - first).GetLength();
    // The length divided by the cell size, rounded up: 250 with cells of 100 gives 249 / 100 + 1 =
    // 3 steps. Equal points or a cell size below 1 give a single step, so the result always has at
    // least two points, which are the same when first equals second.
    const int64_t steps =
        first == second || cellSize <= 0 ? 1 : std::max<int64_t>((int64_t{length} - 1) / cellSize + 1, 1);
    // 20.12 steps and positions relative to the first point, in 64 bits: the same bits as 20.12
    // arithmetic gives wherever that does not wrap round.
    const int64_t stepX = (int64_t{second.GetX() - first.GetX()} << CKepFloat::kFractionBits) / steps;
    const int64_t stepY = (int64_t{second.GetY() - first.GetY()} << CKepFloat::kFractionBits) / steps;
    points.reserve(static_cast<size_t>(steps + 1));
    points.push_back(first);
    for (int64_t k = 1; k <= steps; ++k)
        points.emplace_back(first.GetX() + static_cast<int32_t>((k * stepX) >> CKepFloat::kFractionBits),
                            first.GetY() + static_cast<int32_t>((k * stepY) >> CKepFloat::kFractionBits));
    // The step is rounded, so the last computed point can fall short. From x = 0 to 250 in 3 steps
    // the raw step is 341333, which gives 83, 166 and 249; this line makes the last one 250.
    points.back() = second;
}

MapSearchScratch& MapTerrainTable::GetSearchScratch() const {
    ThreadResourceLock lock(m_searchLock);
    // The lock covers only the lookup and insertion. The reference stays good after it is
    // released, because each storage is an object of its own that other threads' insertions do not
    // move. Entries live as long as the table, and a later thread given the same ID finds the
    // storage with its earlier contents.
    std::unique_ptr<MapSearchScratch>& scratch = m_searchScratch[std::this_thread::get_id()];
    if (!scratch)
        scratch = std::make_unique<MapSearchScratch>();
    return *scratch;
}

SearchCostGrid& MapTerrainTable::GetSearchCostGrid() const {
    return GetSearchScratch().costGrid;
}
