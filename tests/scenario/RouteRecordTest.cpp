/*
 * Exercises how a ScenRoute is stored, mended, measured and compared. Store and Load push a route
 * through in-memory archives, and RouteBytes builds a record by hand, so a test can load exact or
 * damaged progress and then question the route that the fixture's moving task owns. Paths come
 * from such records, from the fixture's MakePath or from MeasuredRoad, which has Evaluate fill in
 * the statistics. Stored statistics are the dummy value 7, so tests that need real times set a
 * measured path or have the route measure it. The fixed-point raw values here count 4096 to the
 * unit.
 */
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "persistence/CKepException.h"
#include "persistence/CKepStreamArchive.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RouteFixture.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Serialize works in both directions and the kind of archive decides which, so the route is taken
// by non-const reference although storing is not meant to alter it.
std::string Store(ScenRoute& route) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    route.Serialize(archive);
    return stream.str();
}

// Loads into a route that may already hold a path. Several tests rely on this to replace the
// progress between checks, or to see what a failed load leaves behind.
void Load(ScenRoute& route, const std::string& bytes) {
    std::istringstream stream(bytes, std::ios::binary);
    CKepStreamReadArchive archive(stream);
    route.Serialize(archive);
}

// A stored route written word by word.
class RouteBytes {
public:
    // Appends the value's bytes in the machine's own order, and returns the builder so that a
    // record can be written as one chain in stored order. Nothing checks that order: the caller
    // must write path, leaders and progress in turn.
    RouteBytes& Word(int32_t value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    RouteBytes& Short(int16_t value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // The points and eleven statistics, all 7.
    RouteBytes& Path(const std::vector<KSPoint<int32_t>>& points) {
        // The point count comes first, then x and y for each point. The statistics have no count
        // of their own, so their number must match KSRouteOutput::kStatisticCount or the fields
        // behind them shift.
        Word(static_cast<int32_t>(points.size()));
        for (const KSPoint<int32_t>& point : points)
            Word(point.GetX()).Word(point.GetY());
        for (int32_t statistic = 0; statistic < KSRouteOutput::kStatisticCount; ++statistic)
            Word(7);
        return *this;
    }
    RouteBytes& Leaders(const std::vector<int16_t>& indices) {
        // The count is a full word but each index takes two bytes, so five leaders fill 4 + 10 =
        // 14 bytes.
        Word(static_cast<int32_t>(indices.size()));
        for (const int16_t index : indices)
            Short(index);
        return *this;
    }
    // The leader index, the progress, the pending step's end, heading and speed.
    RouteBytes& Progress(int32_t leaderIndex, int32_t current, int32_t next) {
        // Seven words, 28 bytes. The heading and speed are raw fixed-point values: 8192 / 4096
        // reads back as speed 2.
        return Word(leaderIndex).Word(current).Word(next).Word(250).Word(350).Word(1234).Word(8192);
    }
    // The reference points into the builder. With a temporary RouteBytes it must be copied or used
    // up within the same expression, as the tests here do.
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Copies the bytes out instead of casting the pointer, so the offset needs no alignment. The
// caller must leave four bytes behind the offset.
int32_t WordAt(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Five points, so the indices of points run from 0 to 4. The last step jumps 300 units where the
// others cover 100, yet distances along the path are counted in steps, not taken from the
// coordinates.
const std::vector<KSPoint<int32_t>> kRoadPoints{{50, 350}, {150, 350}, {250, 350}, {350, 350}, {650, 350}};

class RouteRecordTest : public ::testing::Test {
protected:
    // The figure 3 is the template's Normal speed in km/h, on which the duration test rests. The
    // force starts on the road's first point.
    RouteRecordTest() {
        estab = fixture.AddTemplate(kMovementFoot, CKepFloat(6), CKepFloat(3));
        task = fixture.AddMovingForce(estab, {50, 350}, {{850, 350}}, kTaskMove);
    }

    // Hands out the task's own route, so what a test loads or sets here is also what the task
    // sees.
    ScenRoute& Route() const { return task->GetRoute(); }

    // The road from the west edge to the bridge, measured: foot soldiers cross each road cell at
    // full speed, 100 time units a cell.
    KSRouteOutput MeasuredRoad() {
        KSRouteOutput path;
        // Takes the first three road points, which makes a base time of 3 x 100 = 300 units.
        // Evaluate needs the movement table and the step length in the request before it can
        // measure.
        path.GetWayPoints().assign(kRoadPoints.begin(), kRoadPoints.begin() + 3);
        KSRouteInput request;
        request.SetMovementTable(fixture.scenario.GetRoot().GetMovementTable(kMovementFoot));
        request.SetStepLength(100);
        EXPECT_TRUE(path.Evaluate(request));
        return path;
    }

    RouteFixture fixture;
    EstabForce* estab = nullptr;
    ScenTask* task = nullptr;
};
} // namespace

TEST_F(RouteRecordTest, ANewRouteIsStoredEmptyWithoutLeaderAndWithoutPendingStep) {
    const std::string bytes = Store(Route());
    // No points and eleven zero statistics, no leader indices, then the fields of progress.
    ASSERT_EQ(bytes.size(), 4u + 44u + 4u + 28u);
    // The point count sits at offset 0. The statistics fill bytes 4 to 47, which puts the leader
    // count at 48 and the progress at 52.
    EXPECT_EQ(WordAt(bytes, 0), 0);
    EXPECT_EQ(WordAt(bytes, 48), 0);
    // In stored order: no leader index (-1), current and next point 0, a pending step end of (-1,
    // -1), then zero heading and speed.
    const std::vector<int32_t> progress{-1, 0, 0, -1, -1, 0, 0};
    for (size_t word = 0; word < progress.size(); ++word)
        EXPECT_EQ(WordAt(bytes, 52 + 4 * word), progress[word]) << word;
}

TEST_F(RouteRecordTest, AStoredRouteReadsBackWhole) {
    // Five leader indices for five points. The counts must agree, because a list of another length
    // is dropped on load.
    const std::string bytes = RouteBytes().Path(kRoadPoints).Leaders({3, 4, 4, 5, 6}).Progress(2, 1, 3).Get();
    Load(Route(), bytes);
    EXPECT_EQ(Route().GetPoints(), CKepVector<KSPoint<int32_t>>(kRoadPoints.begin(), kRoadPoints.end()));
    EXPECT_EQ(Route().GetPath(true).GetStatistic(KSRouteOutput::kStepLength), 7);
    EXPECT_EQ(Route().GetLeaderIndices(), (CKepVector<int16_t>{3, 4, 4, 5, 6}));
    EXPECT_EQ(Route().GetLeaderIndex(), 2);
    EXPECT_EQ(Route().GetCurrentIndex(), 1);
    EXPECT_EQ(Route().GetNextIndex(), 3);
    EXPECT_EQ(Route().GetPendingStepEnd(), (KSPoint<int32_t>{250, 350}));
    EXPECT_EQ(Route().GetNextHeading(), CKepFloat::FromRaw(1234));
    EXPECT_EQ(Route().GetNextSpeed(), CKepFloat(2));
    // Storing the loaded route again must give the same bytes, which also covers the fields that
    // have no check of their own above.
    EXPECT_EQ(Store(Route()), bytes);

    // Another task takes the route over with its progress.
    ScenTask* other = fixture.scenario.AddTask(kTaskMove);
    // Assignment carries over path, leaders and progress but not the owner: the copy still belongs
    // to the task it lives in.
    other->GetRoute() = Route();
    EXPECT_EQ(Store(other->GetRoute()), bytes);
    EXPECT_EQ(&other->GetRoute().GetOwner(), other);
}

// Damaged progress is mended as the record is read, and the trace says so.
TEST_F(RouteRecordTest, ProgressOffThePathIsRepairedOnLoad) {
    struct Case {
        int32_t current;
        int32_t next;
        std::vector<int16_t> leaders;
        int32_t expectedCurrent;
        int32_t expectedNext;
        size_t expectedLeaders;
    };
    // Both indices are held between 0 and the point count, and next may not lie before current. In
    // the first case current 7 becomes 5, and next 2 is then raised to 5. In the third, next 1 is
    // raised to 2 and the three leaders are dropped because the path has five points.
    const Case cases[] = {
        {7, 2, {1, 2, 3, 4, 5}, 5, 5, 5},
        {-3, -1, {}, 0, 0, 0},
        {2, 1, {1, 2, 3}, 2, 2, 0},
        {1, 9, {0, 0, 0, 0, 0}, 1, 5, 5},
    };
    for (const Case& each : cases) {
        // A fresh capture for each case, so that a repair traced for an earlier case cannot
        // satisfy this one.
        TraceCapture trace;
        Load(Route(),
             RouteBytes().Path(kRoadPoints).Leaders(each.leaders).Progress(0, each.current, each.next).Get());
        EXPECT_EQ(Route().GetCurrentIndex(), each.expectedCurrent) << each.current;
        EXPECT_EQ(Route().GetNextIndex(), each.expectedNext) << each.current;
        EXPECT_EQ(Route().GetLeaderIndices().size(), each.expectedLeaders) << each.current;
        EXPECT_TRUE(trace.Contains("repaired")) << each.current;
    }
    TraceCapture trace;
    // Index 5 is one past the last point and is valid progress, and an empty leader list fits a
    // path of any length. Nothing is mended, so nothing may be traced.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 5, 5).Get());
    EXPECT_TRUE(trace.lines.empty());
}

// A count that runs past the record is the database's bad-data error, and the route keeps what it
// had.
TEST_F(RouteRecordTest, ACountPastTheRecordFailsTheLoadAndKeepsTheRoute) {
    // The route gets a path and progress first, so that a load which emptied it before failing
    // would show.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 1, 2).Get());
    const std::string before = Store(Route());
    // The point and the statistics in front of the bad count are sound. A load that stored them
    // into the route while still reading would leave the path (1, 1) behind.
    const std::string tooManyLeaders = RouteBytes().Path({{1, 1}}).Word(1000).Short(1).Get();
    // Claims 5000 points but holds the two words of one.
    const std::string tooManyPoints = RouteBytes().Word(5000).Word(1).Word(1).Get();
    for (const std::string& damaged : {tooManyLeaders, tooManyPoints}) {
        try {
            Load(Route(), damaged);
            // Records the failure without leaving the loop, so the comparison below still runs for
            // this record.
            ADD_FAILURE() << "loaded";
        } catch (const CKepBadDataException& error) {
            EXPECT_NE(std::string(error.what()).find("Database is corrupt"), std::string::npos);
        }
        EXPECT_EQ(Store(Route()), before);
    }
}

TEST_F(RouteRecordTest, SettingAPathStartsItAfreshAndTimesIt) {
    fixture.scenario.SetNow(30);
    // Fills leaders, leader index, progress and pending step with values other than the defaults,
    // so that each check below shows a field being cleared.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({0, 0, 0, 0, 0}).Progress(3, 2, 3).Get());
    const int32_t changes = task->GetChangeCounter();
    Route().SetPath(MeasuredRoad());
    EXPECT_EQ(Route().GetPoints().size(), 3u);
    EXPECT_TRUE(Route().GetLeaderIndices().empty());
    EXPECT_EQ(Route().GetLeaderIndex(), ScenRoute::kNoLeaderIndex);
    EXPECT_EQ(Route().GetCurrentIndex(), 0);
    EXPECT_EQ(Route().GetPendingStepEnd(), kNullLocation);
    EXPECT_EQ(Route().GetComputedTime(), ScenarioFixture::AtMinute(30));
    // Replacing the path counts as one change of the task, however many fields it resets.
    EXPECT_EQ(task->GetChangeCounter(), changes + 1);

    Route().Reset();
    EXPECT_FALSE(Route().HasPath());
    // Reset drops the path but leaves the time at which it was last computed.
    EXPECT_EQ(Route().GetComputedTime(), ScenarioFixture::AtMinute(30));
}

// The statistics are measured again once they are more than five minutes old.
TEST_F(RouteRecordTest, StatisticsAreRefreshedAfterFiveMinutes) {
    // MakePath leaves the base time at 0, so a value other than 0 later on proves that a
    // measurement took place.
    Route().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}}));
    fixture.scenario.SetNow(5);
    // At exactly five minutes the statistics still pass as fresh, even though the call does not
    // accept old ones.
    EXPECT_EQ(Route().GetPath(false).GetStatistic(KSRouteOutput::kBaseTime), 0);
    fixture.scenario.SetNow(6);
    // With true the call takes the statistics as they are, so even at six minutes nothing is
    // measured.
    EXPECT_EQ(Route().GetPath(true).GetStatistic(KSRouteOutput::kBaseTime), 0);
    KSRouteOutput copy;
    Route().CopyPath(copy, false);
    // With false and an age of six minutes the path is measured before it is copied: three cells
    // of 100 units. The computed time moves to minute 6 with it.
    EXPECT_EQ(copy.GetStatistic(KSRouteOutput::kBaseTime), 300);
    EXPECT_EQ(Route().GetComputedTime(), ScenarioFixture::AtMinute(6));
    EXPECT_EQ(Route().GetPoints().size(), 3u);
}

TEST_F(RouteRecordTest, ThePathBeyondADistanceStartsThatManyStepsAhead) {
    // Progress stands at point 1, so distances are counted from there and not from the start of
    // the path.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 1, 1).Get());
    KSRouteOutput beyond;
    // 118 metres a step: 240 metres are two steps from point 1.
    Route().GetPathBeyond(beyond, 240);
    // 240 / 118 gives two whole steps, and 1 + 2 = 3 is the index of the first point returned.
    EXPECT_EQ(beyond.GetWayPoints(), (CKepVector<KSPoint<int32_t>>{{350, 350}, {650, 350}}));
    // The bridgehead cell lets foot soldiers through at 40 per cent.
    EXPECT_EQ(beyond.GetStatistic(KSRouteOutput::kBaseTime), 100 * 100 / 40 + 100);
    // Reaching past the end leaves the last point alone, which makes no path.
    Route().GetPathBeyond(beyond, 5000);
    EXPECT_EQ(beyond.GetPointCount(), 0);
    // At 240 the points 3 and 4 are left, which is a path. At 360 three steps lead to point 4, and
    // one point is not enough.
    EXPECT_TRUE(Route().HasPointsBeyond(240));
    EXPECT_FALSE(Route().HasPointsBeyond(360));
}

TEST_F(RouteRecordTest, RemainingPointsStartAtTheForce) {
    const KSPoint<int32_t> force = task->GetSubjectForce()->GetLocation();
    // Starts with a stray point to show that the call empties the list it is given.
    CKepVector<KSPoint<int32_t>> remaining{{1, 1}};
    // At index 4 the last point is the current one, and no points remain.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 4, 4).Get());
    Route().GetRemainingPoints(remaining);
    EXPECT_TRUE(remaining.empty());
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 3, 3).Get());
    Route().GetRemainingPoints(remaining);
    EXPECT_EQ(remaining, (CKepVector<KSPoint<int32_t>>{force, {350, 350}, {650, 350}}));
    // Counts two steps, one for each path point still ahead. The wider gap between the last two
    // points adds nothing.
    EXPECT_EQ(Route().GetRemainingLength(), 2 * 118);
}

TEST_F(RouteRecordTest, TheTaskCopiesItsWholePathWhateverTheProgress) {
    CKepVector<KSPoint<int32_t>> points{{1, 1}};
    // Without a path the task still clears the caller's list.
    task->RouteFind(points);
    EXPECT_TRUE(points.empty());
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 3, 3).Get());
    task->RouteFind(points);
    EXPECT_EQ(points, CKepVector<KSPoint<int32_t>>(kRoadPoints.begin(), kRoadPoints.end()));
}

// Each point of the other path after its first that lies on this path's next points counts as
// shared.
TEST_F(RouteRecordTest, APathDivergesByTheShareOfPointsItDoesNotShare) {
    // With progress at point 1 the points from (150, 350) onwards are the ones compared.
    Load(Route(), RouteBytes().Path(kRoadPoints).Leaders({}).Progress(0, 1, 1).Get());
    const KSRouteOutput same = RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}});
    // The distance 3 x 118 covers the three points after the first, of which (150, 350) is shared.
    // The fifth point lies on the road too but is out of reach; counting it would bring the share
    // down to a half.
    const KSRouteOutput half =
        RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 250}, {350, 250}, {250, 350}});
    const CKepFloat quarter = CKepFloat::FromRaw(1024);
    EXPECT_FALSE(Route().DivergesFrom(same, 3 * 118, kFixedEpsilon));
    // A share equal to the limit counts as diverging, so a limit of zero is met even by a path
    // that shares every point.
    EXPECT_TRUE(Route().DivergesFrom(same, 3 * 118, CKepFloat()));
    // Of three points, one is shared: two thirds diverge.
    EXPECT_TRUE(Route().DivergesFrom(half, 3 * 118, CKepFloat::FromRaw(2731)));
    // Two thirds are about 2730.7 raw units. The limit 2731 is still reached and 2732 is not.
    EXPECT_FALSE(Route().DivergesFrom(half, 3 * 118, CKepFloat::FromRaw(2732)));
    // 100 metres are less than one step of 118, so there is no point to compare.
    EXPECT_FALSE(Route().DivergesFrom(half, 100, quarter));
    EXPECT_FALSE(Route().DivergesFrom(KSRouteOutput(), 3 * 118, quarter));
    Route().Reset();
    // A route without a path diverges from one that has points, while an empty other path does not
    // count as diverging.
    EXPECT_TRUE(Route().DivergesFrom(same, 3 * 118, quarter));
}

TEST_F(RouteRecordTest, TravelTimesFollowTheMeasuredLength) {
    Route().SetPath(MeasuredRoad());
    // 300 time units at 3 km/h, 50 metres a minute; at 0.05 km/h no metre is covered in a minute.
    EXPECT_EQ(Route().GetTravelTime(CKepFloat(3)).GetMinutes(), 6);
    // Raw 204 is about 0.05 km/h, or 0.8 metres a minute, which is zero in whole metres. The
    // answer is then a zero duration instead of a division by zero.
    EXPECT_EQ(Route().GetTravelTime(CKepFloat::FromRaw(204)).GetMinutes(), 0);
    // At the template's Normal speed (3 km/h): 6 minutes to the last point, 1 to the first.
    EXPECT_EQ(Route().GetDurationTo(2).GetMinutes(), 5);
    EXPECT_EQ(Route().GetDurationTo(0).GetMinutes(), 0);
    // Copies the template's figures and changes the speeds alone. Both drop to raw 200, again less
    // than a metre a minute, so the duration falls to zero.
    estab->SetFigures([&] {
        EstabForce::Figures figures = estab->GetFigures();
        figures.speeds = {CKepFloat::FromRaw(200), CKepFloat::FromRaw(200)};
        return figures;
    }());
    EXPECT_EQ(Route().GetDurationTo(2).GetMinutes(), 0);
    Route().Reset();
    EXPECT_EQ(Route().GetDurationTo(2).GetMinutes(), 0);
}

TEST_F(RouteRecordTest, HeadingsAreBearingsAlongThePath) {
    Route().SetPath(RouteFixture::MakePath({{100, 100}, {100, 0}, {0, 0}, {0, 0}}));
    // The heading at a point is the bearing of the step that leads to it. Point 0 has no such step
    // and gives zero.
    EXPECT_EQ(Route().GetHeadingAt(0), CKepFloat());
    // The step from (100, 100) to (100, 0) runs north, since y grows southwards, and north is
    // heading zero.
    EXPECT_EQ(Route().GetHeadingAt(1), CKepFloat());
    // West is +pi/2, as the arctangent table gives it.
    EXPECT_EQ(Route().GetHeadingAt(2), CKepFloat::FromRaw(6433));
    // Indices outside the path, beyond the end or negative, give zero instead of reading past the
    // points.
    EXPECT_EQ(Route().GetHeadingAt(4), CKepFloat());
    EXPECT_EQ(Route().GetHeadingAt(-1), CKepFloat());
}
