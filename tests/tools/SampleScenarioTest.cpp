#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabLoops.h"
#include "foundation/KSSystem.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tools/run_scenario/HeadlessGameLoop.h"
#include "tools/run_scenario/RunScenarioOptions.h"
#include "tools/run_scenario/ScenarioRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The sample scenario beside the programs, opened and bound as run_scenario opens it.
std::unique_ptr<ScenarioRun> OpenSample() {
    RunScenarioOptions options;
    std::string error;
    EXPECT_TRUE(ParseRunScenarioOptions({}, KSSystem::GetProgramFolder(), options, error)) << error;
    std::unique_ptr<ScenarioRun> run = ScenarioRun::Open(options, error);
    EXPECT_NE(run, nullptr) << error;
    return run;
}

std::set<int32_t> CurrentTaskTypes(const ScenSide& side) {
    std::set<int32_t> types;
    for (const CKepIDPtr<ScenRealForce>& force : side.GetForces())
        if (const ScenTask* task = force->GetCurrentTask())
            types.insert(task->GetTaskType());
    return types;
}

bool HasMoveWithItsCompanies(const ScenSide& side) {
    for (const CKepIDPtr<ScenRealForce>& force : side.GetForces()) {
        const ScenTask* task = force->GetCurrentTask();
        if (task && task->GetTaskType() == kTaskMove && task->GetForceGroup() &&
            task->GetForceGroup()->GetDirectSubUnits().size() == 3)
            return true;
    }
    return false;
}

bool HasAny(const std::set<int32_t>& types, std::initializer_list<int32_t> wanted) {
    for (const int32_t type : wanted)
        if (types.contains(type))
            return true;
    return false;
}
} // namespace

// Two sides, each a division with brigades, battalions, companies, artillery, engineers and supply;
// every force commanded, planned, grouped and tasked; the orders of both kinds of battle; one
// record of every enemy force; three days of weather and air; no players, as in every scenario.
TEST(SampleScenario, HoldsTwoDivisionsWithTheirOrders) {
    const std::unique_ptr<ScenarioRun> run = OpenSample();
    ASSERT_NE(run, nullptr);
    ScenScenario& root = run->GetScenario();
    ASSERT_EQ(root.GetSides().size(), 2U);
    EXPECT_EQ(root.GetEndTime().GetMinutes() - root.GetStartTime().GetMinutes(), 3 * 1440);
    ASSERT_NE(root.GetWeatherRegion(), nullptr);
    EXPECT_EQ(root.GetWeatherRegion()->GetDays().size(), 3U);
    size_t forces = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
        SCOPED_TRACE(side->GetName());
        forces += side->GetForces().size();
        const ScenRealForce* top = side->GetTopForce();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(side->GetTopForceOfFirstCommand(), top);
        EXPECT_EQ(top->GetCommander() != nullptr, true);
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            SCOPED_TRACE(force->GetName());
            EXPECT_EQ(force->GetCommand(), top->GetCommand());
            ASSERT_NE(force->GetOpPlan(), nullptr);
            EXPECT_NE(force->GetOpPlan()->GetForceGroup(), nullptr);
            EXPECT_NE(force->GetIntelRecord(), nullptr);
            EXPECT_EQ(!force->GetSubUnits().empty(), force->GetCommander() != nullptr);
            // Forces on the map have their orders; the others wait to arrive.
            EXPECT_EQ(force->GetCurrentTask() != nullptr, force->IsOnMap());
            if (!force->IsOnMap()) {
                EXPECT_TRUE(force->GetMapStatus() == kMapStatusReinforcement ||
                            force->GetMapStatus() == kMapStatusInactive);
            }
        }
        const ScenReinforcementSchedule* schedule = side->GetCurrentReinforcementSchedule();
        ASSERT_NE(schedule, nullptr);
        std::set<int32_t> arrivalKinds;
        for (const CKepIDPtr<ScenReinforcement>& reinforcement : schedule->GetReinforcements())
            arrivalKinds.insert(reinforcement->GetKind());
        EXPECT_EQ(arrivalKinds, (std::set<int32_t>{0, 1, 2, 3, 4}));
        EXPECT_EQ(top->GetCommand()->GetPlayer(), nullptr);
        EXPECT_EQ(side->GetKnownEnemies().size(), side->GetEnemySide()->GetForces().size());
        EXPECT_EQ(side->GetAirAvailability().size(), 3U);
        EXPECT_EQ(side->GetVictoryConditions().size(), 2U);

        const std::set<int32_t> types = CurrentTaskTypes(*side.Get());
        EXPECT_TRUE(types.contains(kTaskMove));
        EXPECT_TRUE(HasMoveWithItsCompanies(*side.Get()));
        EXPECT_TRUE(HasAny(types, {kTaskDefend, kTaskHold}));
        EXPECT_TRUE(types.contains(kTaskAssault));
        EXPECT_TRUE(HasAny(types, {kTaskBombard, kTaskOnCallSupport}));
        EXPECT_TRUE(HasAny(types, {kTaskAttack, kTaskProbe}));
        EXPECT_TRUE(HasAny(types, {kTaskSecure, kTaskSecureBridge}));
    }
    EXPECT_GE(forces, 60U);
    EXPECT_LE(forces, 120U);
    const std::set<int32_t> defender = CurrentTaskTypes(*root.GetSides()[1].Get());
    EXPECT_TRUE(defender.contains(kTaskDelay));
    EXPECT_TRUE(defender.contains(kTaskWithdraw));
    EXPECT_TRUE(defender.contains(kTaskDenyBridge));

    // The rail bridge's crossing point holds the engineers' Deny Bridge plan.
    int32_t denied = 0;
    ForEachStored<ScenCrossingPoint>(
        &run->GetScenarioDatabase(), ScenCrossingPoint::kClassID, [&denied](ScenCrossingPoint& crossing) {
            if (crossing.GetKind() == ScenCrossingPoint::kKindRailBridge)
                denied +=
                    static_cast<int32_t>(crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans).size());
        });
    EXPECT_EQ(denied, 1);
}

// The whole battle with the forces holding their ground: the weather turns, the air and supply
// days come round, close air support arrives, every force acts each minute and digs in, the
// reinforcements arrive, the player's plan stands over his division, and the battle ends after three days
// with an outcome.
TEST(SampleScenario, RunsItsThreeDaysToAnOutcome) {
    const std::unique_ptr<ScenarioRun> run = OpenSample();
    ASSERT_NE(run, nullptr);
    ScenScenario& root = run->GetScenario();
    run->Start(11);
    // The person at the machine plays the first command with the staff's support, the staff AI the
    // other.
    const ScenSide& first = *root.GetSides()[0].Get();
    const ScenHumanPlayer* player = first.GetTopForce()->GetHumanPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetStaffSupport(), 1);
    const ScenPlayerPlan* plan = player->GetPlayerPlan();
    EXPECT_EQ(plan->GetHeadForce(), first.GetTopForce());
    EXPECT_FALSE(plan->GetStandingTasks().empty());
    EXPECT_NE(
        dynamic_cast<const ScenComputerPlayer*>(root.GetSides()[1]->GetTopForce()->GetCommand()->GetPlayer()),
        nullptr);
    std::ostringstream warnings;
    HeadlessGameLoop loop(root, run->GetScenarioDatabase(), warnings);
    std::set<int32_t> kinds;
    while (!root.IsEnded()) {
        for (const ScenQueuedEvent& queued : root.GetEventQueue())
            if (const ScenEvent* event = queued.Get())
                kinds.insert(event->GetEventType());
        loop.PlayMinute();
    }
    for (const int32_t kind :
         {ScenEvent::kTypeWeather, ScenEvent::kTypeDailyAir, ScenEvent::kTypeDailySupply,
          ScenEvent::kTypeCASArrival, ScenEvent::kTypeDefend, ScenEvent::kTypeReassessTask})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    int32_t dugIn = 0;
    int32_t waiting = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            dugIn += force->GetDeployment() >= kDeploymentDugIn ? 1 : 0;
            waiting += force->IsOnMap() ? 0 : 1;
        }
    EXPECT_GT(dugIn, 60);
    // Only the company that never arrives is still waiting on each side.
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(root.GetCurrentTime(), root.GetEndTime() + KSDuration(1));
}
