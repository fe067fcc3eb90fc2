#include "scenario/events/ReinforcementCommand.h"
#include "ai/planning/FormationType.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
const KSPoint<int32_t> kHeadquarters{1000, 1000};
const KSPoint<int32_t> kCommandArrival{4500, 4500};

// The own side's top force holds its ground under a Current mission plan; a battalion of its with
// a company below arrives by the kind far from it and next to a strong enemy.
class ArrivalBattle : public IntelFixture {
public:
    ArrivalBattle() {
        Play();
        top = AddSideForce(Own(), AddFiringTemplate(10), kHeadquarters);
        // The arriving units exist before the groups of the plans, which hold the top force alone.
        battalion = AddForceUnder(top, AddFiringTemplate(10));
        company = AddForceUnder(battalion, nullptr);
        battalion->SetSide(&Own());
        company->SetSide(&Own());
        command = AddTask(kTaskHold, top);
        Own().AddTask(command);
        AddOpPlan(top);
        plan = Add<ScenMissionPlan>();
        plan->SetStatus(kTaskCurrent);
        mission = AddTask(kTaskHold, top);
        mission->SetLocation(kHeadquarters);
        mission->SetMissionPlan(plan);
        mission->SetEndMinutes(AtMinute(600));
        plan->SetMissionTask(mission);
        auto* total = Add<ScenForceGroup>();
        total->SetForceAlone(top);
        plan->SetTotalForceGroup(total);
        plan->AddTask(mission);
        top->GetOpPlan()->AddMissionPlan(plan);
        top->SetCurrentTask(mission);

        ScenRealForce* enemy = AddSideForce(Enemy(), AddFiringTemplate(2000), KSPoint<int32_t>{4700, 4500});
        enemy->SetDeployment(kDeploymentDeployed);
    }

    void Arrive(int32_t kind, const KSPoint<int32_t>& at = kCommandArrival) {
        for (ScenRealForce* each : {battalion, company})
            each->SetMapStatus(kMapStatusInactive);
        auto* reinforcement = Add<ScenReinforcement>();
        reinforcement->SetForce(battalion);
        reinforcement->SetKind(kind);
        reinforcement->SetArrivalLocation(at);
        reinforcement->ScheduleArrival();
        reinforcement->GetEvent()->Execute();
    }

    ScenRealForce* top = nullptr;
    ScenTask* command = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* mission = nullptr;
    ScenRealForce* battalion = nullptr;
    ScenRealForce* company = nullptr;
};

class ReinforcementCommandTest : public ::testing::Test, public ArrivalBattle {};

// Where the units land and how many men they keep.
std::pair<std::vector<KSPoint<int32_t>>, std::vector<int32_t>> ArriveWithSeed(int32_t seed) {
    ArrivalBattle battle;
    const RandomDraws restored;
    KSRandom::Seed(seed);
    battle.Arrive(1);
    return {{battle.battalion->GetLocation(), battle.company->GetLocation()},
            {battle.battalion->GetCount(), battle.company->GetCount()}};
}
} // namespace

// The must-show arrival: losses next to the enemy, a reassessment, the side's groups, the
// superior's command and plans, and a task of its own since it lands far from a superior that is
// where its mission wants it: to wait by that superior, 4.9 km off, till the mission ends.
TEST_F(ReinforcementCommandTest, AKindOneArrivalJoinsItsSuperiorsPlansAndGetsATask) {
    const int32_t startStrength = mission->GetStartStrength();
    Arrive(1);
    EXPECT_TRUE(battalion->IsOnMap());
    EXPECT_LT(battalion->GetCount(), 100) << "losses under the enemy's fire";
    EXPECT_NE(battalion->FindReassessTaskEvent(), nullptr);
    EXPECT_NE(company->FindReassessTaskEvent(), nullptr);
    EXPECT_TRUE(command->GetForceGroup()->Contains(company));

    EXPECT_EQ(battalion->GetCurrentSuperior(), top);
    EXPECT_TRUE(top->GetOpPlan()->GetForceGroup()->Contains(battalion));
    EXPECT_TRUE(plan->GetTotalForceGroup()->Contains(company));
    EXPECT_TRUE(mission->GetForceGroup()->Contains(battalion));
    EXPECT_GT(mission->GetStartStrength(), startStrength);

    ASSERT_EQ(plan->GetSecondaryTasks().size(), 1u);
    const ScenTask* own = plan->GetSecondaryTasks()[0].Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetSubjectForce(), battalion);
    EXPECT_TRUE((own->GetLocation() - kHeadquarters).IsShorterThan(500));
    EXPECT_EQ(own->GetEndTime(), mission->GetEndTime());
    EXPECT_EQ(own->GetStartTime(), GetRoot().GetCurrentTime() + KSDuration(1));
}

// The superior holding under a task of its plan sends that task again at every replan: an arrival
// with a task of its own is left out of it, men and all, or the resent hold overruled the march
// to the superior.
TEST_F(ReinforcementCommandTest, AnArrivalWithATaskOfItsOwnIsLeftOutOfTheSuperiorsRunningTask) {
    ScenTask* running = AddTask(kTaskHold, top);
    running->SetLocation(kHeadquarters);
    running->SetMissionPlan(plan);
    running->SetEndMinutes(AtMinute(600));
    plan->AddTask(running);
    top->SetCurrentTask(running);
    const int32_t runningStrength = running->GetStartStrength();
    Arrive(1);
    ASSERT_EQ(plan->GetSecondaryTasks().size(), 1u);
    EXPECT_FALSE(running->GetForceGroup()->Contains(battalion));
    EXPECT_FALSE(running->GetForceGroup()->Contains(company));
    EXPECT_TRUE(running->GetForceGroup()->Contains(top));
    EXPECT_EQ(running->GetStartStrength(), runningStrength) << "the arrival's men are given back too";
    EXPECT_TRUE(mission->GetForceGroup()->Contains(battalion)) << "the mission still counts it";
}

TEST_F(ReinforcementCommandTest, ASuperiorNotWhereItsMissionWantsItGivesNoTask) {
    mission->SetLocation({2000, 1000});
    Arrive(0);
    EXPECT_EQ(battalion->GetCurrentSuperior(), top);
    EXPECT_TRUE(plan->GetSecondaryTasks().empty());
    EXPECT_TRUE(plan->GetTotalForceGroup()->Contains(battalion));
}

// Landing 1.5 km from a superior that is where its mission wants it, the arrival is left to the
// superior's plan, unless that superior holds in situ: its plan would hold the arrival where it
// came on, so the arrival gets a task of its own, to join it.
class NearArrivalTest : public ReinforcementCommandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NearArrivalTest, GetsATaskOfItsOwnOnlyFromASuperiorHoldingInSitu) {
    const bool inSitu = GetParam();
    if (inSitu)
        mission->SetFormationType(kFormationInSitu);
    Arrive(0, {2500, 1000});
    EXPECT_EQ(battalion->GetCurrentSuperior(), top);
    ASSERT_EQ(plan->GetSecondaryTasks().size(), inSitu ? 1u : 0u);
    if (inSitu) {
        EXPECT_TRUE((plan->GetSecondaryTasks()[0]->GetLocation() - kHeadquarters).IsShorterThan(500));
    }
}

INSTANTIATE_TEST_SUITE_P(Superior, NearArrivalTest, ::testing::Bool());

TEST_F(ReinforcementCommandTest, TheSuperiorIsTheNearestParentOnTheMapElseTheTop) {
    battalion->SetMapStatus(kMapStatusInactive);
    EXPECT_EQ(FindArrivalSuperior(*company, top), top) << "the battalion is off the map";
    battalion->SetMapStatus(kMapStatusOnMap);
    EXPECT_EQ(FindArrivalSuperior(*company, top), battalion);
    EXPECT_EQ(FindArrivalSuperior(*top, nullptr), nullptr);
}

TEST(ReinforcementArrivalTest, TheSameSeedPlacesTheArrivalAlikeAndAnotherDifferently) {
    const auto first = ArriveWithSeed(7);
    EXPECT_EQ(ArriveWithSeed(7), first);
    EXPECT_NE(ArriveWithSeed(8), first);
}

// The side's top force arriving answers to nobody and takes its op plan's group afresh from the
// side's command, which now holds its arrived units.
TEST_F(ReinforcementCommandTest, TheSidesTopForceArrivingTakesOverTheCommand) {
    Own().RemoveTask(command);
    ScenTask* own = AddTask(kTaskHold, battalion);
    Own().AddTask(own);
    AddOpPlan(battalion);
    battalion->SetSuperior(top);
    Arrive(0);
    EXPECT_EQ(battalion->GetCurrentSuperior(), nullptr);
    EXPECT_TRUE(battalion->GetOpPlan()->GetForceGroup()->Contains(company));
    EXPECT_TRUE(plan->GetSecondaryTasks().empty());
}

// A player commanding without the staff's support takes the arrival himself: it answers to nobody
// and no plan of the staff takes it in.
TEST_F(ReinforcementCommandTest, APlayerWithoutStaffSupportCommandsTheArrivalHimself) {
    auto* orders = Add<ScenCommand>();
    auto* player = Add<ScenHumanPlayer>();
    player->SetCommand(orders);
    player->SetStaffSupport(0);
    battalion->SetCommand(orders);
    battalion->SetSuperior(top);
    Arrive(1);
    EXPECT_EQ(battalion->GetCurrentSuperior(), nullptr);
    EXPECT_TRUE(command->GetForceGroup()->Contains(battalion));
    EXPECT_FALSE(plan->GetTotalForceGroup()->Contains(battalion));
    EXPECT_TRUE(plan->GetSecondaryTasks().empty());
}
