#include "data/map/MapLayerID.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "data/route/SearchCostGrid.h"
#include "tests/fixtures/RoutePoints.h"
#include "tests/fixtures/SearchGridMap.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace {
using Points = std::vector<KSPoint<int32_t>>;

using DirectSearch = AStarSearch<MapDirectPathSearchParams>;
using WeightedSearch = AStarSearch<MapAStarSearchParams>;
using ExclusionSearch = AStarSearch<MapExclusionSearch>;

// Searches on the fixture map's foot grid:
//
//   column   0   1   2   3   4   5   6   7   8   9
//   row 0   30  75  30  50   0   0  50  50  50  50     woods 30, the track 75, open ground 50,
//   row 1   30  75  30  50   0   0  50  50  50  50     the river 0, the road 100, the bridge 40,
//   row 2   30  75  30  50   0   0  50  50  50  50     village 41, the ferry 5, marsh 20,
//   row 3  100 100 100  40  40  40 100 100 100  50     marsh with woods 12
//   row 4   50  50  50  50   0   0  50  50  50  50
//   row 5   41  41  50  50   0   0  20  20  50  50
//   row 6   41  41  50   5   5   5  20  12  30  50
//   row 7   50  50  50  50   0   0  20  12  30  50
//
// A weighted step into a cell of speed v costs 10 (straight) or 15 (diagonal) x 1000 / v; the
// plain search's steps cost 100 and 140 whatever the cell.
class PathSearchTest : public ::testing::Test {
protected:
    PathSearchTest() {
        query.SetMovementTable(table.GetMovementTable(1));
        query.SetStepLength(TerrainFixtureMap::kCellSize);
        query.SetMap(&fixture.GetMap());
    }

    void Between(const KSPoint<int32_t>& start, const KSPoint<int32_t>& end) {
        query.SetStart(start);
        query.SetEnd(end);
    }

    int32_t CostAt(int32_t column, int32_t row) const {
        return AStarSearchHeadGet(table).GetCost(row * TerrainFixtureMap::kColumns + column);
    }

    // The cells of the last search that hold a cost, or that hold the given one.
    int32_t CountVisited() const {
        int32_t count = 0;
        for (int32_t row = 0; row < TerrainFixtureMap::kRows; ++row)
            for (int32_t column = 0; column < TerrainFixtureMap::kColumns; ++column)
                count += AStarSearchHeadGet(table).IsVisited(column, row);
        return count;
    }
    int32_t CountCostsOf(int32_t cost) const {
        int32_t count = 0;
        for (int32_t row = 0; row < TerrainFixtureMap::kRows; ++row)
            for (int32_t column = 0; column < TerrainFixtureMap::kColumns; ++column)
                count += CostAt(column, row) == cost;
        return count;
    }

    static Points Centres(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        Points points;
        for (const auto& [column, row] : cells)
            points.push_back(TerrainFixtureMap::CellCentre(column, row));
        return points;
    }

    TerrainFixtureMap fixture;
    MapTerrainTable& table = fixture.GetTable();
    KSRouteInput query;
    KSRouteOutput route;
};

TEST_F(PathSearchTest, AStraightLineStepsAtMostACellAndEndsExactly) {
    Points points;
    table.GetStraightLinePoints({50, 50}, {350, 450}, points);
    EXPECT_EQ(points, (Points{{50, 50}, {110, 130}, {170, 210}, {230, 290}, {290, 370}, {350, 450}}));
    // |(250, 100)| = 269: 3 steps of 83.3 and 33.3, rounded down.
    table.GetStraightLinePoints({0, 0}, {250, 100}, points);
    EXPECT_EQ(points, (Points{{0, 0}, {83, 33}, {166, 66}, {250, 100}}));
    table.GetStraightLinePoints({250, 100}, {0, 0}, points);
    EXPECT_EQ(points, (Points{{250, 100}, {166, 66}, {83, 33}, {0, 0}}));
    table.GetStraightLinePoints({70, 70}, {70, 70}, points);
    EXPECT_EQ(points, (Points{{70, 70}, {70, 70}}));
}

TEST_F(PathSearchTest, TheStraightLinePassabilityTestListsThePoints) {
    Points points;
    EXPECT_TRUE(MapDirectPathSearchParams::IsStraightLinePassable(query, {650, 50}, {950, 350}, points));
    EXPECT_EQ(points.size(), 6u);
    EXPECT_FALSE(MapDirectPathSearchParams::IsStraightLinePassable(query, {350, 50}, {650, 50}, points));
    EXPECT_EQ(points, (Points{{350, 50}, {450, 50}, {550, 50}, {650, 50}}));
}

TEST_F(PathSearchTest, ADirectRouteIsTheStraightLineWhenItIsPassable) {
    Between({650, 50}, {950, 350});
    ASSERT_TRUE(DirectSearch::FindDirectRoute(table, query, route));
    EXPECT_EQ(PointsOf(route),
              (Points{{650, 50}, {710, 110}, {770, 170}, {830, 230}, {890, 290}, {950, 350}}));
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 200 + 5 * 280);

    Between({350, 50}, {650, 50});
    EXPECT_FALSE(DirectSearch::FindDirectRoute(table, query, route)) << "across the river";
    EXPECT_TRUE(route.GetWayPoints().empty());

    Between({650, 50}, {650, 50});
    ASSERT_TRUE(DirectSearch::FindDirectRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), (Points{{650, 50}, {650, 50}}));
    ASSERT_TRUE(DirectSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), (Points{{650, 50}, {650, 50}}));
}

TEST_F(PathSearchTest, ABlockedStraightLineFallsBackToThePlainSearch) {
    Between({350, 50}, {650, 50});
    ASSERT_TRUE(DirectSearch::FindRoute(table, query, route));
    // Round by the bridge: 4 straight and 2 diagonal steps of 100 and 140 before the last.
    EXPECT_EQ(
        PointsOf(route),
        (Points{
            {350, 50}, {350, 150}, {350, 250}, {450, 350}, {550, 350}, {650, 250}, {650, 150}, {650, 50}}));
    EXPECT_EQ(CostAt(3, 0), 0);
    EXPECT_EQ(CostAt(4, 3), 340);
    EXPECT_EQ(CostAt(6, 0), 780);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kStepLength), 100);
}

TEST_F(PathSearchTest, TheWeightedSearchPricesEachCellBySpeed) {
    Between({250, 150}, {750, 150});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), Centres({{2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 2}, {7, 1}}));
    struct Cost {
        int32_t column;
        int32_t row;
        int32_t cost;
    };
    const Cost costs[] = {
        {3, 1, 200},  // open ground, straight: 10 x 1000 / 50
        {3, 0, 300},  // open ground, diagonal
        {1, 1, 133},  // the track: 10 x 1000 / 75
        {1, 0, 199},  // 15 x 1000 / 75, rounded down
        {2, 0, 333},  // woods
        {4, 3, 675},  // 300, then the bridge diagonally: 15 x 1000 / 40
        {5, 3, 925},  // and straight on: 10 x 1000 / 40
        {7, 1, 1525}, // two diagonal steps over open ground
    };
    for (const Cost& cost : costs)
        EXPECT_EQ(CostAt(cost.column, cost.row), cost.cost) << cost.column << ", " << cost.row;
}

TEST_F(PathSearchTest, TheWeightedSearchTakesTheTrackWhereThePlainLineCrossesWoods) {
    Between({250, 50}, {250, 750});
    ASSERT_TRUE(DirectSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), Centres({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 1899);
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    // 199 and 133 on the track, 150 onto the road, then 4 x 200 over open ground.
    EXPECT_EQ(PointsOf(route), Centres({{2, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
    EXPECT_EQ(CostAt(2, 7), 1282);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 1592);
}

TEST_F(PathSearchTest, CoverMakesTheWoodsTheQuickWay) {
    // Woods hide (sight loss 0.5 at index 1): min(30 + 400 x 0.5, 200) / 2 = 100 %. The track's
    // top layer hides nothing: 75 / 2.
    query.SetOptionFlag(1);
    Between({250, 50}, {250, 750});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), Centres({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
    EXPECT_EQ(CostAt(2, 1), 100);
    EXPECT_EQ(CostAt(1, 0), 266);
    EXPECT_EQ(CostAt(3, 0), 200) << "open ground has no cover layer";
}

TEST_F(PathSearchTest, ARouteAroundTheRiverCrossesAtTheBridge) {
    Between({150, 450}, {750, 450});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), Centres({{1, 4}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 4}}));
    // From the south the ferry is nearer, but at 5 % the bridge is still quicker.
    Between({350, 750}, {650, 750});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route),
              Centres({{3, 7}, {2, 6}, {3, 5}, {3, 4}, {4, 3}, {5, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}));
    EXPECT_EQ(CostAt(6, 7), 3225);
}

TEST_F(PathSearchTest, FromTheMoreDangerousEndTheSearchRunsBackwards) {
    // Danger 1000 on the coarse cell of columns 6-8, rows 0-2, against a rate of 1000: 9 % of
    // the speed, so a step into it costs 2222 straight and 3333 diagonally.
    const std::vector<uint16_t> danger = {0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    query.SetOption3(danger.data());
    query.SetOption4(4);
    query.SetDangerCellSize(300);
    query.SetRate(1000, CKepFloat(1));
    Between({750, 350}, {750, 50});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), Centres({{7, 3}, {8, 3}, {9, 2}, {9, 1}, {8, 0}, {7, 0}}));
    EXPECT_EQ(CostAt(7, 0), 0) << "the search started at the end";
    // 2222 out of the danger, then 300, 200, 150 on the road diagonally and 100.
    EXPECT_EQ(CostAt(7, 3), 2972);
}

TEST_F(PathSearchTest, AvoidedCirclesAreNeverEntered) {
    // Cells within 150 of (750, 350) by max + min / 2: columns 6-8, rows 2-4.
    query.SetPoints({{{750, 350}, 150}});
    Between({650, 50}, {650, 750});
    ASSERT_TRUE(ExclusionSearch::FindRoute(table, query, route));
    // Round the east of the circle and into the marsh at 20 %: 500 and 750 a step.
    EXPECT_EQ(PointsOf(route),
              Centres({{6, 0}, {7, 1}, {8, 1}, {9, 2}, {9, 3}, {9, 4}, {8, 5}, {7, 5}, {6, 6}, {6, 7}}));
    EXPECT_EQ(CostAt(6, 7), 3250);
    for (int32_t row = 2; row <= 4; ++row)
        for (int32_t column = 6; column <= 8; ++column)
            EXPECT_EQ(CostAt(column, row), SearchCostGrid::kExcluded) << column << ", " << row;

    Between({750, 350}, {650, 750});
    EXPECT_FALSE(ExclusionSearch::FindRoute(table, query, route)) << "starting in the circle";
    EXPECT_TRUE(route.GetWayPoints().empty());
    EXPECT_EQ(CountVisited(), CountCostsOf(SearchCostGrid::kExcluded)) << "nothing expanded";
    Between({650, 750}, {850, 250});
    EXPECT_FALSE(ExclusionSearch::FindRoute(table, query, route)) << "ending in the circle";
}

TEST_F(PathSearchTest, StartAndEndInOneCellGiveTheTwoPoints) {
    Between({610, 20}, {690, 80});
    const Points expected = {{610, 20}, {690, 80}};
    ASSERT_TRUE(DirectSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), expected);
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), expected);
    ASSERT_TRUE(ExclusionSearch::FindRoute(table, query, route));
    EXPECT_EQ(PointsOf(route), expected);
}

TEST_F(PathSearchTest, TheEndsOfARouteAreTheQuerysPointsKeptOnTheMap) {
    Between({-30, 150}, {320, 170});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    const Points points = PointsOf(route);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), KSPoint<int32_t>(0, 150));
    EXPECT_EQ(points.back(), KSPoint<int32_t>(320, 170));
    for (size_t index = 1; index + 1 < points.size(); ++index) {
        EXPECT_EQ(points[index].GetX() % 100, 50);
        EXPECT_EQ(points[index].GetY() % 100, 50);
    }
}

// Every route search started counts, whether the straight line answers it, it finds a route or it
// fails; the straight-line test alone is no search.
TEST_F(PathSearchTest, EachRouteSearchStartedIsCounted) {
    const int64_t before = AStarSearchCount();
    Between({650, 50}, {950, 350});
    ASSERT_TRUE(DirectSearch::FindDirectRoute(table, query, route));
    EXPECT_EQ(AStarSearchCount(), before);
    ASSERT_TRUE(DirectSearch::FindRoute(table, query, route));
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    Between({650, 50}, {450, 50});
    EXPECT_FALSE(ExclusionSearch::FindRoute(table, query, route));
    EXPECT_EQ(AStarSearchCount(), before + 3);
}

TEST_F(PathSearchTest, AnUnreachableGoalFailsAndLeavesTheReachedCells) {
    Between({650, 50}, {450, 50});
    EXPECT_FALSE(WeightedSearch::FindRoute(table, query, route)) << "the goal is in the river";
    EXPECT_TRUE(route.GetWayPoints().empty());
    EXPECT_EQ(CountVisited(), 0) << "refused at the start";
    EXPECT_FALSE(ExclusionSearch::FindRoute(table, query, route));
    EXPECT_FALSE(DirectSearch::FindRoute(table, query, route));
    EXPECT_TRUE(route.GetWayPoints().empty());
    // The plain search does not test the goal: it reaches every one of the 68 passable cells.
    EXPECT_EQ(CountVisited(), 68);
    EXPECT_EQ(CostAt(0, 7), 1000);
}

// Without the bridge and the ferry the river parts the map: the search knows at once that the east
// is out of reach and settles the 32 cells of the west. The crossing built again joins them.
TEST_F(PathSearchTest, CrossingsThatOpenOrCloseReachTheSearch) {
    const auto setCrossings = [this](int32_t percent) {
        for (const int32_t column : {4, 5}) {
            table.SetCellFeature(3 * TerrainFixtureMap::kColumns + column, MapLayerID::kMediumBridge,
                                 percent);
            table.SetCellFeature(6 * TerrainFixtureMap::kColumns + column, MapLayerID::kFerry, percent);
        }
        table.DropMovementGrids();
        query.SetMovementTable(table.GetMovementTable(1));
    };
    Between({150, 150}, {850, 150});
    setCrossings(0);
    EXPECT_FALSE(WeightedSearch::FindRoute(table, query, route));
    EXPECT_EQ(CountVisited(), 32);
    // 133 down the track, 150 onto the road, 300 off it and 3 x 200 over open ground.
    EXPECT_EQ(CostAt(3, 7), 1183) << "a settled cell at its lowest cost";
    setCrossings(100);
    EXPECT_TRUE(WeightedSearch::FindRoute(table, query, route));
}

// The same grid given other values has other regions.
TEST(PathSearchRegionsTest, AGridGivenNewValuesIsSearchedByThem) {
    SearchGridMap grid(5, 3);
    std::vector<uint8_t> speeds = {50, 50, 0, 50, 50, 50, 50, 0, 50, 50, 50, 50, 0, 50, 50};
    grid.SetSpeeds(speeds);
    const KSRouteInput request =
        grid.MakeRequest(SearchGridMap::CellCentre(0, 1), SearchGridMap::CellCentre(4, 1));
    KSRouteOutput route;
    EXPECT_FALSE(WeightedSearch::FindRoute(grid.GetTable(), request, route));
    speeds[7] = 100;
    grid.SetSpeeds(speeds);
    ASSERT_TRUE(WeightedSearch::FindRoute(grid.GetTable(), request, route));
    EXPECT_EQ(AStarSearchHeadGet(grid.GetTable()).GetCostAt(SearchCostGrid::PackCell(4, 1)), 700);
}

TEST_F(PathSearchTest, TheStraightLineEntryKeepsTheLastSearchsCosts) {
    Between({250, 150}, {750, 150});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    Between({650, 50}, {950, 350});
    ASSERT_TRUE(DirectSearch::FindDirectRoute(table, query, route));
    EXPECT_EQ(CostAt(7, 1), 1525);
}

TEST_F(PathSearchTest, AQueryTheGridsCannotServeFindsNoRoute) {
    Between({650, 50}, {950, 350});
    query.SetMovementTable(nullptr);
    EXPECT_FALSE(DirectSearch::FindRoute(table, query, route));
    EXPECT_FALSE(WeightedSearch::FindRoute(table, query, route));
    MapMovementTable small;
    const std::vector<uint8_t> values(4, 50);
    small.Set(values.data(), 2, 2, 100);
    query.SetMovementTable(&small);
    Between({50, 50}, {150, 150});
    EXPECT_FALSE(WeightedSearch::FindRoute(table, query, route)) << "a grid of another size";
    EXPECT_TRUE(route.GetWayPoints().empty());
}

// Every cell keeps the step that gave it its cost, and the route follows those steps back: its
// price is the goal's cost. Read back by the lowest neighbouring cost instead, the route would go
// through (1, 0), the cheapest neighbour of the goal, and enter the slow cell diagonally: 1600.
TEST(PathSearchTraceTest, TheRouteFollowsTheStepsThatGaveEachCellItsCost) {
    SearchGridMap grid(3, 2);
    grid.SetSpeeds({100, 100, 100, 100, 100, 10});
    const KSRouteInput request =
        grid.MakeRequest(SearchGridMap::CellCentre(0, 0), SearchGridMap::CellCentre(2, 1));
    KSRouteOutput route;
    ASSERT_TRUE(WeightedSearch::FindRoute(grid.GetTable(), request, route));
    const SearchCostGrid& costs = AStarSearchHeadGet(grid.GetTable());
    EXPECT_EQ(costs.GetCostAt(SearchCostGrid::PackCell(1, 0)), 100);
    EXPECT_EQ(costs.GetCostAt(SearchCostGrid::PackCell(1, 1)), 150);
    // 150 diagonally, then 10 x 1000 / 10 into the slow cell.
    EXPECT_EQ(costs.GetCostAt(SearchCostGrid::PackCell(2, 1)), 1150);
    EXPECT_EQ(PointsOf(route), (Points{{50, 50}, {150, 150}, {250, 150}}));
}

TEST(SearchCostGridTest, ACostIsReplacedOnlyByALowerOneAndExclusionByNone) {
    SearchCostGrid grid;
    grid.Reset(3, 2, 100);
    EXPECT_FALSE(grid.IsVisited(1, 1));
    EXPECT_TRUE(grid.Relax(1, 1, 500));
    EXPECT_FALSE(grid.Relax(1, 1, 500));
    EXPECT_TRUE(grid.Relax(1, 1, 400));
    EXPECT_EQ(grid.GetCostAt(SearchCostGrid::PackCell(1, 1)), 400);
    EXPECT_TRUE(grid.Relax(0, 0, SearchCostGrid::kExcluded));
    EXPECT_FALSE(grid.Relax(0, 0, 0));
    EXPECT_FALSE(grid.Relax(3, 0, 0)) << "off the grid";
    EXPECT_EQ(grid.GetCostAt(SearchCostGrid::PackCell(-1, 0)), SearchCostGrid::kUnreached);
    grid.Resize(3, 2, 100);
    EXPECT_EQ(grid.GetCost(4), 400) << "the same size keeps the costs";
    grid.Reset(3, 2, 100);
    EXPECT_FALSE(grid.IsVisited(1, 1));
    grid.Relax(2, 1, 7);
    grid.Resize(2, 3, 100);
    EXPECT_EQ(grid.GetCost(5), SearchCostGrid::kUnreached) << "a new size keeps nothing";
}

// Every kind of search, and lines of sight, on two threads at once give what they give on one,
// also while the threads first ask for the regions of the movement grid.
TEST_F(PathSearchTest, SearchesOnTwoThreadsFindTheRoutesOfOneThread) {
    const std::vector<uint16_t> danger = {0, 0, 1000, 0, 0, 300, 0, 0, 0, 0, 0, 0};
    using Search = std::function<bool(const KSRouteInput&, KSRouteOutput&)>;
    const Search direct = [this](const KSRouteInput& q, KSRouteOutput& r) {
        return DirectSearch::FindRoute(table, q, r);
    };
    const Search weighted = [this](const KSRouteInput& q, KSRouteOutput& r) {
        return WeightedSearch::FindRoute(table, q, r);
    };
    const Search exclusion = [this](const KSRouteInput& q, KSRouteOutput& r) {
        return ExclusionSearch::FindRoute(table, q, r);
    };
    struct Job {
        Search search;
        KSRouteInput query;
    };
    std::vector<Job> jobs;
    for (const Search& search : {direct, weighted, exclusion})
        for (const auto& [start, end] :
             std::vector<std::pair<KSPoint<int32_t>, KSPoint<int32_t>>>{{{350, 50}, {650, 50}},
                                                                        {{150, 450}, {750, 450}},
                                                                        {{750, 350}, {750, 50}},
                                                                        {{50, 750}, {950, 50}},
                                                                        {{650, 50}, {450, 50}}}) {
            Job job{search, query};
            job.query.SetStart(start);
            job.query.SetEnd(end);
            jobs.push_back(job);
        }
    for (size_t index = 0; index < jobs.size(); index += 2) {
        jobs[index].query.SetOption3(danger.data());
        jobs[index].query.SetOption4(4);
        jobs[index].query.SetDangerCellSize(300);
        jobs[index].query.SetRate(1000, CKepFloat(1));
        jobs[index].query.SetOptionFlag(1);
        jobs[index].query.SetPoints({{{850, 650}, 100}});
    }
    struct Outcome {
        bool found;
        Points points;
        int32_t cost;
        Points line;
    };
    const auto run = [this](const Job& job) {
        KSRouteOutput result;
        Outcome outcome;
        outcome.found = job.search(job.query, result);
        outcome.points = PointsOf(result);
        outcome.cost = result.GetStatistic(KSRouteOutput::kDangerTime);
        KSPoint<int32_t>* line = nullptr;
        int32_t count = 0;
        table.GetLineCells(job.query.GetStart(), job.query.GetEnd(), line, count);
        outcome.line.assign(line, line + count);
        return outcome;
    };
    std::vector<Outcome> alone;
    for (const Job& job : jobs)
        alone.push_back(run(job));
    // The threads start on a movement grid whose regions are not yet worked out.
    table.DropMovementGrids();
    for (Job& job : jobs)
        job.query.SetMovementTable(table.GetMovementTable(1));

    constexpr int32_t kRounds = 200;
    std::vector<std::vector<Outcome>> together(2);
    std::latch ready(2);
    const auto worker = [&](size_t thread) {
        ready.arrive_and_wait();
        for (int32_t round = 0; round < kRounds; ++round)
            for (size_t k = 0; k < jobs.size(); ++k) {
                // The second thread goes through the jobs backwards, so the two rarely search alike.
                const size_t index = thread == 0 ? k : jobs.size() - 1 - k;
                const Outcome outcome = run(jobs[index]);
                if (round == kRounds - 1 || outcome.points != alone[index].points)
                    together[thread].push_back(outcome);
            }
    };
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    first.join();
    second.join();
    for (size_t thread = 0; thread < 2; ++thread) {
        ASSERT_EQ(together[thread].size(), jobs.size()) << "a route differed on thread " << thread;
        for (size_t k = 0; k < jobs.size(); ++k) {
            const size_t index = thread == 0 ? k : jobs.size() - 1 - k;
            EXPECT_EQ(together[thread][k].found, alone[index].found);
            EXPECT_EQ(together[thread][k].cost, alone[index].cost);
            EXPECT_EQ(together[thread][k].line, alone[index].line);
        }
    }
}

TEST_F(PathSearchTest, EachThreadSeesTheCostsOfItsOwnLastSearch) {
    Between({250, 150}, {750, 150});
    ASSERT_TRUE(WeightedSearch::FindRoute(table, query, route));
    std::thread other([this] {
        KSRouteInput elsewhere = query;
        elsewhere.SetStart({950, 750});
        elsewhere.SetEnd({650, 50});
        KSRouteOutput result;
        WeightedSearch::FindRoute(table, elsewhere, result);
    });
    other.join();
    EXPECT_EQ(CostAt(2, 1), 0);
    EXPECT_EQ(CostAt(7, 1), 1525);
}
} // namespace
