/*
 * Checks how a route query turns a force's rate, danger and control into costs and speed factors,
 * and how a route evaluated against that query sums them up over its points. The first tests set
 * up a bare query and read its figures directly. The rest share a fixture that ties one query to a
 * small map's foot grid and build their routes from literal points. Evaluate has to run before
 * statistics and durations are read, while the point searches and section copies work on the
 * points alone.
 */
#include "data/map/MapMovementTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/RoutePoints.h"
#include "tests/fixtures/StreamBytes.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
using Points = std::vector<KSPoint<int32_t>>;

// A divisor of one keeps the rate as given, so WithRate(200) is a query with a rate of 200.
KSRouteInput WithRate(int32_t rate) {
    KSRouteInput query;
    query.SetRate(rate, kFixedOne);
    return query;
}

TEST(RouteInputTest, TheRateIsAWholeRatioAndZeroWithoutWeaponValues) {
    KSRouteInput query;
    query.SetRate(10, CKepFloat(2));
    EXPECT_EQ(query.GetRate(), 5);
    // Raw values count 4096 to the whole, so 2048 is a half and 7 / 0.5 gives 14.
    query.SetRate(7, CKepFloat::FromRaw(2048));
    EXPECT_EQ(query.GetRate(), 14);
    // 10 / 3 loses its fraction.
    query.SetRate(10, CKepFloat(3));
    EXPECT_EQ(query.GetRate(), 3);
    // A force without weapon values divides by zero.
    query.SetRate(10, CKepFloat());
    // With a zero divisor the rate reads 0, yet Compute answers one instead of zero.
    EXPECT_EQ(query.GetRate(), 0);
    EXPECT_EQ(query.Compute(), kFixedOne);
    query.SetRate(3, kFixedOne);
    EXPECT_EQ(query.Compute(), CKepFloat(3));
}

TEST(RouteInputTest, TheControlStateAddsItsShareOfTheSurcharge) {
    const uint16_t danger[] = {100};
    // Each control cell holds its own index, so the second argument of GetTerrainCost picks cell
    // and state at once.
    const uint8_t control[] = {0, 1, 2, 3, 4};
    KSRouteInput query;
    query.SetOption3(danger);
    query.SetOption4(1);
    query.SetDangerCellSize(300);
    query.SetControlSurcharge(42);
    EXPECT_EQ(query.GetTerrainCost(0, 0), 100) << "without a control grid";
    query.SetControlGrid(control);
    query.SetOption5(5);
    query.SetControlCellSize(1000);
    // States 0 and 1 add nothing to the danger of 100, state 2 adds the whole surcharge of 42,
    // state 3 a quarter with the fraction dropped (10.5 to 10) and state 4 a half (21).
    const int32_t expected[] = {100, 100, 142, 110, 121};
    for (int32_t state = 0; state < 5; ++state)
        EXPECT_EQ(query.GetTerrainCost(0, state), expected[state]) << "state " << state;
}

TEST(RouteInputTest, SpeedAndThreatFactorsFollowTheRateOverTheCost) {
    struct Case {
        int32_t rate;
        int32_t cost;
        int32_t speedPercent;
        int32_t threatRaw;
        int32_t wideRaw;
    };
    // With x as rate / cost, the expected speed is x / (x + 10) in whole percent and the threat
    // factor x / (x + 1) in 4096ths; the wide factor uses a tenth of x. For 200 / 50, x is 4: 4 /
    // 14 gives 28, 4 / 5 gives 3276 and 0.4 / 1.4 gives 1170. The speed takes x as at least 1, so
    // a zero rate still leaves 1 / 11, or 9.
    const Case cases[] = {
        {1000, 0, 100, 4096, 4096},   // no cost, no slowing
        {0, 5, 9, 1016, 372},         // no rate: the lowest limits, 0.33 and 0.1
        {1000, 1000, 9, 2048, 372},   // x = 1.0 gives a half
        {100000, 10, 99, 3724, 4056}, // the highest limits, 10.0 and 100.0
        {5000, 100, 83, 3724, 3413},  // x = 50 held at 10, wide x = 5.0
        {1000, 100, 50, 3724, 2048},  // x = 10, wide x = 1.0
        {200, 50, 28, 3276, 1170},    // x = 4, wide x = 0.4
    };
    for (const Case& c : cases) {
        const KSRouteInput query = WithRate(c.rate);
        EXPECT_EQ(query.GetSpeedPercent(c.cost), c.speedPercent) << c.rate << " / " << c.cost;
        EXPECT_EQ(query.GetThreatFactor(c.cost).GetRaw(), c.threatRaw) << c.rate << " / " << c.cost;
        EXPECT_EQ(query.GetThreatFactorWide(c.cost).GetRaw(), c.wideRaw) << c.rate << " / " << c.cost;
    }
}

TEST(RouteInputTest, AValueThreatensWhenTheRateIsLessThanFiveTimesIt) {
    // 100 / 21 is about 4.8 and counts as a threat. A value of 0 is no threat even at rate 0,
    // where a value of 1 already is.
    const KSRouteInput query = WithRate(100);
    EXPECT_FALSE(query.IsThreatened(0));
    EXPECT_FALSE(query.IsThreatened(20)) << "exactly 5.0";
    EXPECT_TRUE(query.IsThreatened(21));
    EXPECT_FALSE(WithRate(0).IsThreatened(0));
    EXPECT_TRUE(WithRate(0).IsThreatened(1));
}

// Routes on the fixture map's foot grid, where open ground moves at 50 %.
class RouteOutputTest : public ::testing::Test {
protected:
    // The query starts without danger, control or a rate; a test that needs them calls AddDanger
    // before Evaluate.
    RouteOutputTest() {
        query.SetMovementTable(foot);
        query.SetStepLength(100);
        query.SetMap(&fixture.GetMap());
    }

    KSRouteOutput RouteOf(const Points& points) {
        KSRouteOutput route;
        route.GetWayPoints().assign(points.begin(), points.end());
        return route;
    }

    // Danger over the coarse grid's 300-unit cells, 4 to a row: 30 in cell 2 and 80 in cell 3;
    // control cells of 500 units, the eastern one held by an enemy seen now.
    void AddDanger() {
        // State 2 in the eastern control cell draws the full surcharge of 20, state 1 in the
        // western one draws none.
        query.SetOption3(danger);
        query.SetOption4(4);
        query.SetDangerCellSize(300);
        query.SetControlGrid(control);
        query.SetOption5(2);
        query.SetControlCellSize(500);
        query.SetControlSurcharge(20);
        query.SetRate(200, kFixedOne);
    }

    // The order matters: foot is taken from the fixture in its initialiser, so fixture has to be
    // declared first. It is then also destroyed last, after the query that was handed its map.
    TerrainFixtureMap fixture;
    MapMovementTable* foot = fixture.GetTable().GetMovementTable(1);
    KSRouteInput query;
    // The eight cells not written out are zero, which makes three rows of four.
    const uint16_t danger[12] = {0, 0, 30, 80};
    const uint8_t control[2] = {1, 2};
};

TEST_F(RouteOutputTest, ADiagonalStepTakesLongerThanAStepAlongAnAxis) {
    KSRouteOutput route = RouteOf({{650, 50}, {750, 50}, {850, 150}});
    ASSERT_TRUE(route.Evaluate(query));
    // 100 x 100 / 50 for the first point and the step east, 100 x 140 / 50 for the diagonal.
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 200 + 200 + 280);
    // Without danger nothing slows the steps, so this equals the base time.
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerTime), 680);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kStepLength), 100);
    // Length counts steps, not distance: (3 - 1) x 100, with the diagonal as one step.
    EXPECT_EQ(route.GetLength(), 200);
    EXPECT_EQ(route.GetBaseDuration(CKepFloat(6)).GetMinutes(), 7) << "680 m at 100 m a minute";
}

TEST_F(RouteOutputTest, ARouteOverAnImpassableCellIsEmptied) {
    // The cells at 550 and 450 are both closed to foot, so Evaluate fails and leaves no partial
    // sums behind.
    KSRouteOutput route = RouteOf({{650, 50}, {550, 50}, {450, 50}});
    EXPECT_FALSE(route.Evaluate(query));
    EXPECT_TRUE(route.GetWayPoints().empty());
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 0);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerTime), 0);
    // The step length stays set, so (points - 1) x step gives (0 - 1) x 100.
    EXPECT_EQ(route.GetLength(), -100) << "an empty route is one step short";
    EXPECT_EQ(route.GetAverageStepCost(), 0);
    EXPECT_EQ(route.Measure(CKepFloat(6), 0, false, true).GetMinutes(), 0);
}

TEST_F(RouteOutputTest, DangerAndControlSlowTheStepsThatHaveACost) {
    AddDanger();
    // Time goes by the direction of a step, not its distance: the 300 units from 350 to 650 are
    // charged as one axis step of 200. The points lie in danger cells 1, 2, 2 and 3, the last
    // three of them in the eastern control cell.
    KSRouteOutput route = RouteOf({{350, 50}, {650, 50}, {750, 150}, {950, 150}});
    ASSERT_TRUE(route.Evaluate(query));
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 200 + 200 + 280 + 200);
    // The first point costs nothing. The others cost their danger plus the surcharge, 50, 50 and
    // 100, keeping 0.8 and 2/3 of the speed: 10000 / 40, 14000 / 40 and 10000 / 33.3.
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerTime), 200 + 250 + 350 + 300);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerTotal), 30 + 30 + 80);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kCostTotal), 50 + 50 + 100);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerPeak), 80);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kDangerPeakIndex), 3);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kCostPeak), 100);
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kCostPeakIndex), 3);
    // 200 / 30 is not below 5; 200 / 80 is.
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kFirstThreatValue), 80);
    // The danger alone decides: with the surcharge, point 1 would stand at 50, and 200 / 50 = 4
    // would already be a threat.
    EXPECT_EQ(route.GetStatistic(KSRouteOutput::kFirstThreatIndex), 3);
    EXPECT_EQ(route.GetFirstThreatPoint(), KSPoint<int32_t>(950, 150));
    // The cost total of 200 is shared among all four points, the free first one included.
    EXPECT_EQ(route.GetAverageStepCost(), 50);
    EXPECT_EQ(route.GetDuration(CKepFloat(6)).GetMinutes(), 11);
    EXPECT_EQ(route.GetBaseDuration(CKepFloat(6)).GetMinutes(), 9);
    EXPECT_EQ(route.GetDuration(CKepFloat::FromRaw(200)).GetMinutes(), 0) << "below a metre a minute";
}

TEST_F(RouteOutputTest, MeasureTakesTheShareOfThePointsAndAtLeastAMinute) {
    KSRouteOutput route = RouteOf({{650, 50}, {750, 50}, {850, 50}, {950, 50}});
    ASSERT_TRUE(route.Evaluate(query));
    ASSERT_EQ(route.GetStatistic(KSRouteOutput::kBaseTime), 800);
    // 1/4 of 800 at 100 m a minute.
    EXPECT_EQ(route.MeasureTo(CKepFloat(6), 0, false).GetMinutes(), 2);
    EXPECT_EQ(route.MeasureTo(CKepFloat(24), 0, false).GetMinutes(), 1) << "0 minutes count as 1";
    EXPECT_EQ(route.Measure(CKepFloat(6), 1, true, false).GetMinutes(), 6) << "3/4 from point 1 on";
    // With the third argument false the index is left aside and the whole 800 counts.
    EXPECT_EQ(route.Measure(CKepFloat(6), 3, false, false).GetMinutes(), 8);
    EXPECT_EQ(route.GetFirstThreatPoint(), kNullLocation);
}

TEST_F(RouteOutputTest, PointQueriesScanFromTheirEnd) {
    // Points 1 and 3 are the same place, which tells a search from the start apart from one from
    // the end.
    const KSRouteOutput route = RouteOf({{0, 0}, {200, 0}, {400, 0}, {200, 0}});
    EXPECT_EQ(route.NearestPointIndex(100, 100), 0) << "equal lengths: the first wins";
    EXPECT_EQ(route.NearestPointIndexFromEnd(100, 100), 3);
    EXPECT_EQ(route.NearestPointIndex(390, 10), 2);
    // Index 0 also answers a miss, so the result alone does not tell it from a hit on the first
    // point.
    EXPECT_EQ(route.NearestPointIndex(200000, 0), 0) << "nothing within 99999";
    EXPECT_EQ(route.IndexOf(200, 0), 1);
    EXPECT_EQ(route.LastIndexOf(200, 0), 3);
    // A miss lies past the end in both directions and has to be ruled out before the result is
    // used as an index.
    EXPECT_EQ(route.IndexOf(300, 0), 5) << "count + 1";
    EXPECT_EQ(route.LastIndexOf(300, 0), 5);
    EXPECT_EQ(route.FirstPointWithin(450, 0, 51), KSPoint<int32_t>(400, 0));
    EXPECT_EQ(route.FirstPointWithin(450, 0, 50), kNullLocation) << "strictly closer";
    // Measured to the points, not to the line between them: the nearest point is about 116.6 away,
    // though the line passes at 60.
    EXPECT_TRUE(route.PassesNear({100, 60}, 120));
    EXPECT_FALSE(route.PassesNear({100, 60}, 110));
    EXPECT_FALSE(KSRouteOutput().PassesNear({0, 0}, 100));
}

TEST_F(RouteOutputTest, PassableIndicesLookFromTheSecondPoint) {
    const KSRouteOutput route = RouteOf({{350, 50}, {450, 50}, {550, 50}, {650, 50}});
    // The cells at 450 and 550 are blocked. Index 1 is already closed, which leaves 0 as the last
    // passable; the search for an open cell passes over 1 and 2 and stops at 3.
    EXPECT_EQ(route.LastPassableIndex(*foot), 0);
    EXPECT_EQ(route.FirstPassableIndex(*foot), 3);
    EXPECT_TRUE(route.IsBlockedBefore({650, 50}, *foot));
    EXPECT_FALSE(route.IsBlockedBefore({350, 50}, *foot));
    const KSRouteOutput open = RouteOf({{650, 50}, {750, 50}});
    EXPECT_EQ(open.LastPassableIndex(*foot), 1);
    const KSRouteOutput blocked = RouteOf({{650, 50}, {450, 50}});
    EXPECT_EQ(blocked.FirstPassableIndex(*foot), 1) << "none: the last index";
}

TEST_F(RouteOutputTest, ASectionCopiesPointsButNoStatistics) {
    KSRouteOutput route = RouteOf({{650, 50}, {750, 50}, {850, 50}, {950, 50}});
    ASSERT_TRUE(route.Evaluate(query));
    KSRouteOutput section;
    // Both ends are included, so indices 1 to 2 give two points.
    route.CopySection(section, 1, 2);
    EXPECT_EQ(PointsOf(section), (Points{{750, 50}, {850, 50}}));
    EXPECT_EQ(section.GetStatistic(KSRouteOutput::kBaseTime), 0);
    EXPECT_EQ(section.GetStatistic(KSRouteOutput::kStepLength), 0);
    route.CopySection(section, 2, 9);
    EXPECT_EQ(PointsOf(section), (Points{{850, 50}, {950, 50}})) << "kept within the route";
    // Source and target are one object here, so the points must not be cleared before they are
    // read.
    route.CopySection(route, 3, 3);
    EXPECT_EQ(PointsOf(route), (Points{{950, 50}})) << "into itself";
    // An empty route has no index 0; the target still loses the points it held.
    KSRouteOutput().CopySection(section, 0, 0);
    EXPECT_TRUE(section.GetWayPoints().empty());
}

TEST_F(RouteOutputTest, TheStoredFormIsThePointsThenTheElevenStatistics) {
    KSRouteOutput route = RouteOf({{650, 50}, {750, 50}});
    ASSERT_TRUE(route.Evaluate(query));
    const std::string bytes = StoreToBytes(route);
    // One word for the count, two for each point and eleven statistics make 16. The times are two
    // points at 200 each, and the last word is the step length.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              kepbytes::Words({2, 650, 50, 750, 50, 400, 400, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    const KSRouteOutput loaded = LoadFromBytes<KSRouteOutput>(bytes);
    EXPECT_EQ(PointsOf(loaded), PointsOf(route));
    EXPECT_EQ(loaded.GetStatistic(KSRouteOutput::kBaseTime), 400);
    EXPECT_EQ(loaded.GetStatistic(KSRouteOutput::kStepLength), 100);
}
} // namespace
