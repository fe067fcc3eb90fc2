// The grid path search against the plainest engine its order can be worded as: the same cells
// visited, at the same costs, on grids full of equal costs, whether the goal is reached or not.
#include "data/map/Map.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "data/route/SearchCostGrid.h"
#include "foundation/CKepFloat.h"
#include "persistence/CKepDatabase.h"
#include "tests/data/ReferenceOpenList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {
constexpr int32_t kColumns = 90;
constexpr int32_t kRows = 70;
constexpr int32_t kCellSize = 100;
// A walled box whose inside no query from outside can reach.
constexpr int32_t kBoxColumn = 60;
constexpr int32_t kBoxRow = 30;
constexpr int32_t kBoxRadius = 5;

struct Node {
    int32_t cell;
    int32_t f;
};

// What the plain engine needs of a kind of search: its start and goal cells, the price of a step
// (false when the step cannot be taken) and the estimate of a cell.
struct SearchRules {
    int32_t start;
    int32_t goal;
    std::function<bool(int32_t from, int32_t to, int32_t& cost)> step;
    std::function<int32_t(int32_t cell)> estimate;
};

// The engine step by step as the search is worded, on a copy of the cost grid as the search's
// start left it; true when the goal was taken from the open list.
bool ReferenceSearch(const SearchRules& rules, std::vector<int32_t>& costs) {
    static constexpr int32_t kOrder[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                             {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    const auto indexOf = [](int32_t cell) {
        return static_cast<size_t>(SearchCostGrid::GetRow(cell) * kColumns + SearchCostGrid::GetColumn(cell));
    };
    const auto improves = [&costs](size_t index, int64_t g) {
        return costs[index] == SearchCostGrid::kUnreached || costs[index] > g;
    };
    ReferenceOpenList<Node> open;
    open.Push({rules.start, rules.estimate(rules.start)});
    while (!open.IsEmpty()) {
        const Node node = open.Pop();
        const int32_t g = node.f - rules.estimate(node.cell);
        const size_t index = indexOf(node.cell);
        if (node.cell == rules.goal) {
            if (improves(index, g))
                costs[index] = g;
            return true;
        }
        if (!improves(index, g))
            continue;
        costs[index] = g;
        for (const auto& [dx, dy] : kOrder) {
            const int32_t column = SearchCostGrid::GetColumn(node.cell) + dx;
            const int32_t row = SearchCostGrid::GetRow(node.cell) + dy;
            const int32_t next = SearchCostGrid::PackCell(column, row);
            int32_t cost = 0;
            if (column < 0 || row < 0 || column >= kColumns || row >= kRows ||
                !rules.step(node.cell, next, cost))
                continue;
            const int64_t nextG = int64_t{g} + cost;
            const int64_t nextF = nextG + rules.estimate(next);
            if (improves(indexOf(next), nextG) && nextF <= std::numeric_limits<int32_t>::max())
                open.Push({next, static_cast<int32_t>(nextF)});
        }
    }
    return false;
}

class PathSearchOrderTest : public ::testing::Test {
protected:
    PathSearchOrderTest() {
        MapBuilder builder(database);
        builder.Build(10);
        map = builder.GetMap();
        map->SetSize({kColumns * kCellSize, kRows * kCellSize});
        map->GetTerrainTable()->SetCellSize(kCellSize);
        query.SetStepLength(kCellSize);
        query.SetMap(map);
    }

    MapTerrainTable& Table() const { return *map->GetTerrainTable(); }

    // Speeds drawn from a few values, so that many ways cost the same, with a quarter of the cells
    // closed, and the walled box.
    void DrawGround(uint32_t seed) {
        std::mt19937 generator(seed);
        constexpr uint8_t kSpeeds[] = {0, 0, 50, 50, 100, 100, 100, 25};
        std::uniform_int_distribution<size_t> pick(0, std::size(kSpeeds) - 1);
        values.resize(static_cast<size_t>(kColumns * kRows));
        for (uint8_t& value : values)
            value = kSpeeds[pick(generator)];
        for (int32_t dy = -kBoxRadius; dy <= kBoxRadius; ++dy)
            for (int32_t dx = -kBoxRadius; dx <= kBoxRadius; ++dx) {
                const bool wall = std::abs(dx) == kBoxRadius || std::abs(dy) == kBoxRadius;
                values[static_cast<size_t>((kBoxRow + dy) * kColumns + kBoxColumn + dx)] = wall ? 0 : 100;
            }
        movement.Set(values.data(), kColumns, kRows, kCellSize);
        query.SetMovementTable(&movement);
    }

    static KSPoint<int32_t> Centre(int32_t column, int32_t row) {
        return {column * kCellSize + kCellSize / 2, row * kCellSize + kCellSize / 2};
    }

    std::vector<int32_t> LastCosts() const {
        std::vector<int32_t> costs(static_cast<size_t>(kColumns * kRows));
        for (size_t index = 0; index < costs.size(); ++index)
            costs[index] = AStarSearchHeadGet(Table()).GetCost(static_cast<int32_t>(index));
        return costs;
    }

    // Runs the search and the plain engine on the query and compares what they leave.
    template <class Search, class Params>
    void ExpectSameAsReference(const std::function<SearchRules(Params&)>& rulesOf) {
        KSRouteOutput route;
        const bool found = Search::FindRoute(Table(), query, route);
        const std::vector<int32_t> searched = LastCosts();
        Params params(Table(), query);
        typename Params::State start;
        bool expected = params.Start(start);
        std::vector<int32_t> costs = LastCosts();
        if (expected)
            expected = ReferenceSearch(rulesOf(params), costs);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(searched, costs);
    }

    // Queries between random open cells, and from them into the box or onto its wall, which the
    // plain search never enters either.
    template <class Check>
    void ForQueries(uint32_t seed, Check check) {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int32_t> column(0, kColumns - 1);
        std::uniform_int_distribution<int32_t> row(0, kRows - 1);
        for (int32_t count = 0; count < 12;) {
            const int32_t startColumn = column(generator);
            const int32_t startRow = row(generator);
            const int32_t endColumn = column(generator);
            const int32_t endRow = row(generator);
            if (movement.Get(startColumn, startRow) == 0 || movement.Get(endColumn, endRow) == 0)
                continue;
            query.SetStart(Centre(startColumn, startRow));
            const KSPoint<int32_t> cutOff = Centre(kBoxColumn + count % 2 * kBoxRadius, kBoxRow);
            query.SetEnd(count % 3 == 2 ? cutOff : Centre(endColumn, endRow));
            SCOPED_TRACE(testing::Message() << "query " << count << " of seed " << seed);
            check();
            ++count;
        }
    }

    CKepDatabase database;
    Map* map = nullptr;
    std::vector<uint8_t> values;
    MapMovementTable movement;
    KSRouteInput query;
};

SearchRules WeightedRules(MapAStarSearchParams& params) {
    const int32_t goal = params.GetGoalCell();
    return {params.GetStartCell(), goal,
            [&params](int32_t from, int32_t to, int32_t& cost) {
                int32_t distance = 0;
                return params.StepCost(from, to, distance, cost);
            },
            [goal](int32_t cell) { return 10 * MapAStarSearchParams::Estimate(cell, goal); }};
}

TEST_F(PathSearchOrderTest, TheWeightedSearchVisitsWhatThePlainEngineVisits) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        DrawGround(seed);
        ForQueries(seed, [this] {
            ExpectSameAsReference<AStarSearch<MapAStarSearchParams>, MapAStarSearchParams>(WeightedRules);
        });
    }
}

// Danger prices every cell on its own rather than by its speed alone, and a query whose end is
// the more dangerous runs backwards; the box stays free of danger, so that the searches into it
// run forwards and long.
TEST_F(PathSearchOrderTest, TheWeightedSearchUnderDangerVisitsWhatThePlainEngineVisits) {
    constexpr int32_t kCellsPerDangerCell = 3;
    constexpr int32_t kDangerWidth = kColumns / kCellsPerDangerCell;
    constexpr int32_t kDangerRows = (kRows + kCellsPerDangerCell - 1) / kCellsPerDangerCell;
    constexpr uint16_t kDangers[] = {0, 0, 400, 1000, 3000};
    std::vector<uint16_t> danger(static_cast<size_t>(kDangerWidth * kDangerRows));
    query.SetOption3(danger.data());
    query.SetOption4(kDangerWidth);
    query.SetDangerCellSize(kCellsPerDangerCell * kCellSize);
    query.SetRate(1000, CKepFloat(1));
    for (uint32_t seed = 17; seed <= 20; ++seed) {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(kDangers) - 1);
        for (size_t index = 0; index < danger.size(); ++index) {
            const int32_t column = static_cast<int32_t>(index) % kDangerWidth * kCellsPerDangerCell;
            const int32_t row = static_cast<int32_t>(index) / kDangerWidth * kCellsPerDangerCell;
            const bool nearBox =
                std::abs(column - kBoxColumn) <= kBoxRadius + 2 && std::abs(row - kBoxRow) <= kBoxRadius + 2;
            danger[index] = nearBox ? 0 : kDangers[pick(generator)];
        }
        DrawGround(seed);
        ForQueries(seed, [this] {
            ExpectSameAsReference<AStarSearch<MapAStarSearchParams>, MapAStarSearchParams>(WeightedRules);
        });
    }
}

TEST_F(PathSearchOrderTest, TheExclusionSearchVisitsWhatThePlainEngineVisits) {
    query.SetPoints({{Centre(20, 20), 800}, {Centre(45, 50), 500}});
    for (uint32_t seed = 7; seed <= 10; ++seed) {
        DrawGround(seed);
        ForQueries(seed, [this] {
            ExpectSameAsReference<AStarSearch<MapExclusionSearch>, MapExclusionSearch>(
                [](MapExclusionSearch& params) { return WeightedRules(params); });
        });
    }
}

TEST_F(PathSearchOrderTest, ThePlainSearchVisitsWhatThePlainEngineVisits) {
    for (uint32_t seed = 11; seed <= 16; ++seed) {
        DrawGround(seed);
        ForQueries(seed, [this] {
            std::vector<KSPoint<int32_t>> line;
            // A passable straight line is taken without a search.
            if (MapDirectPathSearchParams::IsStraightLinePassable(query, query.GetStart(), query.GetEnd(),
                                                                  line))
                return;
            ExpectSameAsReference<AStarSearch<MapDirectPathSearchParams>, MapDirectPathSearchParams>(
                [this](MapDirectPathSearchParams& params) {
                    const int32_t goal = params.GetGoalCell();
                    return SearchRules{
                        params.GetStartCell(), goal,
                        [this](int32_t from, int32_t to, int32_t& cost) {
                            const bool diagonal =
                                SearchCostGrid::GetColumn(from) != SearchCostGrid::GetColumn(to) &&
                                SearchCostGrid::GetRow(from) != SearchCostGrid::GetRow(to);
                            cost = diagonal ? 140 : 100;
                            return movement.Get(SearchCostGrid::GetColumn(to), SearchCostGrid::GetRow(to)) !=
                                   0;
                        },
                        [goal](int32_t cell) {
                            const int32_t dx =
                                std::abs(SearchCostGrid::GetColumn(cell) - SearchCostGrid::GetColumn(goal));
                            const int32_t dy =
                                std::abs(SearchCostGrid::GetRow(cell) - SearchCostGrid::GetRow(goal));
                            return 100 * (std::max(dx, dy) + std::min(dx, dy) / 2);
                        }};
                });
        });
    }
}
} // namespace
