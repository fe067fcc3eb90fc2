/*
 * Checks how a doctrine is chosen for a task and two answers that depend on the choice: whether
 * the objective is reached, and how wide the search around it is. The choice is tested in layers,
 * first the plain lookup by task type and its alternative form, then the lookup for a whole task,
 * where the force's template may name another type. When a name leads nowhere, the task's own type
 * is used, and after that defence. Doctrines are shared instances, so the tests compare addresses
 * as well as classes.
 */
#include "ai/tasks/TaskAdvance.h"
#include "ai/tasks/TaskAssault.h"
#include "ai/tasks/TaskAttack.h"
#include "ai/tasks/TaskBombard.h"
#include "ai/tasks/TaskCrossRiverAssault.h"
#include "ai/tasks/TaskDefend.h"
#include "ai/tasks/TaskDelay.h"
#include "ai/tasks/TaskDenyCrossing.h"
#include "ai/tasks/TaskDestroy.h"
#include "ai/tasks/TaskFire.h"
#include "ai/tasks/TaskHold.h"
#include "ai/tasks/TaskOnCallSupport.h"
#include "ai/tasks/TaskProbe.h"
#include "ai/tasks/TaskReorg.h"
#include "ai/tasks/TaskRest.h"
#include "ai/tasks/TaskSecure.h"
#include "ai/tasks/TaskSecureCrossing.h"
#include "ai/tasks/TaskWithdraw.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapLayerID.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/OpenGroundMap.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {
// The doctrine class that carries out each task type with one.
struct TypeDoctrine {
    // The class is kept as a type_index because type_info itself cannot be copied into a table.
    int32_t taskType;
    std::type_index doctrine;
};

// Two types share the defend class: defending itself and constructing a bridge. The factory test
// checks that they share the same object too.
const TypeDoctrine kTypeDoctrines[] = {
    {kTaskMove, typeid(TaskAdvance)},
    {kTaskProbe, typeid(TaskProbe)},
    {kTaskAttack, typeid(TaskAttack)},
    {kTaskSecure, typeid(TaskSecure)},
    {kTaskSecureBridge, typeid(TaskSecureCrossing)},
    {kTaskDestroy, typeid(TaskDestroy)},
    {kTaskAssault, typeid(TaskAssault)},
    {kTaskCrossRiverAssault, typeid(TaskCrossRiverAssault)},
    {kTaskBombard, typeid(TaskBombard)},
    {kTaskOnCallSupport, typeid(TaskOnCallSupport)},
    {kTaskFire, typeid(TaskFire)},
    {kTaskHold, typeid(TaskHold)},
    {kTaskDefend, typeid(TaskDefend)},
    {kTaskDelay, typeid(TaskDelay)},
    {kTaskWithdraw, typeid(TaskWithdraw)},
    {kTaskRest, typeid(TaskRest)},
    {kTaskReorg, typeid(TaskReorg)},
    {kTaskConstructBridge, typeid(TaskDefend)},
    {kTaskDenyBridge, typeid(TaskDenyCrossing)},
};

// Applied to a dereferenced pointer, typeid gives the class of the actual object, but it throws on
// a null one. A missing doctrine is therefore given the type of nullptr, which matches no table
// entry and shows up as an ordinary failed comparison.
std::type_index DoctrineClass(const TaskDoctrine* doctrine) {
    return doctrine ? std::type_index(typeid(*doctrine)) : std::type_index(typeid(nullptr));
}
} // namespace

TEST(TaskDoctrineFactory, EachTaskTypeHasItsDoctrine) {
    for (const TypeDoctrine& entry : kTypeDoctrines) {
        EXPECT_EQ(DoctrineClass(TaskDoctrine::ForTaskType(entry.taskType)), entry.doctrine) << entry.taskType;
        // For the types in the table both lookups must give the same object; they part only on the
        // retired types tested below.
        EXPECT_EQ(TaskDoctrine::ForTaskTypeAlt(entry.taskType), TaskDoctrine::ForTaskType(entry.taskType));
    }
    EXPECT_EQ(TaskDoctrine::ForTaskType(kTaskConstructBridge), TaskDoctrine::ForTaskType(kTaskDefend));
    EXPECT_EQ(&TaskSecureCrossing::Instance(), &TaskSecureCrossing::Instance());
    // The cast brings both addresses to one pointer type for the comparison. Securing a crossing
    // must have an instance of its own and not answer with that of plain securing.
    EXPECT_NE(static_cast<const TaskDoctrine*>(&TaskSecureCrossing::Instance()), &TaskSecure::Instance());
}

TEST(TaskDoctrineFactory, TypesWithoutDoctrineGiveNoneAndRetiredTypesDefendFromTemplates) {
    // None of these numbers has a doctrine in the plain lookup, and -1 shows that a negative type
    // is answered with null as well. The alternative lookup differs for 21, 23 and 24 only, which
    // it sends to defence.
    for (int32_t type : {-1, 1, 16, 18, 20, 21, 23, 24, 26, 27}) {
        EXPECT_EQ(TaskDoctrine::ForTaskType(type), nullptr) << type;
        const bool retired = type == 21 || type == 23 || type == 24;
        EXPECT_EQ(TaskDoctrine::ForTaskTypeAlt(type), retired ? &TaskDefend::Instance() : nullptr) << type;
    }
}

class TaskDoctrineForTask : public testing::Test {
protected:
    // A task of the type for a force whose template sends the type to the doctrine type.
    ScenTask* TaskNaming(int32_t taskType, int32_t doctrineType) {
        // The capability is copied, changed in one field and written back, so its other values
        // stay as the template had them. Making the force the only one in the group lets the task
        // find this template through it.
        EstabForce* estab = fixture.AddTemplate({});
        EstabCapability capability = *estab->GetCapability(taskType);
        capability.taskDoctrineType = doctrineType;
        estab->SetCapability(taskType, capability);
        ScenRealForce* force = fixture.AddForce(estab, 100);
        ScenTask* task = fixture.AddTask(taskType);
        task->GetForceGroup()->SetForceAlone(force);
        return task;
    }

    ScenarioFixture fixture;
};

TEST_F(TaskDoctrineForTask, TheTemplateNamesTheDoctrine) {
    // By its own type this task would get the crossing doctrine, so getting plain securing proves
    // that the template's name comes first.
    EXPECT_EQ(&TaskDoctrine::ForTask(*TaskNaming(kTaskSecureBridge, kTaskSecure)), &TaskSecure::Instance());
    EXPECT_EQ(&TaskDoctrine::ForTask(*TaskNaming(kTaskConstructBridge, 21)), &TaskDefend::Instance());
    // Without a template this lookup answers null and does not turn to the task type; falling back
    // is left to ForTask.
    EXPECT_EQ(TaskDoctrine::ForEstabTaskType(kTaskHold, nullptr), nullptr);
}

// A group without subject force, or a template naming a type without doctrine, leaves the task's
// own type; a type without doctrine of its own defends.
TEST_F(TaskDoctrineForTask, BadNamesFallBackToTheTasksOwnTypeThenDefend) {
    // The template names attack, so hold can only come from the task's own type once the group has
    // been cleared.
    ScenTask* alone = TaskNaming(kTaskHold, kTaskAttack);
    alone->GetForceGroup()->Clear();
    EXPECT_EQ(&TaskDoctrine::ForTask(*alone), &TaskHold::Instance());
    // Type 1 has no doctrine, so the task's own type, delay, decides.
    EXPECT_EQ(&TaskDoctrine::ForTask(*TaskNaming(kTaskDelay, 1)), &TaskDelay::Instance());
    // Here neither the named type 26 nor the task's own type has a doctrine, which leaves defence
    // as the last resort. The next line reaches the same end without a force being set at all.
    EXPECT_EQ(&TaskDoctrine::ForTask(*TaskNaming(kTaskDummyResupply, 26)), &TaskDefend::Instance());
    EXPECT_EQ(&TaskDoctrine::ForTask(*fixture.AddTask(kTaskDummyPursue)), &TaskDefend::Instance());
}

TEST_F(TaskDoctrineForTask, ObjectivesReachedAtOnceOrOnTheLocation) {
    // The force has no template, so no other doctrine can be named and each task is judged by its
    // own type.
    ScenRealForce* force = fixture.AddForce(nullptr, 100);
    force->SetLocation({500, 500});
    for (int32_t type : {kTaskDelay, kTaskDestroy, kTaskHold}) {
        ScenTask* task = fixture.AddTask(type);
        task->GetForceGroup()->SetForceAlone(force);
        // One unit off the force's position is already too far for a hold task, while delay and
        // destroy count as reached wherever the objective lies. On the exact spot all three are
        // reached.
        task->SetLocation({500, 501});
        EXPECT_EQ(task->IsObjectiveReached(), type != kTaskHold) << type;
        task->SetLocation({500, 500});
        EXPECT_TRUE(task->IsObjectiveReached()) << type;
    }
}

// The objective radius: the larger of the ground's search radius and a quarter of frontage and
// depth; Move tasks have none.
TEST(TaskDoctrineRadius, LargerOfGroundAndArea) {
    ScenarioFixture fixture;
    OpenGroundMap open(30, 30);
    // Declared after the map and the scenario it links, so it is destroyed before either of them.
    ScopedScenarioMap played(fixture.GetRoot(), open.GetMap());
    ScenTask* task = fixture.AddTask(kTaskDefend);
    task->SetLocation({1500, 1500});
    // Frontage and depth are added, then quartered: 400 + 600 gives 250, below the 500 that this
    // open ground yields, so 500 stands, while 2000 + 1000 gives 750 and wins. The move case has
    // the same 750 by area and still answers 0.
    struct Case {
        int32_t type, frontage, depth, radius;
    } cases[] = {{kTaskMove, 2000, 1000, 0},          {kTaskDefend, 400, 600, 500},
                 {kTaskDefend, 2000, 1000, 750},      {kTaskSecure, 400, 400, 500},
                 {kTaskDenyBridge, 2000, 2000, 1000}, {kTaskSecureBridge, 0, 0, 500}};
    for (const Case& c : cases) {
        task->SetTaskType(c.type);
        task->SetFrontage(c.frontage);
        task->SetDepth(c.depth);
        // The doctrine is looked up from the case's type, while frontage and depth are read from
        // the one task that is changed for each case.
        EXPECT_EQ(TaskDoctrine::ForTaskType(c.type)->GetSecondaryValue(*task), c.radius) << c.type;
    }
}

TEST(TaskDoctrineRadius, PoorGroundAroundTheObjectiveNarrowsTheSearch) {
    ScenarioFixture fixture;
    // Woods cover the ground around the objective, which sits near the middle of the rectangle.
    const TerrainFixtureMap woods(
        [](MapSketch& sketch) { sketch.AddRectangle(MapLayerID::kWoods, 0, 0, 999, 799); },
        TerrainFixtureMap::Rasteriser::kRectangles);
    ScopedScenarioMap played(fixture.GetRoot(), woods.GetMap());
    ScenTask* task = fixture.AddTask(kTaskDefend);
    task->SetLocation({500, 400});
    task->SetFrontage(400);
    task->SetDepth(600);
    // The area gives (400 + 600) / 4 = 250 as on open ground, but the ground's own radius is now
    // 300 instead of 500 and is still the larger.
    EXPECT_EQ(TaskDefend::Instance().GetSecondaryValue(*task), 300);
    task->SetFrontage(2000);
    task->SetDepth(1000);
    // Woods narrow only the ground's share: the area's 750 is the larger here, so the result
    // equals that on open ground.
    EXPECT_EQ(TaskDefend::Instance().GetSecondaryValue(*task), 750);
}
