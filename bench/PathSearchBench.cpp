// The grid path search and the line of sight, which the staff AI runs thousands of times a minute:
// searches per second for long, short and impossible queries on the sample map at 100 m and 50 m
// cells and on a synthetic 1000 x 1000 weighted grid, lines of sight per second on the sample map,
// and, over the same grids and queries, a textbook A* as it is usually written (a binary heap, a
// closed set tested before a step is priced, the same step prices and estimate) that keeps its
// arrays between searches as the baseline; the same textbook search making its arrays afresh for
// every search is a second line. Before the benchmarks run,
// every query's goal cost is checked against the baseline's and every route's price, by the
// search's own steps, against its goal cost; each search benchmark counts the heap allocations it
// makes per search.
#include "data/map/Map.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "data/route/MapSightRequest.h"
#include "data/route/SearchCostGrid.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {
std::atomic<int64_t> g_allocations{0};
} // namespace

// Every allocation of the program is counted on its way to malloc. The compiler cannot see that the
// replaced operator new is malloc too, and would warn about each free below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {
using Point = KSPoint<int32_t>;

enum GridID { kSample100, kSample50, kSynthetic, kGridCount };
enum QueryKind { kLong, kShort, kImpossible, kKindCount };

const char* const kGridNames[] = {"sample 100 m", "sample 50 m", "synthetic 1000x1000"};
const char* const kKindNames[] = {"long", "short", "impossible"};

constexpr int32_t kSyntheticCells = 1000;
constexpr int32_t kSyntheticCellSize = 100;
constexpr int32_t kIslandRadius = 4;
constexpr int32_t kShortReach = 12;

struct Query {
    Point start;
    Point end;
};

// A grid to search: a map with its terrain table, a movement grid (the foot grid, or the synthetic
// values) into which an island is cut, walled off by impassable cells, for the impossible queries,
// and the queries of each kind.
class BenchGrid {
public:
    explicit BenchGrid(GridID id) {
        if (id == kSynthetic)
            MakeSynthetic();
        else
            MakeSample(id == kSample100 ? 100 : 50);
        CutIsland();
        MakeQueries();
    }

    MapTerrainTable& GetTable() const { return *m_map->GetTerrainTable(); }
    const MapMovementTable& GetMovement() const { return m_movement; }
    const std::vector<Query>& GetQueries(QueryKind kind) const { return m_queries[kind]; }

    KSRouteInput MakeRequest(const Query& query) const {
        KSRouteInput request;
        request.SetMovementTable(&m_movement);
        request.SetStepLength(GetTable().GetCellSize());
        request.SetMap(m_map);
        request.SetStart(query.start);
        request.SetEnd(query.end);
        return request;
    }

private:
    void MakeSample(int32_t cellSize) {
        m_map = BuildSampleMap(m_database);
        m_map->SetVisibilityFactor(0, CKepFloat(1));
        if (!BuildSampleTerrain(*m_map, cellSize)) {
            std::fprintf(stderr, "No map rasteriser is linked\n");
            std::exit(1);
        }
        const MapMovementTable& foot = *GetTable().GetMovementTable(1);
        m_values = foot.GetValues();
        GetTable().PrepareQueries();
    }

    // Smooth ground of speeds 20 to 100 with lakes, from hashed lattice values: the same on every
    // run and machine.
    void MakeSynthetic() {
        MapBuilder builder(m_database);
        builder.Build(10);
        m_map = builder.GetMap();
        m_map->SetSize({kSyntheticCells * kSyntheticCellSize, kSyntheticCells * kSyntheticCellSize});
        SetGridCellSize(MapTerrainTable::GetGridCellSizeFor(kSyntheticCellSize));
        SetGridMapSize(m_map->GetSize());
        GetTable().SetCellSize(kSyntheticCellSize);
        m_values.resize(static_cast<size_t>(kSyntheticCells) * kSyntheticCells);
        for (int32_t row = 0; row < kSyntheticCells; ++row)
            for (int32_t column = 0; column < kSyntheticCells; ++column) {
                const int32_t ground = Noise(column, row, 23, 1);
                const int32_t water = Noise(column, row, 41, 2);
                m_values[Index(column, row)] = water < 40 ? 0 : static_cast<uint8_t>(20 + ground * 80 / 256);
            }
    }

    // Bilinear interpolation of hashed values 0..255 on a lattice of the given spacing.
    static int32_t Noise(int32_t column, int32_t row, int32_t spacing, uint32_t seed) {
        const auto lattice = [seed](int32_t x, int32_t y) {
            uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed;
            h = (h ^ (h >> 13)) * 1274126177u;
            return static_cast<int32_t>((h ^ (h >> 16)) & 0xff);
        };
        const int32_t x = column / spacing;
        const int32_t y = row / spacing;
        const int32_t fx = column % spacing;
        const int32_t fy = row % spacing;
        const int32_t top = lattice(x, y) * (spacing - fx) + lattice(x + 1, y) * fx;
        const int32_t bottom = lattice(x, y + 1) * (spacing - fx) + lattice(x + 1, y + 1) * fx;
        return (top * (spacing - fy) + bottom * fy) / (spacing * spacing);
    }

    size_t Index(int32_t column, int32_t row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(GetTable().GetColumns()) +
               static_cast<size_t>(column);
    }

    // A ring of impassable cells around open ground near the map's middle.
    void CutIsland() {
        MapTerrainTable& table = GetTable();
        m_island = {table.GetColumns() / 2 + 3, table.GetRows() / 2 - 5};
        for (int32_t dy = -kIslandRadius; dy <= kIslandRadius; ++dy)
            for (int32_t dx = -kIslandRadius; dx <= kIslandRadius; ++dx) {
                const bool wall = std::abs(dx) == kIslandRadius || std::abs(dy) == kIslandRadius;
                m_values[Index(m_island.GetX() + dx, m_island.GetY() + dy)] = wall ? 0 : 50;
            }
        m_movement.Set(m_values.data(), static_cast<uint32_t>(table.GetColumns()),
                       static_cast<uint32_t>(table.GetRows()), table.GetCellSize());
    }

    Point Centre(int32_t column, int32_t row) const {
        const int32_t size = GetTable().GetCellSize();
        return {column * size + size / 2, row * size + size / 2};
    }

    bool IsOpen(int32_t column, int32_t row) const { return m_movement.Get(column, row) != 0; }

    bool IsOutsideIsland(int32_t column, int32_t row) const {
        return std::abs(column - m_island.GetX()) > kIslandRadius ||
               std::abs(row - m_island.GetY()) > kIslandRadius;
    }

    // Queries whose routes exist are kept only when the search finds one.
    void MakeQueries() {
        const int32_t columns = GetTable().GetColumns();
        const int32_t rows = GetTable().GetRows();
        std::mt19937 generator(1944);
        std::uniform_int_distribution<int32_t> anyColumn(0, columns - 1);
        std::uniform_int_distribution<int32_t> anyRow(0, rows - 1);
        std::uniform_int_distribution<int32_t> reach(-kShortReach, kShortReach);
        std::uniform_int_distribution<int32_t> westBand(0, columns / 12);
        const auto open = [&](int32_t column, int32_t row) {
            return column >= 0 && row >= 0 && column < columns && row < rows && IsOpen(column, row) &&
                   IsOutsideIsland(column, row);
        };
        KSRouteOutput route;
        const auto connected = [&](const Query& query) {
            const KSRouteInput request = MakeRequest(query);
            return AStarSearch<MapAStarSearchParams>::FindRoute(GetTable(), request, route);
        };
        while (m_queries[kLong].size() < 8) {
            const int32_t column = westBand(generator);
            const int32_t row = anyRow(generator);
            const int32_t endColumn = columns - 1 - westBand(generator);
            const int32_t endRow = anyRow(generator);
            const Query query{Centre(column, row), Centre(endColumn, endRow)};
            if (open(column, row) && open(endColumn, endRow) && connected(query))
                m_queries[kLong].push_back(query);
        }
        while (m_queries[kShort].size() < 64) {
            const int32_t column = anyColumn(generator);
            const int32_t row = anyRow(generator);
            const int32_t endColumn = column + reach(generator);
            const int32_t endRow = row + reach(generator);
            const Query query{Centre(column, row), Centre(endColumn, endRow)};
            if (open(column, row) && open(endColumn, endRow) && connected(query))
                m_queries[kShort].push_back(query);
        }
        while (m_queries[kImpossible].size() < 4) {
            const int32_t column = anyColumn(generator);
            const int32_t row = anyRow(generator);
            if (open(column, row))
                m_queries[kImpossible].push_back(
                    {Centre(column, row), Centre(m_island.GetX(), m_island.GetY())});
        }
    }

    CKepDatabase m_database;
    Map* m_map = nullptr;
    std::vector<uint8_t> m_values;
    MapMovementTable m_movement;
    Point m_island;
    std::vector<Query> m_queries[kKindCount];
};

BenchGrid& GetGrid(GridID id) {
    static std::unique_ptr<BenchGrid> grids[kGridCount];
    if (!grids[id])
        grids[id] = std::make_unique<BenchGrid>(id);
    return *grids[id];
}

// The textbook A* over a grid's queries: a binary heap (std::push_heap / std::pop_heap), a closed
// set and a best cost per cell; a neighbour off the grid or closed is passed over before its step
// is priced by the weighted search's own StepCost; the same estimate. The fair form keeps its arrays between
// searches and makes them current by a search number, as the search does its own; the allocating form makes
// them afresh for every search.
class TextbookSearch {
public:
    enum class Arrays { kKept, kAllocated };

    explicit TextbookSearch(Arrays arrays) : m_arrays(arrays) {}

    // The goal's cost, or -1 when it cannot be reached.
    int32_t Search(const BenchGrid& grid, const Query& query) {
        MapTerrainTable& table = grid.GetTable();
        const KSRouteInput request = grid.MakeRequest(query);
        MapAStarSearchParams params(table, request);
        MapAStarSearchState start;
        if (!params.Start(start))
            return -1;
        m_columns = table.GetColumns();
        m_rows = table.GetRows();
        PrepareArrays(static_cast<size_t>(m_columns) * static_cast<size_t>(table.GetRows()));
        const int32_t goal = params.GetGoalCell();
        Improve(start.cell, 0, start.f);
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<Entry>());
            const Entry entry = m_heap.back();
            m_heap.pop_back();
            if (m_closedRound[IndexOf(entry.cell)] == m_round)
                continue;
            m_closedRound[IndexOf(entry.cell)] = m_round;
            if (entry.cell == goal)
                return entry.g;
            const int32_t column = SearchCostGrid::GetColumn(entry.cell);
            const int32_t row = SearchCostGrid::GetRow(entry.cell);
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t next = SearchCostGrid::PackCell(column + dx, row + dy);
                    if ((dx == 0 && dy == 0) || !IsOnGrid(column + dx, row + dy) ||
                        m_closedRound[IndexOf(next)] == m_round)
                        continue;
                    int32_t distance = 0;
                    int32_t cost = 0;
                    if (!params.StepCost(entry.cell, next, distance, cost))
                        continue;
                    const int32_t g = entry.g + cost;
                    if (m_bestRound[IndexOf(next)] != m_round || g < m_best[IndexOf(next)])
                        Improve(next, g, g + 10 * MapAStarSearchParams::Estimate(next, goal));
                }
        }
        return -1;
    }

private:
    struct Entry {
        int32_t f;
        int32_t g;
        int32_t cell;
        bool operator>(const Entry& other) const { return f > other.f; }
    };

    void PrepareArrays(size_t cells) {
        if (m_arrays == Arrays::kAllocated || m_best.size() != cells) {
            m_best = std::vector<int32_t>(cells);
            m_bestRound = std::vector<uint32_t>(cells);
            m_closedRound = std::vector<uint32_t>(cells);
            m_heap = std::vector<Entry>();
            m_round = 0;
        }
        ++m_round;
        m_heap.clear();
    }
    bool IsOnGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }
    size_t IndexOf(int32_t cell) const {
        return static_cast<size_t>(SearchCostGrid::GetRow(cell)) * static_cast<size_t>(m_columns) +
               static_cast<size_t>(SearchCostGrid::GetColumn(cell));
    }
    void Improve(int32_t cell, int32_t g, int32_t f) {
        m_best[IndexOf(cell)] = g;
        m_bestRound[IndexOf(cell)] = m_round;
        m_heap.push_back({f, g, cell});
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<Entry>());
    }

    Arrays m_arrays;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<int32_t> m_best;
    std::vector<uint32_t> m_bestRound;
    std::vector<uint32_t> m_closedRound;
    std::vector<Entry> m_heap;
    uint32_t m_round = 0;
};

// The weighted search's cost of the query's route, -1 when it finds none.
int32_t WeightedSearchCost(const BenchGrid& grid, const Query& query, KSRouteOutput& route) {
    const KSRouteInput request = grid.MakeRequest(query);
    if (!AStarSearch<MapAStarSearchParams>::FindRoute(grid.GetTable(), request, route))
        return -1;
    const int32_t size = grid.GetTable().GetCellSize();
    const int32_t cell = SearchCostGrid::PackCell(query.end.GetX() / size, query.end.GetY() / size);
    return AStarSearchHeadGet(grid.GetTable()).GetCostAt(cell);
}

// The price of a route by the weighted search's own steps between the cells of its points.
int32_t PriceOfRoute(const BenchGrid& grid, const Query& query, const KSRouteOutput& route) {
    const KSRouteInput request = grid.MakeRequest(query);
    MapAStarSearchParams params(grid.GetTable(), request);
    MapAStarSearchState start;
    params.Start(start);
    const int32_t size = grid.GetTable().GetCellSize();
    int32_t price = 0;
    int32_t previous = -1;
    for (const Point& point : route.GetWayPoints()) {
        const int32_t cell = SearchCostGrid::PackCell(point.GetX() / size, point.GetY() / size);
        int32_t distance = 0;
        int32_t cost = 0;
        if (previous != -1 && params.StepCost(previous, cell, distance, cost))
            price += cost;
        previous = cell;
    }
    return price;
}

// Runs one search per iteration, the queries in turn, and counts the searches and allocations.
template <class Search>
void RunSearches(benchmark::State& state, Search search) {
    const BenchGrid& grid = GetGrid(static_cast<GridID>(state.range(0)));
    const std::vector<Query>& queries = grid.GetQueries(static_cast<QueryKind>(state.range(1)));
    KSRouteOutput route;
    // Warm-up: every query once, so that the working storage has grown to its size.
    for (const Query& query : queries)
        search(grid, query, route);
    const int64_t allocationsBefore = g_allocations.load();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search(grid, queries[next], route));
        next = (next + 1) % queries.size();
    }

    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/search"] = static_cast<double>(g_allocations.load() - allocationsBefore) /
                                      static_cast<double>(state.iterations());
    state.SetLabel(std::string(kGridNames[state.range(0)]) + ", " + kKindNames[state.range(1)]);
}

void AllGridsAndKinds(benchmark::internal::Benchmark* benchmark) {
    for (int64_t grid = 0; grid < kGridCount; ++grid)
        for (int64_t kind = 0; kind < kKindCount; ++kind)
            benchmark->Args({grid, kind});
    benchmark->Unit(benchmark::kMicrosecond);
}

void BM_WeightedSearch(benchmark::State& state) {
    RunSearches(state, WeightedSearchCost);
}
BENCHMARK(BM_WeightedSearch)->Apply(AllGridsAndKinds);

// The baseline.
void BM_TextbookSearch(benchmark::State& state) {
    TextbookSearch textbook(TextbookSearch::Arrays::kKept);
    RunSearches(state, [&textbook](const BenchGrid& grid, const Query& query, KSRouteOutput&) {
        return textbook.Search(grid, query);
    });
}
BENCHMARK(BM_TextbookSearch)->Apply(AllGridsAndKinds);

// The baseline making its arrays afresh for every search, as a textbook example does.
void BM_AllocatingTextbookSearch(benchmark::State& state) {
    TextbookSearch textbook(TextbookSearch::Arrays::kAllocated);
    RunSearches(state, [&textbook](const BenchGrid& grid, const Query& query, KSRouteOutput&) {
        return textbook.Search(grid, query);
    });
}
BENCHMARK(BM_AllocatingTextbookSearch)->Apply(AllGridsAndKinds);

// The straight line, else the plain grid search.
void BM_DirectSearch(benchmark::State& state) {
    RunSearches(state, [](const BenchGrid& grid, const Query& query, KSRouteOutput& route) {
        return AStarSearch<MapDirectPathSearchParams>::FindRoute(grid.GetTable(), grid.MakeRequest(query),
                                                                 route);
    });
}
BENCHMARK(BM_DirectSearch)->Apply(AllGridsAndKinds);

// Detection lines of up to 3 km between points spread over the sample map.
void BM_LineOfSight(benchmark::State& state) {
    const BenchGrid& grid = GetGrid(static_cast<GridID>(state.range(0)));
    const MapTerrainTable& table = grid.GetTable();
    std::mt19937 generator(1066);
    const KSSize<int32_t> size = table.GetMap()->GetSize();
    std::uniform_int_distribution<int32_t> x(0, size.GetCX() - 1);
    std::uniform_int_distribution<int32_t> y(0, size.GetCY() - 1);
    std::uniform_int_distribution<int32_t> offset(-2000, 2000);
    std::vector<MapSightRequest> requests(1024);
    for (MapSightRequest& request : requests) {
        request.observer = {x(generator), y(generator)};
        request.target = {request.observer.GetX() + offset(generator),
                          request.observer.GetY() + offset(generator)};
        request.lightIndex = 6;
        request.targetExposure = 2;
        request.sightClass = 1;
    }
    for (const MapSightRequest& request : requests)
        table.ComputeLineOfSight(request, 0, 0);
    const int64_t allocationsBefore = g_allocations.load();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.ComputeLineOfSight(requests[next], 0, 0));
        next = (next + 1) % requests.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/line"] = static_cast<double>(g_allocations.load() - allocationsBefore) /
                                    static_cast<double>(state.iterations());
    state.SetLabel(kGridNames[state.range(0)]);
}
BENCHMARK(BM_LineOfSight)->Arg(kSample100)->Arg(kSample50);

// Every query's goal must cost the same by the search as by the textbook A*, and every route's
// price by the search's own steps must be its goal's cost.
bool CheckRoutes() {
    bool sound = true;
    KSRouteOutput route;
    TextbookSearch textbook(TextbookSearch::Arrays::kKept);
    for (int32_t id = 0; id < kGridCount; ++id)
        for (int32_t kind = 0; kind < kKindCount; ++kind) {
            const BenchGrid& grid = GetGrid(static_cast<GridID>(id));
            int32_t costFaults = 0;
            int32_t priceFaults = 0;
            for (const Query& query : grid.GetQueries(static_cast<QueryKind>(kind))) {
                const int32_t cost = WeightedSearchCost(grid, query, route);
                priceFaults += cost != -1 && PriceOfRoute(grid, query, route) != cost;
                costFaults += cost != textbook.Search(grid, query);
            }
            std::printf("%s, %s: %zu queries; goal costs unlike the textbook search's: %d; route prices "
                        "unlike the goal cost: %d\n",
                        kGridNames[id], kKindNames[kind],
                        grid.GetQueries(static_cast<QueryKind>(kind)).size(), costFaults, priceFaults);
            sound = sound && costFaults == 0 && priceFaults == 0;
        }
    return sound;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!CheckRoutes())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
