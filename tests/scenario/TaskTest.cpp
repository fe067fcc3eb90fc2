/*
 * Exercises a single task through its setters and getters: code names, defaults, time limits, way
 * points, links to roles, events and forces, and deletion. Many tests read the change counter
 * before and after a call, since it tells which calls count as changes and how many. The copy
 * tests are the most involved: one compares getters, the other records every stored field of the
 * original and of the copy before and after CopyFrom and holds them against a table of what should
 * happen to each. Times are given in minutes from the scenario's start, and the clock is set by
 * the fixture.
 */
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {
class TaskTest : public ::testing::Test {
protected:
    ScenarioFixture fixture;
};

// Keeps the tests in minutes from the scenario's start. ScenarioFixture::kEndMinute is not such an
// offset: it is compared directly with GetMinutes.
KSDateTime At(int32_t minutesAfterStart) {
    return ScenarioFixture::AtMinute(minutesAfterStart);
}
} // namespace

TEST(TaskCodes, TaskTypesKeepTheirPlacesAndNames) {
    const char* names[] = {"Move",
                           "Dummy - was Pursue",
                           "Probe",
                           "Attack",
                           "Secure",
                           "Secure Bridge",
                           "Destroy",
                           "Assault",
                           "Cross River Assault",
                           "Bombard",
                           "On Call Support",
                           "Fire",
                           "Hold",
                           "Defend",
                           "Delay",
                           "Withdraw",
                           "Dummy - was transport",
                           "Rest",
                           "Dummy - was Refit",
                           "Reorg",
                           "Dummy - was Resupply",
                           "Dummy - was Construct Ferry",
                           "Construct Bridge",
                           "Dummy - was Construct Medium Road Bridge",
                           "Dummy - was Construct Heavy Road Bridge",
                           "Deny Bridge",
                           "Blank"};
    // Stops the test if the count changes, since the loop below would otherwise read past the end
    // of the local list.
    ASSERT_EQ(kTaskTypeCount, 27);
    for (int32_t type = 0; type < kTaskTypeCount; ++type)
        EXPECT_STREQ(kTaskTypeNames[type], names[type]) << type;
    // The name tables answer an index outside their range, on either side, with an empty string.
    // Callers depend on this, because a task keeps codes that are out of range.
    EXPECT_STREQ(kTaskTypeNames[27], "");
    EXPECT_STREQ(kTaskTypeNames[-1], "");
}

TEST(TaskCodes, SettingCodesHaveTheirNamesAndNothingOutside) {
    EXPECT_STREQ(kTaskStatusNames[kTaskAbandoned], "Abandoned");
    EXPECT_STREQ(kTaskStatusNames[4], "");
    EXPECT_STREQ(kMoveRateNames[kMoveRateMax], "Max");
    EXPECT_STREQ(kRouteTypeNames[kRouteSafest], "Safest");
    EXPECT_STREQ(kRouteTypeNames[6], "");
    EXPECT_STREQ(kRateOfFireNames[kRateOfFireRapid], "Rapid");
    EXPECT_STREQ(kRateOfFireNames[-1], "");
}

TEST(TaskCodes, PriorityShowsAsTheNearestNamedOne) {
    // The nearest step wins by distance. 7 * 4096 / 2 is 14336, which is 4096 above High (10240)
    // but 6144 below Max (20480). Likewise 1500 is 476 from Minimum and 548 from Low, while 1600
    // is 576 and 448 away.
    const std::pair<CKepFloat, const char*> cases[] = {
        {CKepFloat(5), "Max"},
        {CKepFloat(9), "Max"},
        {CKepFloat::FromRaw(7 * 4096 / 2), "High"},
        {CKepFloat(1), "Medium"},
        // Halfway between Max and High: the earlier wins.
        {CKepFloat::FromRaw(15 * 4096 / 4), "Max"},
        {CKepFloat::FromRaw(1500), "Minimum"},
        {CKepFloat::FromRaw(1600), "Low"},
        {CKepFloat(-2), "Minimum"},
    };
    for (const auto& [priority, name] : cases)
        EXPECT_STREQ(ScenTaskPriority::GetName(priority), name) << priority;
    EXPECT_EQ(ScenTaskPriority::GetValue(1).GetRaw(), 10240);
    EXPECT_EQ(ScenTaskPriority::GetValue(4).GetRaw(), 1024);
}

TEST_F(TaskTest, NewTaskHasTheDefaults) {
    const auto* task = fixture.Add<ScenTask>();
    EXPECT_EQ(task->GetStatus(), kTaskFuture);
    EXPECT_EQ(task->GetTaskType(), kTaskMove);
    EXPECT_EQ(task->GetPlanTaskType(), 15);
    EXPECT_EQ(task->GetTaskClass(), 6);
    EXPECT_EQ(task->GetChangeState(), 5);
    // The change time starts at 0, while the unset start and objective times further down are -1;
    // the two must not be taken for the same mark.
    EXPECT_EQ(task->GetChangeTime().GetMinutes(), 0);
    EXPECT_EQ(task->GetChangeRevision(), 0);
    EXPECT_EQ(task->GetFormationType(), kFormationUnspecified);
    EXPECT_EQ(task->GetPriority(), CKepFloat(1));
    EXPECT_EQ(task->GetAggression().GetRaw(), 2048);
    // One fifth of 4096 is 819.2, cut to a whole number; the aggression above is one half.
    EXPECT_EQ(task->GetCasualtyLevel().GetRaw(), 819);
    EXPECT_EQ(task->GetSupplyLevel().GetRaw(), 4096);
    EXPECT_EQ(task->GetMoveRate(), kMoveRateNormal);
    EXPECT_EQ(task->GetRouteType(), kRouteUnspecified);
    EXPECT_EQ(task->GetRateOfFire(), kRateOfFireNormal);
    EXPECT_TRUE(task->GetAutoFacing());
    EXPECT_TRUE(task->GetFullDepth());
    EXPECT_FALSE(task->FollowsSuperFormation());
    EXPECT_EQ(task->GetLocation(), kNullLocation);
    EXPECT_EQ(task->GetFirstWayPoint(), kNullLocation);
    EXPECT_EQ(task->GetFirstPoint(), kNullLocation);
    EXPECT_EQ(task->GetStartTime().GetMinutes(), -1);
    EXPECT_EQ(task->GetObjectiveTime().GetMinutes(), -1);
    // The route points back at the task that contains it, so it has to be this very task and not
    // one it was built or copied from.
    EXPECT_EQ(&task->GetRoute().GetOwner(), task);
    EXPECT_FALSE(task->IsSelected());
}

TEST_F(TaskTest, StartIsNeverBeforeTheNextMinuteAndBothStayInTheScenario) {
    auto* task = fixture.Add<ScenTask>();
    fixture.SetNow(100);
    // With the clock at 100 the earliest start is 101, so 50 is raised to it. A start beyond the
    // scenario is pulled back to the last minute instead.
    task->SetStartTime(At(50));
    EXPECT_EQ(task->GetStartTime(), At(101));
    task->SetStartTime(At(300));
    EXPECT_EQ(task->GetStartTime(), At(300));
    task->SetStartTime(KSDateTime::FromMinutes(ScenarioFixture::kEndMinute + 500));
    EXPECT_EQ(task->GetStartTime().GetMinutes(), ScenarioFixture::kEndMinute);
    // The end may lie in the past, but not before the scenario.
    task->SetEndTime(At(10));
    EXPECT_EQ(task->GetEndTime(), At(10));
    task->SetEndTime(At(-100));
    EXPECT_EQ(task->GetEndTime(), At(0));
    // An unset end is not treated as a date before the scenario: it becomes the scenario's last
    // minute, not its first.
    task->SetEndTime(KSDateTime());
    EXPECT_EQ(task->GetEndTime().GetMinutes(), ScenarioFixture::kEndMinute);
    // SetStartMinutes stores the time without the limit of SetStartTime: minute 20 stands although
    // the clock is at 100. The duration counts both the first and the last minute, so 79 - 20 + 1
    // gives 60.
    task->SetStartMinutes(At(20));
    task->SetEndMinutes(At(79));
    EXPECT_EQ(task->GetDuration().GetMinutes(), 60);
}

TEST_F(TaskTest, HHourComparesUnsetTimesAsLaterThanAll) {
    auto* task = fixture.Add<ScenTask>();
    task->SetHHour(At(10));
    // The start is still unset and so counts as later than the H-hour of 10. The next check turns
    // this round, with the H-hour unset and the start at 10.
    EXPECT_FALSE(task->IsHHourAfterStart());
    task->SetHHourMinutes(KSDateTime());
    task->SetStartMinutes(At(10));
    EXPECT_TRUE(task->IsHHourAfterStart());
    task->SetHHour(At(30));
    task->SetEndMinutes(At(40));
    // The H-hour of 30 must be more than one minute away to be ahead: at 28 it is two minutes off
    // and counts, at 29 it is one and does not.
    fixture.SetNow(28);
    EXPECT_TRUE(task->IsHHourAhead());
    EXPECT_TRUE(task->HasHHourWindow());
    fixture.SetNow(29);
    EXPECT_FALSE(task->IsHHourAhead());
    fixture.SetNow(0);
    // An end at 25 comes before the H-hour at 30, so there is no window even though the H-hour is
    // still ahead of the clock.
    task->SetEndMinutes(At(25));
    EXPECT_TRUE(task->IsHHourAhead());
    EXPECT_FALSE(task->HasHHourWindow());
}

TEST_F(TaskTest, HHourFromAnotherTaskIsHeldInThisTasksWindow) {
    auto* task = fixture.Add<ScenTask>();
    task->SetStartMinutes(At(100));
    task->SetEndMinutes(At(200));
    auto* other = fixture.Add<ScenTask>();
    other->SetStartMinutes(At(0));
    // The window runs from one minute after the start, 101, up to and including the end, 200. An
    // H-hour of 50 is raised to 101, 150 fits as it is, and 250 is lowered to 200.
    const std::pair<int32_t, int32_t> cases[] = {{50, 101}, {150, 150}, {250, 200}};
    for (const auto& [otherHHour, hHour] : cases) {
        other->SetHHour(At(otherHHour));
        task->SetHHourFrom(*other);
        EXPECT_EQ(task->GetObjectiveTime(), At(hHour)) << otherHHour;
    }
    // No H-hour after its own start, or none set at all: this task's start.
    other->SetHHour(At(0));
    // The other task starts at 0 and its H-hour is also 0, which is not after the start and so
    // does not count as set.
    task->SetHHourFrom(*other);
    EXPECT_EQ(task->GetObjectiveTime(), At(100));
    auto* unset = fixture.Add<ScenTask>();
    // Moves the H-hour away from 100 first; otherwise the check below could pass on the value left
    // by the call before.
    task->SetHHour(At(150));
    task->SetHHourFrom(*unset);
    EXPECT_EQ(task->GetObjectiveTime(), At(100));
    // A task that starts and ends in the same minute has no window for it.
    other->SetHHour(At(150));
    // Start and end are both 100 now, so the earliest place in the window, 101, would already lie
    // past the end.
    task->SetEndMinutes(At(100));
    task->SetHHourFrom(*other);
    EXPECT_EQ(task->GetObjectiveTime(), At(100));
}

TEST_F(TaskTest, ChangeTimeCountsARevision) {
    auto* task = fixture.Add<ScenTask>();
    // The counter is compared with its value at this point, since adding the task to the fixture
    // may have moved it already.
    const int32_t before = task->GetChangeCounter();
    task->SetChangeTime(At(5));
    task->SetChangeTime(At(6));
    EXPECT_EQ(task->GetChangeRevision(), 2);
    EXPECT_EQ(task->GetChangeTime(), At(6));
    EXPECT_EQ(task->GetChangeCounter(), before + 2);
}

TEST_F(TaskTest, WayPointsEndInTheLocation) {
    auto* task = fixture.Add<ScenTask>();
    task->AddPoint({1, 2});
    task->AddPoint({3, 4});
    task->AddPoint({5, 6});
    EXPECT_EQ(task->GetFirstWayPoint(), (KSPoint<int32_t>{1, 2}));
    // Way points and location share one list: the location is its last entry and the first way
    // point its first.
    EXPECT_EQ(task->GetLocation(), (KSPoint<int32_t>{5, 6}));
    // Setting the location replaces the whole list, so the earlier way points are lost and one
    // point remains.
    task->SetLocation({7, 8});
    ASSERT_EQ(task->GetPointCount(), 1);
    EXPECT_EQ(task->GetLocation(), (KSPoint<int32_t>{7, 8}));
    task->SetLocation({9, 9});
    EXPECT_EQ(task->GetPoints(), (CKepVector<KSPoint<int32_t>>{{9, 9}}));

    task->SetPoints({{10, 10}, {20, 20}, {30, 30}});
    // The list goes from 10, 20, 30 to 10, 15, 30, and removing index 0 leaves 15, 30.
    task->SetPointAt({15, 15}, 1);
    task->RemovePointAt(0);
    EXPECT_EQ(task->GetPoints(), (CKepVector<KSPoint<int32_t>>{{15, 15}, {30, 30}}));
    // Indices outside the list change nothing.
    const int32_t before = task->GetChangeCounter();
    // Index 2 is the first one past the two points that are left, so this also guards against a
    // limit that is off by one.
    task->SetPointAt({1, 1}, 2);
    task->RemovePointAt(-1);
    EXPECT_EQ(task->GetPoint(5), kNullLocation);
    EXPECT_EQ(task->GetPointCount(), 2);
    EXPECT_EQ(task->GetChangeCounter(), before);
    // The same point is already at this index. Writing it again still counts as a change, as the
    // setter does not compare, unlike SetObjectiveObject.
    task->SetPointAt({30, 30}, 1);
    EXPECT_EQ(task->GetChangeCounter(), before + 1);
}

TEST_F(TaskTest, LimitsCopyWithoutTheRouteType) {
    auto* source = fixture.Add<ScenTask>();
    source->SetAggression(CKepFloat::FromRaw(3500));
    source->SetCasualtyLevel(CKepFloat::FromRaw(1500));
    source->SetSupplyLevel(CKepFloat(2));
    source->SetMoveRate(kMoveRateMax);
    source->SetRateOfFire(kRateOfFireRapid);
    source->SetArtyDirectSupportOnly(true);
    source->SetRouteType(kRouteCovered);
    auto* task = fixture.Add<ScenTask>();
    const int32_t before = task->GetChangeCounter();
    task->CopyLimitsFrom(*source);
    // One change for each of the six limits copied. The route type was set in the source as well,
    // and a seventh change would mean that it had been copied too.
    EXPECT_EQ(task->GetChangeCounter(), before + 6);
    EXPECT_EQ(task->GetAggression().GetRaw(), 3500);
    EXPECT_EQ(task->GetCasualtyLevel().GetRaw(), 1500);
    EXPECT_EQ(task->GetSupplyLevel(), CKepFloat(2));
    EXPECT_EQ(task->GetMoveRate(), kMoveRateMax);
    EXPECT_EQ(task->GetRateOfFire(), kRateOfFireRapid);
    EXPECT_TRUE(task->GetArtyDirectSupportOnly());
    EXPECT_EQ(task->GetRouteType(), kRouteUnspecified);
}

// A working copy takes the order with a fresh history and keeps its own place in chains, plans
// and formations. The copy counts as a change, so that a save writes it.
TEST_F(TaskTest, CopyTakesTheOrderButKeepsItsOwnLinks) {
    auto* leader = fixture.AddForce(nullptr);
    auto* assigner = fixture.AddForce(nullptr);
    ScenTask* source = fixture.AddTask(kTaskAttack, leader);
    source->SetStatus(kTaskCurrent);
    source->SetMissionPlan(fixture.Add<ScenMissionPlan>());
    source->SetStartMinutes(At(10));
    source->SetEndMinutes(At(90));
    source->SetHHour(At(40));
    source->SetAssigner(assigner);
    source->SetPlanTaskType(3);
    source->SetPoints({{100, 100}, {200, 200}});
    source->SetFirstPoint({100, 100});
    source->SetObjectiveObject(fixture.Add<ScenMissionPlan>());
    source->SetFormationType(kFormationArrowhead);
    source->SetFrontage(800);
    source->SetFacing(CKepFloat(1));
    source->SetAutoFacing(false);
    source->SetPriority(CKepFloat(5));
    source->SetStartStrength(450);
    source->SetFireMissionTime(KSDuration(7));
    source->SetTaskClass(5);
    source->SetCasualtyReported(true);
    // Gives the source a next task, so that the null found in the copy later shows it was not
    // taken over.
    source->SetNextTask(fixture.Add<ScenTask>());
    source->SetGameTaskId(12);

    ScenTask* copy = fixture.AddTask(kTaskMove);
    auto* previous = fixture.Add<ScenTask>();
    copy->SetPreviousTask(previous);
    auto* role = fixture.Add<ScenFormationSubGroup>();
    copy->SetRoleInSuperFormation(role);
    FixtureEvent* event = fixture.AddEvent(ScenEvent::kTypeMove);
    copy->SetTaskEvent(event);
    copy->SetGameTaskId(3);
    // Raises the copy's revision to 1 beforehand, so that the 0 expected afterwards shows a reset
    // and not a value never touched.
    copy->SetChangeTime(At(1));
    fixture.SetNow(60);
    const int32_t before = copy->GetChangeCounter();
    copy->CopyFrom(*source);

    // The whole copy counts once, however many fields it writes, where CopyLimitsFrom counts each
    // field.
    EXPECT_EQ(copy->GetChangeCounter(), before + 1);
    EXPECT_EQ(copy->GetStatus(), kTaskCurrent);
    EXPECT_EQ(copy->GetMissionPlan(), source->GetMissionPlan());
    // The start of 10 is before the clock at 60, so the copy takes the time as it is, without the
    // limit SetStartTime would put on it.
    EXPECT_EQ(copy->GetStartTime(), At(10));
    EXPECT_EQ(copy->GetEndTime(), At(90));
    EXPECT_EQ(copy->GetObjectiveTime(), At(40));
    EXPECT_EQ(copy->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(copy->GetChangeTime(), At(60));
    EXPECT_EQ(copy->GetChangeRevision(), 0);
    EXPECT_EQ(copy->GetAssigner(), assigner);
    EXPECT_EQ(copy->GetSubjectForce(), leader);
    // The leading force is the same, but it sits in a group of the copy's own. Deleting a task can
    // take its group along, so a shared one could vanish under the other task.
    EXPECT_NE(copy->GetForceGroup(), source->GetForceGroup());
    EXPECT_EQ(copy->GetTaskType(), kTaskAttack);
    EXPECT_EQ(copy->GetPlanTaskType(), 3);
    EXPECT_EQ(copy->GetPoints(), source->GetPoints());
    EXPECT_EQ(copy->GetFirstPoint(), (KSPoint<int32_t>{100, 100}));
    EXPECT_EQ(copy->GetObjectiveObject(), source->GetObjectiveObject());
    EXPECT_EQ(copy->GetFormationType(), kFormationArrowhead);
    EXPECT_EQ(copy->GetFrontage(), 800);
    EXPECT_EQ(copy->GetFacing(), CKepFloat(1));
    EXPECT_FALSE(copy->GetAutoFacing());
    EXPECT_EQ(copy->GetPriority(), CKepFloat(5));
    EXPECT_EQ(copy->GetStartStrength(), 450);
    EXPECT_EQ(copy->GetFireMissionTime().GetMinutes(), 7);
    EXPECT_EQ(copy->GetTaskClass(), 5);
    // The source had this flag set; the copy starts its own account of casualties.
    EXPECT_FALSE(copy->GetCasualtyReported());
    // Its own links stay.
    EXPECT_EQ(copy->GetPreviousTask(), previous);
    EXPECT_EQ(copy->GetNextTask(), nullptr);
    EXPECT_EQ(copy->GetRoleInSuperFormation(), role);
    EXPECT_TRUE(copy->FollowsSuperFormation());
    EXPECT_EQ(copy->GetTaskEvent(), event);
    EXPECT_EQ(copy->GetGameTaskId(), 3);
}

namespace {

// Stores an object as a save would, one entry for each field its Serialize stores: the bytes of a
// number, or all that a stored object or list writes.
class FieldRecorder : public CKepArchive {
public:
    // Passing true puts the archive into storing mode, so Serialize writes through the overrides
    // below instead of reading.
    FieldRecorder() : CKepArchive(true) {}
    // With the current version no field is skipped for being newer than the data.
    int32_t GetVersion() const override { return CKepDatabase::kCurrentDataVersion; }
    // Outside a stored object each call is one field and opens a new entry. Inside one, the bytes
    // are added to the entry that SerializeStorable opened, so the last entry exists in both
    // cases.
    void SerializeBytes(void* data, size_t length) override {
        if (m_depth == 0)
            fields.emplace_back();
        fields.back().append(static_cast<const char*>(data), length);
    }
    void SerializeStorable(CKepStorable& storable) override {
        if (m_depth == 0)
            fields.emplace_back();
        // The base class writes the object through this same archive, so its bytes come back to
        // SerializeBytes. The raised depth keeps them in one entry, and being a counter it also
        // works for objects within objects.
        ++m_depth;
        CKepArchive::SerializeStorable(storable);
        --m_depth;
    }

    std::vector<std::string> fields;

private:
    int m_depth = 0;
};

std::vector<std::string> StoredFields(ScenTask& task) {
    FieldRecorder recorder;
    task.Serialize(recorder);
    return recorder.fields;
}

} // namespace

// Every field a task stores, in the order it stores them, and what a copy does with it. A field added
// to the stored ones fails this test until it is named here and the copy decides about it.
TEST_F(TaskTest, ACopyStoresWhatItsOriginalStoresButForItsOwnPlaceAndANewOrder) {
    // kCopied must end equal to the original, kOwn equal to what the copy held before, and
    // kRenewed to neither, so it is not compared here.
    enum class Fate { kCopied, kOwn, kRenewed };
    struct Field {
        const char* name;
        Fate fate;
    };
    // Names are paired with recorded entries by position alone. A new field needs its line at the
    // place where Serialize stores it, or the names and fates after it shift to the wrong fields.
    const Field fields[] = {
        {"status", Fate::kCopied},
        {"mission plan", Fate::kCopied},
        {"start time", Fate::kCopied},
        {"end time", Fate::kCopied},
        {"H hour", Fate::kCopied},
        {"previous task", Fate::kOwn},
        {"next task", Fate::kOwn},
        {"change level", Fate::kRenewed},
        {"change time", Fate::kRenewed},
        {"change revision", Fate::kRenewed},
        {"assigner", Fate::kCopied},
        {"force group", Fate::kOwn},
        {"type", Fate::kCopied},
        {"plan task type", Fate::kCopied},
        {"type copy", Fate::kCopied},
        {"rebuild bridge", Fate::kCopied},
        {"points", Fate::kCopied},
        {"form-up point", Fate::kCopied},
        {"second point", Fate::kCopied},
        {"third point", Fate::kCopied},
        {"objective", Fate::kCopied},
        {"route", Fate::kCopied},
        {"formation", Fate::kCopied},
        {"formation type", Fate::kCopied},
        {"role in the superior's formation", Fate::kOwn},
        {"follows the superior's formation", Fate::kOwn},
        {"frontage", Fate::kCopied},
        {"depth", Fate::kCopied},
        {"facing", Fate::kCopied},
        {"automatic facing", Fate::kCopied},
        {"full depth", Fate::kCopied},
        {"aggression", Fate::kCopied},
        {"casualty level", Fate::kCopied},
        {"supply level", Fate::kCopied},
        {"move rate", Fate::kCopied},
        {"route type", Fate::kCopied},
        {"rate of fire", Fate::kCopied},
        {"artillery in direct support only", Fate::kCopied},
        {"task event", Fate::kOwn},
        {"priority", Fate::kCopied},
        {"start strength", Fate::kCopied},
        {"fire mission active", Fate::kCopied},
        {"fire mission time", Fate::kCopied},
        {"rebuild formation", Fate::kCopied},
        {"boss plans", Fate::kOwn},
        {"orders on their way", Fate::kOwn},
        {"task class", Fate::kCopied},
        {"casualty reported", Fate::kRenewed},
    };
    // Neither can be set but by loading or by the route finder: both tasks keep their empty ones.
    const std::set<std::string> sameInBoth = {"type copy", "route"};

    // The original and the copy get different forces, so that their group entries differ and a
    // group taken over would be seen.
    ScenTask* original = fixture.AddTask(kTaskAttack, fixture.AddForce(nullptr));
    original->SetStatus(kTaskCurrent);
    original->SetMissionPlan(fixture.Add<ScenMissionPlan>());
    original->SetStartMinutes(At(10));
    original->SetEndMinutes(At(90));
    original->SetHHour(At(40));
    original->SetPreviousTask(fixture.Add<ScenTask>());
    original->SetNextTask(fixture.Add<ScenTask>());
    original->SetAssigner(fixture.AddForce(nullptr));
    original->SetPlanTaskType(3);
    original->SetRebuildBridge(true);
    original->SetPoints({{100, 100}, {200, 200}});
    original->SetFirstPoint({100, 100});
    original->SetSecondPoint({150, 150});
    original->SetThirdPoint({180, 180});
    original->SetObjectiveObject(fixture.Add<ScenMissionPlan>());
    original->SetFormation(fixture.Add<ScenForceFormation>());
    original->SetFormationType(kFormationArrowhead);
    original->SetFrontage(800);
    original->SetDepth(600);
    original->SetFacing(CKepFloat(1));
    original->SetAutoFacing(false);
    original->SetFullDepth(false);
    // 3072 differs from the defaults of all three levels, 2048, 819 and 4096, so one value serves
    // for each of them.
    original->SetAggression(CKepFloat::FromRaw(3072));
    original->SetCasualtyLevel(CKepFloat::FromRaw(3072));
    original->SetSupplyLevel(CKepFloat::FromRaw(3072));
    original->SetMoveRate(kMoveRateMax);
    original->SetRouteType(kRouteCovered);
    original->SetRateOfFire(kRateOfFireRapid);
    original->SetArtyDirectSupportOnly(true);
    original->SetTaskEvent(fixture.AddEvent(ScenEvent::kTypeMove));
    original->SetPriority(CKepFloat(5));
    original->SetStartStrength(450);
    original->SetFireMissionActive(true);
    original->SetFireMissionTime(KSDuration(7));
    original->SetRebuildFormation(true);
    original->AddBossPlan(fixture.Add<ScenMissionPlan>());
    original->AddReceiveOrdersEvent(fixture.Add<ScenReceiveOrdersEvent>());
    original->SetTaskClass(5);
    original->SetCasualtyReported(true);

    ScenTask* copy = fixture.AddTask(kTaskMove, fixture.AddForce(nullptr));
    // The copy gets links of its own where keeping them has to be told from clearing them. Its
    // next task stays null, which already differs from the original's.
    copy->SetPreviousTask(fixture.Add<ScenTask>());
    copy->SetRoleInSuperFormation(fixture.Add<ScenFormationSubGroup>());
    copy->SetTaskEvent(fixture.AddEvent(ScenEvent::kTypeMove));
    copy->AddBossPlan(fixture.Add<ScenMissionPlan>());
    copy->AddReceiveOrdersEvent(fixture.Add<ScenReceiveOrdersEvent>());
    fixture.SetNow(60);

    const std::vector<std::string> originals = StoredFields(*original);
    // Has to be recorded before CopyFrom, as it is the only record of what the copy's own links
    // were.
    const std::vector<std::string> before = StoredFields(*copy);
    copy->CopyFrom(*original);
    const std::vector<std::string> after = StoredFields(*copy);
    // Stops here on a mismatch, because the loop takes its length from the recorded fields and
    // would read past the end of the table.
    ASSERT_EQ(originals.size(), std::size(fields)) << "a stored field is not named here";
    ASSERT_EQ(after.size(), originals.size());
    for (std::size_t index = 0; index < originals.size(); ++index) {
        const Field& field = fields[index];
        SCOPED_TRACE(field.name);
        // The fixture sets each field apart in the two tasks, so that a copy shows.
        if (field.fate != Fate::kRenewed && !sameInBoth.contains(field.name)) {
            EXPECT_NE(before[index], originals[index]);
        }
        // Renewed fields pass without a check in this test; CopyTakesTheOrderButKeepsItsOwnLinks
        // looks at their values.
        if (field.fate == Fate::kCopied) {
            EXPECT_EQ(after[index], originals[index]);
        } else if (field.fate == Fate::kOwn) {
            EXPECT_EQ(after[index], before[index]);
        }
    }
}

TEST_F(TaskTest, SettingsWithSideEffects) {
    auto* task = fixture.Add<ScenTask>();
    task->SetCasualtyReported(true);
    int32_t counter = task->GetChangeCounter();
    task->SetStartStrength(300);
    // A new start strength also clears the casualty report, and both together count as one change.
    EXPECT_FALSE(task->GetCasualtyReported());
    EXPECT_EQ(task->GetChangeCounter(), ++counter);
    task->SetGameTaskId(9);
    // The game task ID is not among the stored fields, so setting it gives a save nothing new to
    // write and is not counted.
    EXPECT_EQ(task->GetChangeCounter(), counter);

    auto* bridge = fixture.Add<ScenMissionPlan>();
    task->SetObjectiveObject(bridge);
    EXPECT_EQ(task->GetChangeCounter(), ++counter);
    task->SetObjectiveObject(bridge);
    // Setting the same objective again is recognised and leaves the counter alone.
    EXPECT_EQ(task->GetChangeCounter(), counter);

    auto* plan = fixture.Add<ScenMissionPlan>();
    task->AddBossPlan(plan);
    // The list accepts the same plan twice and a removal takes out one entry only, so one is left
    // after the two calls that follow.
    task->AddBossPlan(plan);
    task->RemoveBossPlan(plan);
    task->RemoveBossPlan(fixture.Add<ScenMissionPlan>());
    EXPECT_EQ(task->GetBossPlans().size(), 1u);
    auto* orders = fixture.Add<ScenReceiveOrdersEvent>();
    task->AddReceiveOrdersEvent(orders);
    task->RemoveReceiveOrdersEvent(orders);
    EXPECT_TRUE(task->GetReceiveOrdersEvents().empty());
    // Two additions and two removals of plans and one of each for orders make six. The removal of
    // a plan that was never in the list is counted too.
    EXPECT_EQ(task->GetChangeCounter(), counter + 6);

    // Out-of-range codes are stored as given.
    task->SetTaskType(40);
    task->SetMoveRate(-3);
    EXPECT_EQ(task->GetTaskType(), 40);
    EXPECT_STREQ(kTaskTypeNames[task->GetTaskType()], "");
    EXPECT_EQ(task->GetMoveRate(), -3);
}

TEST_F(TaskTest, ARoleMakesTheTaskFollowItsLeader) {
    auto* task = fixture.Add<ScenTask>();
    task->SetRoleInSuperFormation(nullptr);
    EXPECT_FALSE(task->FollowsSuperFormation());
    auto* role = fixture.Add<ScenFormationSubGroup>();
    task->SetRoleInSuperFormation(role);
    EXPECT_TRUE(task->FollowsSuperFormation());
    // Clearing a role that is in memory keeps the task following.
    task->SetRoleInSuperFormation(nullptr);
    EXPECT_TRUE(task->FollowsSuperFormation());
    EXPECT_EQ(task->GetRoleInSuperFormation(), nullptr);
    // The flag depends on the role before the call as well as the new one: null to role and role
    // to null both give true, and only null to null gives false.
    task->SetRoleInSuperFormation(nullptr);
    EXPECT_FALSE(task->FollowsSuperFormation());
}

TEST_F(TaskTest, TheEventOfAForcesCurrentTaskIsTheForcesCurrentEvent) {
    auto* force = fixture.AddForce(nullptr);
    ScenTask* current = fixture.AddTask(kTaskHold, force);
    ScenTask* later = fixture.AddTask(kTaskMove, force);
    force->SetCurrentTask(current);
    FixtureEvent* event = fixture.AddEvent(ScenEvent::kTypeDefend);
    // This task is not the force's current one, so its event stays with the task and the force
    // still has none.
    later->SetTaskEvent(fixture.AddEvent(ScenEvent::kTypeMove));
    EXPECT_EQ(force->GetCurrentEvent(), nullptr);
    current->SetTaskEvent(event);
    EXPECT_EQ(force->GetCurrentEvent(), event);
    EXPECT_EQ(force->GetActivity(), 2);
}

TEST_F(TaskTest, ForwardingQueriesReachTheGroupAndItsSubject) {
    auto* force = fixture.AddForce(nullptr);
    auto* side = fixture.Add<ScenSide>();
    force->SetSide(side);
    ScenTask* task = fixture.AddTask(kTaskDefend, force);
    EXPECT_EQ(task->GetSubjectForce(), force);
    EXPECT_EQ(task->GetSide(), side);
    EXPECT_NE(task->GetForceGroupValues(false), nullptr);
    // Queries go from the task to its group and on to the group's subject. Without a subject the
    // side is lost as well, and both answers are null rather than a failure.
    task->SetAssignedForce(nullptr);
    EXPECT_EQ(task->GetSubjectForce(), nullptr);
    EXPECT_EQ(task->GetSide(), nullptr);
    // A task added this way has no force group, unlike one from AddTask. The assignment below has
    // nowhere to go and is dropped without an error.
    auto* groupless = fixture.Add<ScenTask>();
    groupless->SetAssignedForce(force);
    EXPECT_EQ(groupless->GetSubjectForce(), nullptr);
    EXPECT_EQ(groupless->GetForceGroupValues(true), nullptr);

    EXPECT_FALSE(task->IsChained());
    task->SetNextTask(groupless);
    // A link in one direction is enough to count as chained; the previous task is still null.
    EXPECT_TRUE(task->IsChained());
    // With no victory condition to be found, the objective counts as not reached.
    EXPECT_EQ(task->FindVictoryCondition(), nullptr);
    EXPECT_FALSE(task->IsObjectiveReached());
}

TEST_F(TaskTest, AttackAndDelayTypes) {
    auto* task = fixture.Add<ScenTask>();
    for (int32_t type = 0; type < kTaskTypeCount; ++type) {
        task->SetTaskType(type);
        // In the order of the name table these are Probe, Attack, Assault, Cross River Assault and
        // Bombard. Secure and Destroy, types 4 to 6, lie between them but are not attacks.
        const bool attack = type == 2 || type == 3 || type == 7 || type == 8 || type == 9;
        EXPECT_EQ(task->IsAttackType(), attack) << type;
        EXPECT_EQ(task->IsDelayTask(), type == kTaskDelay) << type;
    }
}

TEST_F(TaskTest, DeletionIsHeardAndLeavesTheDatabase) {
    auto* task = fixture.Add<ScenTask>();
    // Read before the deletion, because the lookup at the end goes by ID and the task pointer is
    // not used again after Delete.
    const int32_t id = task->GetObjectID();
    // The log has to be listening before the deletion, or it would miss the notice.
    NotificationLog log(*task);
    task->Delete();
    // Using at() makes an empty log fail the test with an exception instead of reading an entry
    // that is not there. The notice carries its code and no data.
    EXPECT_EQ(log.received.at(0), (std::pair<int32_t, void*>{ScenTask::kTaskDeleted, nullptr}));
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenTask::kClassID, id), nullptr);
}
