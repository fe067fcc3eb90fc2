// The path searches against an independent Dijkstra (tests/fixtures/RouteReference.h) on random
// grids of a few speeds in plateaus of equal cost, with walls, a walled box that no way enters,
// goals on closed cells, avoided circles, and danger and control grids that make the weighted
// search run forwards or backwards; and the plain search against a literal one.
#include "data/map/MapTerrainTable.h"
#include "data/route/AStarSearch.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/CKepFloat.h"
#include "tests/fixtures/RouteReference.h"
#include "tests/fixtures/SearchGridMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {
enum class Danger { kNone, kForwards, kBackwards };

struct Scenario {
    const char* name;
    RouteSearchKind kind;
    Danger danger;
    bool circles;
    // Goals on cells that cannot be entered.
    bool closedGoals;
};

constexpr int32_t kGridsPerScenario = 16;
constexpr int32_t kQueriesPerGrid = 24;
constexpr int32_t kControlCellSize = 1000;

// A grid drawn from a seed: a ground speed with rectangles of two other speeds on it, walls with
// gaps, and a walled box.
class RandomGround {
public:
    explicit RandomGround(uint32_t seed) : m_generator(seed) {
        m_grid.emplace(Draw(12, 36), Draw(10, 28));
        const int32_t columns = m_grid->GetColumns();
        const int32_t rows = m_grid->GetRows();
        constexpr uint8_t kSpeeds[] = {10, 25, 50, 75, 100};
        const auto speed = [&] { return kSpeeds[Draw(0, 4)]; };
        m_speeds.assign(static_cast<size_t>(columns * rows), speed());
        const uint8_t plateaus[] = {speed(), speed()};
        for (int32_t k = Draw(2, 6); k > 0; --k)
            Fill(Draw(0, columns - 1), Draw(0, rows - 1), Draw(1, 10), Draw(1, 8), plateaus[k % 2]);
        for (int32_t k = Draw(1, 4); k > 0; --k)
            DrawWall();
        const int32_t boxColumn = Draw(0, columns - 5);
        const int32_t boxRow = Draw(0, rows - 5);
        Fill(boxColumn, boxRow, 5, 5, 0);
        Fill(boxColumn + 1, boxRow + 1, 3, 3, 100);
        m_boxInside = SearchGridMap::CellCentre(boxColumn + 2, boxRow + 2);
        m_grid->SetSpeeds(m_speeds);
    }

    SearchGridMap& GetGrid() { return *m_grid; }
    int32_t Draw(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(m_generator);
    }
    bool IsClosed(const KSPoint<int32_t>& point) const {
        return m_grid->GetMovement().GetAtPoint(point.GetX(), point.GetY()) == 0;
    }
    const KSPoint<int32_t>& GetBoxInside() const { return m_boxInside; }
    // A point anywhere in a random cell.
    KSPoint<int32_t> AnyPoint() {
        return {Draw(0, m_grid->GetColumns() * SearchGridMap::kCellSize - 1),
                Draw(0, m_grid->GetRows() * SearchGridMap::kCellSize - 1)};
    }

private:
    void Fill(int32_t column, int32_t row, int32_t width, int32_t height, uint8_t speed) {
        for (int32_t y = row; y < std::min(row + height, m_grid->GetRows()); ++y)
            for (int32_t x = column; x < std::min(column + width, m_grid->GetColumns()); ++x)
                m_speeds[static_cast<size_t>(y * m_grid->GetColumns() + x)] = speed;
    }
    // A straight, diagonal or crooked line of closed cells with a gap somewhere.
    void DrawWall() {
        int32_t column = Draw(0, m_grid->GetColumns() - 1);
        int32_t row = Draw(0, m_grid->GetRows() - 1);
        const int32_t dx = Draw(-1, 1);
        const int32_t dy = dx == 0 ? 1 : Draw(-1, 1);
        const int32_t gap = Draw(2, 12);
        for (int32_t step = 0; step < 20; ++step, column += dx, row += dy) {
            if (column < 0 || row < 0 || column >= m_grid->GetColumns() || row >= m_grid->GetRows())
                return;
            if (step != gap)
                Fill(column, row, 1, 1, 0);
        }
    }

    std::mt19937 m_generator;
    std::optional<SearchGridMap> m_grid;
    std::vector<uint8_t> m_speeds;
    KSPoint<int32_t> m_boxInside;
};

// Danger over coarse cells of the grid's size, and control over cells of 1000 units.
struct DangerGrids {
    std::vector<uint16_t> danger;
    std::vector<uint8_t> control;

    DangerGrids(RandomGround& ground, KSRouteInput& request) {
        const SearchGridMap& grid = ground.GetGrid();
        const auto cellsOf = [](int32_t extent, int32_t size) { return (extent + size - 1) / size; };
        const int32_t width =
            cellsOf(grid.GetColumns() * SearchGridMap::kCellSize, SearchGridMap::kGridCellSize);
        const int32_t height =
            cellsOf(grid.GetRows() * SearchGridMap::kCellSize, SearchGridMap::kGridCellSize);
        constexpr uint16_t kDangers[] = {0, 0, 150, 600, 2500};
        for (int32_t k = 0; k < width * height; ++k)
            danger.push_back(kDangers[ground.Draw(0, 4)]);
        const int32_t controlWidth = cellsOf(grid.GetColumns() * SearchGridMap::kCellSize, kControlCellSize);
        const int32_t controlHeight = cellsOf(grid.GetRows() * SearchGridMap::kCellSize, kControlCellSize);
        for (int32_t k = 0; k < controlWidth * controlHeight; ++k)
            control.push_back(static_cast<uint8_t>(ground.Draw(0, 4)));
        request.SetOption3(danger.data());
        request.SetOption4(width);
        request.SetDangerCellSize(SearchGridMap::kGridCellSize);
        request.SetControlGrid(control.data());
        request.SetOption5(controlWidth);
        request.SetControlCellSize(kControlCellSize);
        request.SetControlSurcharge(800);
        request.SetRate(1500, CKepFloat(1));
    }
};

TEST(PathSearchReferenceTest, EverySearchFindsWhatDijkstraFinds) {
    const Scenario scenarios[] = {
        {"plain search", RouteSearchKind::kPlain, Danger::kNone, false, false},
        {"plain search to closed goals", RouteSearchKind::kPlain, Danger::kNone, false, true},
        {"weighted search", RouteSearchKind::kWeighted, Danger::kNone, false, false},
        {"weighted search to closed goals", RouteSearchKind::kWeighted, Danger::kNone, false, true},
        {"weighted search under danger, forwards", RouteSearchKind::kWeighted, Danger::kForwards, false,
         false},
        {"weighted search under danger, backwards", RouteSearchKind::kWeighted, Danger::kBackwards, false,
         false},
        {"exclusion search", RouteSearchKind::kExclusion, Danger::kNone, true, false},
        {"exclusion search under danger", RouteSearchKind::kExclusion, Danger::kBackwards, true, false},
    };
    int32_t cases = 0;
    for (const Scenario& scenario : scenarios)
        for (uint32_t seed = 1; seed <= kGridsPerScenario; ++seed) {
            RandomGround ground(seed * 7919 + static_cast<uint32_t>(&scenario - scenarios));
            SearchGridMap& grid = ground.GetGrid();
            KSRouteInput request = grid.MakeRequest({0, 0}, {0, 0});
            std::optional<DangerGrids> danger;
            if (scenario.danger != Danger::kNone)
                danger.emplace(ground, request);
            for (int32_t query = 0; query < kQueriesPerGrid; ++query) {
                KSPoint<int32_t> start = ground.AnyPoint();
                KSPoint<int32_t> end = query % 6 == 5 ? ground.GetBoxInside() : ground.AnyPoint();
                if (query % 8 == 7)
                    end = start;
                if (scenario.closedGoals)
                    while (!ground.IsClosed(end))
                        end = ground.AnyPoint();
                if (scenario.circles) {
                    std::vector<KSRouteCircle> circles;
                    for (int32_t k = ground.Draw(1, 3); k > 0; --k)
                        circles.push_back({ground.AnyPoint(), ground.Draw(50, 400)});
                    request.SetPoints(circles);
                }
                request.SetStart(start);
                request.SetEnd(end);
                if (scenario.danger != Danger::kNone &&
                    RouteReference(grid.GetTable(), request, scenario.kind).IsForward() !=
                        (scenario.danger == Danger::kForwards)) {
                    request.SetStart(end);
                    request.SetEnd(start);
                }
                SCOPED_TRACE(testing::Message() << scenario.name << ", grid " << seed << ", query " << query);
                EXPECT_EQ(CompareWithReference(grid.GetTable(), request, scenario.kind), "");
                ++cases;
            }
        }
    EXPECT_EQ(cases, 8 * kGridsPerScenario * kQueriesPerGrid);
}
// The plain search written out literally, with its own code: the goal's cost, or -1 when the open list
// runs empty first. The open list is a binary heap run by the standard heap algorithms on the total
// alone; a cell's cost is stored when a node of it is expanded, a node is pushed only when it is
// cheaper than its cell's stored cost, and the goal takes the cost of its first node popped.
int32_t LiteralPlainGoalCost(const MapMovementTable& movement, int32_t columns, int32_t rows,
                             KSPoint<int32_t> start, KSPoint<int32_t> goal) {
    struct Node {
        int32_t column;
        int32_t row;
        int32_t g;
        int32_t f;
    };
    const auto estimate = [&goal](int32_t column, int32_t row) {
        const int32_t dx = std::abs(column - goal.GetX());
        const int32_t dy = std::abs(row - goal.GetY());
        return 100 * (std::max(dx, dy) + std::min(dx, dy) / 2);
    };
    const auto greaterTotal = [](const Node& a, const Node& b) { return a.f > b.f; };
    constexpr struct {
        int32_t column;
        int32_t row;
        int32_t factor;
    } kNeighbours[] = {{-1, -1, 14}, {0, -1, 10}, {1, -1, 14}, {-1, 0, 10},
                       {1, 0, 10},   {-1, 1, 14}, {0, 1, 10},  {1, 1, 14}};
    std::vector<int32_t> costs(static_cast<size_t>(columns * rows), -1);
    std::vector<Node> open{{start.GetX(), start.GetY(), 0, estimate(start.GetX(), start.GetY())}};
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), greaterTotal);
        const Node node = open.back();
        open.pop_back();
        if (node.column == goal.GetX() && node.row == goal.GetY())
            return node.g;
        int32_t& cost = costs[static_cast<size_t>(node.row * columns + node.column)];
        if (cost != -1 && cost <= node.g)
            continue;
        cost = node.g;
        for (const auto& neighbour : kNeighbours) {
            const int32_t column = node.column + neighbour.column;
            const int32_t row = node.row + neighbour.row;
            if (column < 0 || row < 0 || column >= columns || row >= rows || movement.Get(column, row) == 0)
                continue;
            const int32_t g = node.g + 10 * neighbour.factor;
            const int32_t stored = costs[static_cast<size_t>(row * columns + column)];
            if (stored != -1 && stored <= g)
                continue;
            open.push_back({column, row, g, g + estimate(column, row)});
            std::push_heap(open.begin(), open.end(), greaterTotal);
        }
    }
    return -1;
}

// The plain search's estimate can overestimate, so its goal's cost depends on the order in which it
// takes nodes of equal totals: it must be the literal search's, over a seeded table of grids and
// queries whose straight lines are blocked.
TEST(PathSearchReferenceTest, ThePlainSearchCostsWhatALiteralOneDoes) {
    int32_t compared = 0;
    int32_t unreachable = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomGround ground(seed * 104729);
        SearchGridMap& grid = ground.GetGrid();
        for (int32_t query = 0; query < 32; ++query) {
            const KSPoint<int32_t> start = ground.AnyPoint();
            const KSPoint<int32_t> end = query % 8 == 7 ? ground.GetBoxInside() : ground.AnyPoint();
            const KSRouteInput request = grid.MakeRequest(start, end);
            std::vector<KSPoint<int32_t>> line;
            if (MapDirectPathSearchParams::IsStraightLinePassable(request, start, end, line))
                continue;
            const auto cellOf = [](const KSPoint<int32_t>& point) {
                return KSPoint<int32_t>(point.GetX() / SearchGridMap::kCellSize,
                                        point.GetY() / SearchGridMap::kCellSize);
            };
            const int32_t expected = LiteralPlainGoalCost(grid.GetMovement(), grid.GetColumns(),
                                                          grid.GetRows(), cellOf(start), cellOf(end));
            KSRouteOutput route;
            const bool found =
                AStarSearch<MapDirectPathSearchParams>::FindRoute(grid.GetTable(), request, route);
            const int32_t goalCost =
                found ? AStarSearchHeadGet(grid.GetTable())
                            .GetCostAt(SearchCostGrid::PackCell(cellOf(end).GetX(), cellOf(end).GetY()))
                      : -1;
            EXPECT_EQ(goalCost, expected) << "grid " << seed << ", query " << query;
            ++compared;
            unreachable += expected == -1;
        }
    }
    EXPECT_GT(compared, 600);
    EXPECT_GT(unreachable, 50);
}
} // namespace
