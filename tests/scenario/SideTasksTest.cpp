/*
 * These tests cover a side's task list and its three selections, of attack, marked and delay
 * tasks, and the questions of distance the side answers from its tasks and forces. Tasks file
 * themselves: a change of type, of plan role or a copy takes a task out of the selections and
 * enters it again with the side of its group's head force. The plain task list is filled only by
 * explicit calls, and a listener records what the side tells about it. Limits of distance are
 * fixed by pairs of calls one unit apart, which show that a distance equal to the limit is not
 * near.
 */
#include "data/map/Map.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/KSObserver.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Point = KSPoint<int32_t>;

// What the side told of its task list: the code with the side and task of the notice.
struct TaskNoticeLog : KSObserver {
    struct Entry {
        int32_t code;
        ScenSide* side;
        ScenTask* task;
    };

    // Listens from construction on, so the log has to be made before the changes it should record.
    explicit TaskNoticeLog(KSSubject& subject) { subject.Attach(this); }

    void ReceiveNotification(int32_t code, void* data) override {
        // The code is checked before the data is touched, because only these two notices are read
        // as a side and task pair here.
        if (code != ScenSide::kTaskAdded && code != ScenSide::kTaskRemoved)
            return;
        const auto* notice = static_cast<const ScenSide::TaskNotice*>(data);
        // Copies the plain pointers out, so the entries do not depend on the notice after the call
        // returns.
        entries.push_back({code, notice->first.Get(), notice->second.Get()});
    }

    std::vector<Entry> entries;
};

class SideTasksTest : public testing::Test {
protected:
    // A task of the type at the point for a new force of the side.
    ScenTask* AddSideTask(ScenSide& side, int32_t type, const Point& location, int32_t frontage = 0) {
        // The task starts as a move, which belongs to no selection, and gets its real type last.
        // The filing therefore happens in SetTaskType, when the force, place and frontage are
        // already set.
        ScenTask* task = fixture.AddTask(kTaskMove, fixture.AddSideForce(side, location));
        task->SetLocation(location);
        task->SetFrontage(frontage);
        task->SetTaskType(type);
        return task;
    }

    // Keeps order and duplicates, both of which the tests compare.
    static std::vector<const ScenTask*> Listed(const CKepVector<CKepIDPtr<ScenTask>>& list) {
        std::vector<const ScenTask*> tasks;
        for (const CKepIDPtr<ScenTask>& entry : list)
            tasks.push_back(entry.Get());
        return tasks;
    }

    using Tasks = std::vector<const ScenTask*>;
    // Must come before the two references, which are initialised from it.
    SidesFixture fixture;
    ScenSide& axis = fixture.Axis();
    ScenSide& coalition = fixture.Coalition();
};
} // namespace

TEST_F(SideTasksTest, TheTaskListTellsItsObserversOfEveryChange) {
    TaskNoticeLog log(axis);
    ScenTask* first = fixture.AddTask(kTaskHold);
    ScenTask* second = fixture.AddTask(kTaskMove);
    axis.AddTask(first);
    axis.AddTask(second);
    // The list accepts the same task twice. The removal that follows takes only the earlier entry,
    // which leaves the second task in front of the first.
    axis.AddTask(first);
    axis.RemoveTask(first);
    EXPECT_EQ(Listed(axis.GetTasks()), (Tasks{second, first}));

    const int32_t changes = axis.GetChangeCounter();
    ScenTask* stranger = fixture.AddTask(kTaskMove);
    // Removing a task that is not listed leaves the list alone, but still counts as an edit and
    // still tells the observers.
    axis.RemoveTask(stranger);
    EXPECT_EQ(Listed(axis.GetTasks()), (Tasks{second, first}));
    EXPECT_EQ(axis.GetChangeCounter(), changes + 1);

    ASSERT_EQ(log.entries.size(), 5u);
    // Written as numbers, while the log filters by name, so a change to the value of either
    // constant shows up here.
    const int32_t codes[] = {78000, 78000, 78000, 78001, 78001};
    const ScenTask* tasks[] = {first, second, first, first, stranger};
    for (size_t index = 0; index < log.entries.size(); ++index) {
        EXPECT_EQ(log.entries[index].code, codes[index]);
        EXPECT_EQ(log.entries[index].side, &axis);
        EXPECT_EQ(log.entries[index].task, tasks[index]);
    }
}

TEST_F(SideTasksTest, RemovingFromASelectionTakesTheFirstEntryOnly) {
    ScenTask* task = fixture.AddTask(kTaskAttack);
    ScenTask* other = fixture.AddTask(kTaskAttack);
    axis.AddAttackTask(task);
    axis.AddAttackTask(other);
    axis.AddAttackTask(task);
    axis.RemoveAttackTask(task);
    EXPECT_EQ(Listed(axis.GetAttackTasks()), (Tasks{other, task}));
    const int32_t changes = axis.GetChangeCounter();
    // The task is in neither of these selections, yet each removal counts as an edit.
    axis.RemoveDelayTask(task);
    axis.RemoveMarkedTask(task);
    EXPECT_EQ(axis.GetChangeCounter(), changes + 2);
}

TEST_F(SideTasksTest, AttackTypesAndDelayAreFiledWithTheSideOfTheTasksForce) {
    // Each of the five types must add its task at the end of the attack list; the tasks stay there
    // for the counts below.
    for (int32_t type : {kTaskProbe, kTaskAttack, kTaskAssault, kTaskCrossRiverAssault, kTaskBombard}) {
        SCOPED_TRACE(type);
        ScenTask* task = AddSideTask(axis, type, {500, 500});
        EXPECT_EQ(Listed(axis.GetAttackTasks()).back(), task);
    }
    ScenTask* task = AddSideTask(axis, kTaskAttack, {500, 500});
    // Another side's entry goes too: the task leaves the lists of every side.
    coalition.AddAttackTask(task);
    // Taking the task out of one selection and entering it in another must add nothing to the
    // task's own count beyond the one change of type.
    const int32_t changes = task->GetChangeCounter();
    task->SetTaskType(kTaskDelay);
    EXPECT_EQ(task->GetChangeCounter(), changes + 1);
    EXPECT_EQ(Listed(axis.GetDelayTasks()), Tasks{task});
    // The five tasks of the loop remain; the sixth has gone over to the delay list.
    EXPECT_EQ(Listed(axis.GetAttackTasks()).size(), 5u);
    EXPECT_TRUE(coalition.GetAttackTasks().empty());

    // A move belongs to no selection, so the task leaves the delay list and enters nothing in its
    // place.
    task->SetTaskType(kTaskMove);
    EXPECT_TRUE(axis.GetDelayTasks().empty());
    EXPECT_EQ(Listed(axis.GetAttackTasks()).size(), 5u);
    EXPECT_TRUE(coalition.GetDelayTasks().empty());
}

TEST_F(SideTasksTest, AGroupWithoutAHeadForceFilesTheTaskNowhere) {
    // Made without a force, so its group has no head through which a side could be found. Type,
    // plan role and the direct registration are all tried, and each must cope with that.
    ScenTask* task = fixture.AddTask(kTaskMove);
    task->SetTaskType(kTaskAttack);
    task->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    task->RegisterMarkedTask();
    for (const ScenSide* side : {&axis, &coalition}) {
        EXPECT_TRUE(side->GetAttackTasks().empty());
        EXPECT_TRUE(side->GetMarkedTasks().empty());
    }
}

TEST_F(SideTasksTest, TheMarkedPlanRoleFilesTheTaskWhateverItsType) {
    ScenTask* task = AddSideTask(axis, kTaskMove, {500, 500});
    const int32_t changes = task->GetChangeCounter();
    task->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    EXPECT_EQ(task->GetChangeCounter(), changes + 1);
    EXPECT_EQ(Listed(axis.GetMarkedTasks()), Tasks{task});
    // A new type takes the task out of the marked lists and files it again.
    coalition.AddMarkedTask(task);
    // The two ways of filing are independent: as a probe the task joins the attack list, while its
    // plan role keeps it in the marked list, once. The stray entry with the other side goes.
    task->SetTaskType(kTaskProbe);
    EXPECT_EQ(Listed(axis.GetMarkedTasks()), Tasks{task});
    EXPECT_EQ(Listed(axis.GetAttackTasks()), Tasks{task});
    EXPECT_TRUE(coalition.GetMarkedTasks().empty());

    // Giving up the role affects the marked list only; the type still holds the task in the attack
    // list.
    task->SetPlanTaskType(ScenTask::kNoPlanTaskType);
    EXPECT_TRUE(axis.GetMarkedTasks().empty());
    EXPECT_EQ(Listed(axis.GetAttackTasks()), Tasks{task});
}

TEST_F(SideTasksTest, ACopyLeavesTheListsOfItsOldTypeAndJoinsThoseOfTheNew) {
    ScenTask* task = AddSideTask(axis, kTaskDelay, {500, 500});
    ScenTask* original = AddSideTask(coalition, kTaskAttack, {900, 900});
    original->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    // The copy changes type, plan role and force together. The old entry can be found only under
    // the old state, so the task has to leave its lists before the copy and join the new ones
    // after it.
    task->CopyFrom(*original);
    // The copy now commands the original's force, of the other side.
    EXPECT_TRUE(axis.GetDelayTasks().empty());
    EXPECT_EQ(Listed(coalition.GetAttackTasks()), (Tasks{original, task}));
    EXPECT_EQ(Listed(coalition.GetMarkedTasks()), (Tasks{original, task}));
}

TEST_F(SideTasksTest, ANewTaskIsAChangedOrderOfNowOutsideEveryList) {
    fixture.SetNow(95);
    // The caller has to add the new task to the side: although it is an attack, it is in neither
    // the task list nor the attack selection.
    ScenTask* task = axis.CreateTask(kTaskAttack);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetDatabase(), &fixture.GetScenarioDatabase());
    ASSERT_NE(task->GetForceGroup(), nullptr);
    EXPECT_EQ(task->GetForceGroup()->GetDatabase(), &fixture.GetScenarioDatabase());
    EXPECT_EQ(task->GetTaskType(), kTaskAttack);
    EXPECT_EQ(task->GetTaskClass(), ScenTask::kClassObjective);
    EXPECT_EQ(task->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(task->GetChangeTime(), SidesFixture::AtMinute(95));
    EXPECT_TRUE(axis.GetTasks().empty());
    EXPECT_TRUE(axis.GetAttackTasks().empty());
}

TEST_F(SideTasksTest, TheCommandForceIsTheHeadOfTheFirstTasksGroup) {
    EXPECT_EQ(axis.GetFirstCommandForce(), nullptr);
    EXPECT_EQ(axis.GetTopForceOfFirstCommand(), nullptr);
    // A bare task has no group at all, unlike those from AddTask. An empty list and a first task
    // without a group must both answer null.
    auto* withoutGroup = fixture.Add<ScenTask>();
    axis.AddTask(withoutGroup);
    EXPECT_EQ(axis.GetFirstCommandForce(), nullptr);
    EXPECT_EQ(axis.GetTopForceOfFirstCommand(), nullptr);

    ScenRealForce* head = fixture.GiveCommand(coalition, 500);
    // The first call returns the group of the first task, despite its name; the second returns the
    // force at the head of that group.
    EXPECT_EQ(coalition.GetFirstCommandForce(), Listed(coalition.GetTasks()).front()->GetForceGroup());
    EXPECT_EQ(coalition.GetTopForceOfFirstCommand(), head);
}

TEST_F(SideTasksTest, OpenTasksAreCurrentOrFutureAndGameTasksAreFoundById) {
    // Two current tasks and one future one are open, which makes three. Both current tasks get the
    // game id 11, so the search below must return the earlier one, at index 1.
    for (int32_t status : {kTaskCompleted, kTaskCurrent, kTaskFuture, kTaskAbandoned, kTaskCurrent}) {
        ScenTask* task = fixture.AddTask(kTaskMove);
        task->SetStatus(status);
        task->SetGameTaskId(status + 10);
        axis.AddTask(task);
    }
    EXPECT_EQ(axis.CountOpenTasks(), 3);
    EXPECT_EQ(axis.FindTaskByGameTaskId(11), Listed(axis.GetTasks())[1]);
    EXPECT_EQ(axis.FindTaskByGameTaskId(9), nullptr);
}

TEST_F(SideTasksTest, OwnForcesCountNearUnlessTheyAreRouting) {
    ScenRealForce* force = fixture.AddSideForce(axis, {1000, 1000});
    const Point threeHundredAway{1000, 1300};
    // The force is exactly 300 away: a limit of 301 finds it and 300 does not.
    EXPECT_TRUE(axis.HasForceNear(threeHundredAway, 301));
    EXPECT_FALSE(axis.HasForceNear(threeHundredAway, 300));
    // The same force, asked for from the other side; a side's own force is no enemy to itself.
    EXPECT_TRUE(coalition.HasEnemyForceNear(threeHundredAway, 301));
    EXPECT_FALSE(axis.HasEnemyForceNear(threeHundredAway, 301));

    struct Case {
        int32_t routStatus;
        bool counts;
    };
    // Halted and retreating forces still count. Only a routing force and one recovering from a
    // rout do not.
    for (const Case& rout :
         {Case{kRoutNormal, true}, Case{kRoutHalted, true}, Case{kRoutRetreating, true},
          Case{kRoutRouting, false}, Case{kRoutRetreatRecovery, true}, Case{kRoutRoutRecovery, false}}) {
        SCOPED_TRACE(rout.routStatus);
        force->SetRoutStatus(rout.routStatus);
        EXPECT_EQ(axis.HasForceNear(threeHundredAway, 301), rout.counts);
    }
    // Back to normal first, so that only the map status can explain the next answer.
    force->SetRoutStatus(kRoutNormal);
    force->SetMapStatus(kMapStatusReinforcement);
    EXPECT_FALSE(axis.HasForceNear(threeHundredAway, 301));
}

TEST_F(SideTasksTest, ForcesNearAPointAreCollectedInListOrder) {
    ScenRealForce* far = fixture.AddSideForce(axis, {5000, 5000});
    ScenRealForce* near = fixture.AddSideForce(axis, {1000, 1200});
    ScenRealForce* routed = fixture.AddSideForce(axis, {1000, 1100});
    routed->SetRoutStatus(kRoutRouting);
    fixture.AddSideForce(axis, {1000, 1000})->SetMapStatus(kMapStatusDestroyed);

    // Starts with a force that is out of range, to show that the call empties the vector before it
    // collects.
    std::vector<CKepPtr<ScenRealForce>> found{CKepPtr<ScenRealForce>(far)};
    EXPECT_TRUE(axis.FindForcesNearPoint(found, {1000, 1000}, 500));
    ASSERT_EQ(found.size(), 2u);
    // List order, not nearness: the first force is 200 away and the second 100. The routing force
    // is included, unlike in HasForceNear, while the destroyed one at the very point is not.
    EXPECT_EQ(found[0].Get(), near);
    EXPECT_EQ(found[1].Get(), routed);

    // The nearest force still in play is exactly 100 away, which is not within 100, so the vector
    // ends up empty.
    EXPECT_FALSE(axis.FindForcesNearPoint(found, {1000, 1000}, 100));
    EXPECT_TRUE(found.empty());
}

TEST_F(SideTasksTest, AnAttackTaskIsNearWithinTheDistanceAndHalfItsFrontage) {
    // The point asked about is 500 away. Half of 401 is taken as 200, without the fraction, which
    // leaves 300: near within 301 but not within 300.
    AddSideTask(axis, kTaskAttack, {2000, 2000}, 401);
    AddSideTask(axis, kTaskDefend, {1000, 1000}, 5000);
    EXPECT_TRUE(axis.HasAttackTaskNear({2000, 2500}, 301));
    EXPECT_FALSE(axis.HasAttackTaskNear({2000, 2500}, 300));
    // The defence task is only 100 away and has a huge frontage, but it is not an attack and must
    // not count.
    EXPECT_FALSE(axis.HasAttackTaskNear({1000, 1100}, 50));
}

TEST_F(SideTasksTest, CellsNearAnAttackTaskAreFoundAroundThePointsCell) {
    const ScopedGridMap map(fixture.GetRoot(), {6000, 6000}, 600);
    axis.ResizeIntelGrids();
    // The centre of cell (3, 3); cells reach 425 from their centres.
    AddSideTask(axis, kTaskAttack, {2100, 2100});
    // The point lies in cell (4, 4), whose block includes (3, 3). The other cells' centres are at
    // least 600 from the task, beyond the reach of 425, so (3, 3) alone decides.
    EXPECT_TRUE(axis.IsCellNearAttackTask({2700, 2700}, nullptr));
    EXPECT_TRUE(axis.IsCellNearAttackTask({1500, 1500}, nullptr));
    // The point is in cell (5, 3), whose block starts at column 4 and so misses (3, 3).
    EXPECT_FALSE(axis.IsCellNearAttackTask({3300, 2100}, nullptr));
    // Cell (3, 3) lies in the block around (4, 4); (2, 2) lies in none.
    const std::vector<GridLoc> guarded{GridLoc(4, 4)};
    EXPECT_FALSE(axis.IsCellNearAttackTask({2700, 2700}, &guarded));
    const std::vector<GridLoc> elsewhere{GridLoc(8, 8)};
    EXPECT_TRUE(axis.IsCellNearAttackTask({2700, 2700}, &elsewhere));
}

TEST_F(SideTasksTest, MarkedTasksInTheRingAroundTheObjectiveAreCircles) {
    // This task and the first attack are both 2000 from the objective, inside the ring from 1000
    // to 3000. The other two lie at 100 and 4000.
    ScenTask* marked = AddSideTask(axis, kTaskMove, {5000, 3000}, 400);
    marked->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    ScenTask* attack = AddSideTask(axis, kTaskAttack, {5000, 7000}, 200);
    AddSideTask(axis, kTaskAttack, {5000, 5100}, 200); // inside the inner ring
    AddSideTask(axis, kTaskAttack, {5000, 9000}, 200); // beyond the outer ring
    const Point objective{5000, 5000};

    std::vector<KSRouteCircle> circles;
    // Without a place for the mover nothing is collected, although two tasks lie in the ring.
    axis.FindMarkedTaskNear(objective, 1000, 3000, circles, kNullLocation);
    EXPECT_TRUE(circles.empty());

    axis.FindMarkedTaskNear(objective, 1000, 3000, circles, {0, 0});
    ASSERT_EQ(circles.size(), 2u);
    // Marked tasks come before attacks. Each radius is half the frontage: 400 gives 200, and 200
    // gives 100.
    EXPECT_EQ(circles[0].centre, marked->GetLocation());
    EXPECT_EQ(circles[0].radius, 200);
    EXPECT_EQ(circles[1].centre, attack->GetLocation());
    EXPECT_EQ(circles[1].radius, 100);

    // Tasks near the mover's point are left out.
    circles.clear();
    // The mover is now 500 from the marked task, which drops out, and 4500 from the attack, which
    // stays.
    axis.FindMarkedTaskNear(objective, 1000, 3000, circles, {5000, 2500});
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].centre, attack->GetLocation());
}

TEST_F(SideTasksTest, ARouteIsNearADelayTaskThatDoesNotLieAtItsEnd) {
    ScenTask* delay = AddSideTask(axis, kTaskDelay, {5000, 5000});
    // The reaches given in these two tests fit a quarter of frontage and depth together, here (0 +
    // 400) / 4 = 100.
    delay->SetDepth(400); // reach 100
    KSRouteOutput route;
    route.GetWayPoints() = {{4000, 5000}, {4850, 5000}, {6000, 6000}};
    // The middle way point is 150 from the task. Less the reach of 100 that leaves 50, which is
    // within 51 but not within 50.
    EXPECT_TRUE(axis.IsRouteNearDelayTask(route, 51, 0));
    EXPECT_FALSE(axis.IsRouteNearDelayTask(route, 50, 0));
    // The delay position at the route's end is where the route is going.
    EXPECT_FALSE(axis.IsRouteNearDelayTask(route, 51, 1315));
    EXPECT_TRUE(axis.IsRouteNearDelayTask(route, 51, 1314));
    // The other side has no delay task of its own, so even a limit of 5000 finds nothing.
    EXPECT_FALSE(coalition.IsRouteNearDelayTask(route, 5000, 0));
}

TEST_F(SideTasksTest, ARouteIsNearTheTaskOfAnotherForceAwayFromThePoint) {
    ScenTask* attack = AddSideTask(axis, kTaskAttack, {5000, 5000}, 200);
    attack->SetDepth(200); // reach 100
    ScenTask* marked = AddSideTask(axis, kTaskMove, {9000, 9000}, 200);
    marked->SetPlanTaskType(ScenTask::kMarkedPlanTaskType);
    ScenRealForce* mover = fixture.AddSideForce(axis, {0, 0});
    KSRouteOutput route;
    route.GetWayPoints() = {{4000, 5000}, {4850, 5000}, {6000, 6000}};
    // The gap is again 150 - 100 = 50. With no point given, the test for tasks near the point does
    // not apply.
    EXPECT_TRUE(axis.IsRouteNearOtherTask(mover, route, 51, kNullLocation, 0));
    EXPECT_FALSE(axis.IsRouteNearOtherTask(mover, route, 50, kNullLocation, 0));
    // The mover's own task is no obstacle.
    ScenRealForce* attacker = attack->GetForceGroup()->GetSubject();
    EXPECT_FALSE(axis.IsRouteNearOtherTask(attacker, route, 51, kNullLocation, 0));
    // A task at the point, or nearer to it than the minimum distance, is where the route is going.
    EXPECT_FALSE(axis.IsRouteNearOtherTask(mover, route, 51, {5000, 5000}, 0));
    // The task is 500 from the point. This distance is taken to the task's location without
    // subtracting its reach, unlike in the delay question: with the reach taken off, a minimum of
    // 500 would drop the task too.
    EXPECT_FALSE(axis.IsRouteNearOtherTask(mover, route, 51, {5000, 5500}, 501));
    EXPECT_TRUE(axis.IsRouteNearOtherTask(mover, route, 51, {5000, 5500}, 500));
    // The probe-plan task is tested too; its reach is 50.
    route.GetWayPoints().push_back({8960, 9000});
    // Asked for the attacker, whose own task does not count, so only the marked task can give this
    // answer. The new way point is 40 from it, inside its reach.
    EXPECT_TRUE(axis.IsRouteNearOtherTask(attacker, route, 51, kNullLocation, 0));
}
