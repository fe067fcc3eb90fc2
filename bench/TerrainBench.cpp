// The sample map's terrain: building its grid (rasterising every layer through the map display's
// rasteriser and interpolating the altitudes) and its two movement grids at 100 m and 50 m cells,
// and the terrain and altitude queries that every sighting, move and plan makes.
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The sample map, drawn once for all benchmarks.
class SampleMapData {
public:
    static SampleMapData& Instance() {
        static SampleMapData data;
        return data;
    }

    Map& GetMap() const { return *m_map; }
    MapTerrainTable& GetTable() const { return *m_map->GetTerrainTable(); }

private:
    SampleMapData() : m_map(BuildSampleMap(m_database)) {}

    CKepDatabase m_database;
    Map* m_map;
};

void CountCells(benchmark::State& state, const MapTerrainTable& table) {
    state.counters["cells"] = static_cast<double>(table.GetColumns()) * table.GetRows();
}

void BM_BuildTerrainAndMovementGrids(benchmark::State& state) {
    SampleMapData& sample = SampleMapData::Instance();
    const auto cellSize = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        if (!BuildSampleTerrain(sample.GetMap(), cellSize)) {
            state.SkipWithError("no rasteriser");
            return;
        }
        benchmark::DoNotOptimize(sample.GetTable().GetMovementTable(1));
    }
    CountCells(state, sample.GetTable());
}
BENCHMARK(BM_BuildTerrainAndMovementGrids)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// The movement grids alone, from a grid already built.
void BM_BuildMovementGrids(benchmark::State& state) {
    SampleMapData& sample = SampleMapData::Instance();
    BuildSampleTerrain(sample.GetMap(), static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        sample.GetTable().DropMovementGrids();
        benchmark::DoNotOptimize(sample.GetTable().GetMovementTable(1));
    }
    CountCells(state, sample.GetTable());
}
BENCHMARK(BM_BuildMovementGrids)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// Points spread over the map, the same for every run.
std::vector<KSPoint<int32_t>> QueryPoints(const Map& map) {
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int32_t> x(0, map.GetSize().GetCX() - 1);
    std::uniform_int_distribution<int32_t> y(0, map.GetSize().GetCY() - 1);
    std::vector<KSPoint<int32_t>> points(4096);
    for (KSPoint<int32_t>& point : points)
        point = KSPoint<int32_t>(x(generator), y(generator));
    return points;
}

// Runs query on the points of the sample map's grid at 100 m cells, its cells decoded beforehand.
template <class Query>
void RunQueries(benchmark::State& state, Query query) {
    SampleMapData& sample = SampleMapData::Instance();
    BuildSampleTerrain(sample.GetMap(), kSampleCellSize);
    const MapTerrainTable& table = sample.GetTable();
    table.PrepareQueries();
    const std::vector<KSPoint<int32_t>> points = QueryPoints(sample.GetMap());
    for (auto _ : state)
        for (const KSPoint<int32_t>& point : points)
            benchmark::DoNotOptimize(query(table, point));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// The terrain factor of a unit in road column at the second deployment level.
void BM_TerrainFactorQuery(benchmark::State& state) {
    RunQueries(state, [](const MapTerrainTable& table, const KSPoint<int32_t>& point) {
        return table.GetTerrainFactor(0, point, 2, MapTerrainTable::kRoadColumnFormation);
    });
}
BENCHMARK(BM_TerrainFactorQuery);

void BM_TerrainCodeQuery(benchmark::State& state) {
    RunQueries(state, [](const MapTerrainTable& table, const KSPoint<int32_t>& point) {
        return table.GetCodeAtPoint(point);
    });
}
BENCHMARK(BM_TerrainCodeQuery);

void BM_AltitudeQuery(benchmark::State& state) {
    RunQueries(state, [](const MapTerrainTable& table, const KSPoint<int32_t>& point) {
        return table.GetTerrainCodeAt(point);
    });
}
BENCHMARK(BM_AltitudeQuery);

} // namespace

BENCHMARK_MAIN();
