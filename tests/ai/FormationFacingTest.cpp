#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {
constexpr uint16_t Mask(std::initializer_list<int32_t> formations) {
    uint16_t mask = 0;
    for (const int32_t formation : formations)
        mask = static_cast<uint16_t>(mask | (1 << formation));
    return mask;
}

// The Axis's first company, 100 men 300 m deep, under a template that may Move in Road Column or
// Line, Defend in Line or All-Round Defence, and Attack only in Road Column.
class FormationChoiceTest : public ::testing::Test {
protected:
    FormationChoiceTest() {
        estab = fixture.AddTemplate({});
        Allow(kTaskMove, Mask({kFormationRoadColumn, kFormationLine}));
        Allow(kTaskDefend, Mask({kFormationLine, kFormationAllRoundDefense}));
        Allow(kTaskAttack, Mask({kFormationRoadColumn}));
        force = fixture.GetAxis().companies[0];
        force->SetEstabForce(estab);
        force->SetCohesion(CKepFloat(1));
    }

    void Allow(int32_t type, uint16_t mask) {
        EstabCapability capability;
        capability.firstFormations = mask;
        estab->SetCapability(type, capability);
    }

    KSPoint<int32_t> East(int32_t metres) const {
        return {force->GetLocation().GetX() + metres, force->GetLocation().GetY()};
    }

    ScenTask* GiveTask(int32_t type, const KSPoint<int32_t>& at, int32_t formation = kFormationUnspecified) {
        ScenTask* task = fixture.AddSideTask(fixture.Axis(), type, force, at);
        task->SetFormationType(formation);
        force->SetCurrentTask(task);
        return task;
    }

    StaffFixture fixture;
    EstabForce* estab = nullptr;
    ScenRealForce* force = nullptr;
};
} // namespace

// What the force ends in, and whether it drew, for its task and where it stands.
TEST_F(FormationChoiceTest, TheTaskAndWhereTheForceStandsChooseTheFormation) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t offset;
        int32_t present;
        int32_t taskFormation;
        int32_t expected;
        int32_t draws;
    };
    const Case cases[] = {
        // On its way to a position the force keeps its formation, unless it marches in column.
        {"defend away", kTaskDefend, 500, kFormationLine, kFormationUnspecified, kFormationLine, 0},
        {"defend away in column", kTaskDefend, 500, kFormationRoadColumn, kFormationAllRoundDefense,
         kFormationAllRoundDefense, 0},
        {"defend arrived", kTaskDefend, 0, kFormationVee, kFormationAllRoundDefense,
         kFormationAllRoundDefense, 0},
        // A formation the task type does not allow is not taken: one of the allowed ones is drawn,
        // the last with the highest draw.
        {"defend arrived, task's formation not allowed", kTaskDefend, 0, kFormationVee, kFormationVee,
         kFormationAllRoundDefense, 1},
        // Near its objective the force leaves the road column of its task type's list.
        {"move far", kTaskMove, 500, kFormationLine, kFormationRoadColumn, kFormationRoadColumn, 0},
        {"move near", kTaskMove, 99, kFormationRoadColumn, kFormationRoadColumn, kFormationLine, 1},
        // With nothing left it falls back on the Move list, road column and all.
        {"attack near", kTaskAttack, 99, kFormationLine, kFormationRoadColumn, kFormationRoadColumn, 0},
        // A type without capability takes the Move list: no road column removed there either.
        {"probe near", kTaskProbe, 99, kFormationLine, kFormationRoadColumn, kFormationRoadColumn, 0},
    };
    for (const Case& each : cases) {
        GiveTask(each.type, East(each.offset), each.taskFormation);
        force->SetFormation(each.present);
        RandomDraws draws;
        RandomDraws::SetNextDraw(4095);
        force->GetPlanScheduling().UpdateForceFormation();
        EXPECT_EQ(force->GetFormation(), each.expected) << each.name;
        EXPECT_EQ(draws.GetCount(), each.draws) << each.name;
    }
}

// A real change costs a tenth of cohesion; the same formation again, a change into In-Situ and any
// change under a Reorg task cost nothing.
TEST_F(FormationChoiceTest, OnlyARealChangeCostsCohesion) {
    Allow(kTaskReorg, Mask({kFormationLine, kFormationInSitu}));
    Allow(kTaskHold, Mask({kFormationInSitu}));
    struct Case {
        int32_t type;
        int32_t present;
        int32_t taskFormation;
        int32_t cohesion;
    };
    const Case cases[] = {
        {kTaskMove, kFormationRoadColumn, kFormationLine, 3686},
        {kTaskMove, kFormationLine, kFormationLine, 4096},
        {kTaskReorg, kFormationRoadColumn, kFormationLine, 4096},
        {kTaskHold, kFormationRoadColumn, kFormationInSitu, 4096},
    };
    for (const Case& each : cases) {
        GiveTask(each.type, East(500), each.taskFormation);
        force->SetFormation(each.present);
        force->SetCohesion(CKepFloat(1));
        force->GetPlanScheduling().UpdateForceFormation();
        EXPECT_EQ(force->GetFormation(), each.taskFormation) << each.type;
        EXPECT_EQ(force->ReadCohesion().GetRaw(), each.cohesion) << each.type;
    }
}

// A force of no template has no formation to choose from: it keeps its own and draws nothing.
TEST_F(FormationChoiceTest, AForceWithoutAnyAllowedFormationKeepsItsOwn) {
    force->SetEstabForce(nullptr);
    GiveTask(kTaskMove, East(500));
    force->SetFormation(kFormationArrowhead);
    RandomDraws draws;
    force->GetPlanScheduling().UpdateForceFormation();
    EXPECT_EQ(force->GetFormation(), kFormationArrowhead);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(force->ReadCohesion(), CKepFloat(1));
}

namespace {
class FacingChangeTest : public FormationChoiceTest {
protected:
    FacingChangeTest() { task = GiveTask(kTaskDefend, force->GetLocation()); }

    ScenChangeFacingEvent* Pending() const {
        return dynamic_cast<ScenChangeFacingEvent*>(force->FindChangeFacingEvent().Get());
    }

    ScenTask* task = nullptr;
};
} // namespace

// The turn takes the rest time, three quarters of it twice over for steady trained troops and five
// quarters twice over for shaken green ones, trebled at full suppression: 3 x 0.75 x 0.75 = 1.6875
// gives 1 minute, 15 x 1.25 x 1.25 x 2 = 46.875 gives 46.
TEST_F(FacingChangeTest, TheTurnWaitsOnRestTimeTrainingCohesionAndSuppression) {
    struct Case {
        int32_t men;
        CKepFloat rating;
        CKepFloat suppression;
        int32_t minutes;
    };
    const Case cases[] = {
        {40, CKepFloat(1), CKepFloat(), 1},
        {200, CKepFloat(), CKepFloat::FromRaw(2048), 46},
        {100, CKepFloat::FromRaw(2048), CKepFloat(), 7},
    };
    task->SetAutoFacing(false);
    task->SetFacing(CKepFloat::FromRaw(6434));
    for (const Case& each : cases) {
        force->SetCount(each.men);
        force->SetCohesion(each.rating);
        force->SetTraining(each.rating);
        force->SetCombatState(each.suppression);
        force->GetPlanScheduling().ScheduleFacingChange(*task);
        ScenChangeFacingEvent* turn = Pending();
        ASSERT_NE(turn, nullptr) << each.men;
        EXPECT_EQ(turn->GetFacing().GetRaw(), 6434);
        EXPECT_EQ(turn->GetTime(), fixture.GetRoot().GetCurrentTime() + KSDuration(each.minutes)) << each.men;
        fixture.GetRoot().UnscheduleEvent(turn);
        turn->SetForce(nullptr);
        ASSERT_EQ(Pending(), nullptr);
    }
}

// No turn while one is pending or when the force already faces the task's way.
TEST_F(FacingChangeTest, NoSecondTurnAndNoTurnToThePresentFacing) {
    task->SetAutoFacing(false);
    task->SetFacing(force->GetFacing());
    force->GetPlanScheduling().ScheduleFacingChange(*task);
    EXPECT_EQ(Pending(), nullptr);
    task->SetFacing(force->GetFacing() + CKepFloat(1));
    force->GetPlanScheduling().ScheduleFacingChange(*task);
    ScenChangeFacingEvent* first = Pending();
    ASSERT_NE(first, nullptr);
    task->SetFacing(force->GetFacing() + CKepFloat(2));
    force->GetPlanScheduling().ScheduleFacingChange(*task);
    EXPECT_EQ(Pending(), first);
    EXPECT_EQ(first->GetFacing(), force->GetFacing() + CKepFloat(1));
}
