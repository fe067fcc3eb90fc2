#include "ai/planning/DeploymentState.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSSystem.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/core/ScenWithdrawal.h"
#include "scenario/core/ScenWithdrawalSchedule.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/ScenUnitHoldings.h"
#include "tests/fixtures/MoveStep.h"
#include "tests/fixtures/ScopedTaskDoctrine.h"
#include "tools/run_scenario/AssaultWatch.h"
#include "tools/run_scenario/HeadlessGameLoop.h"
#include "tools/run_scenario/RunReport.h"
#include "tools/run_scenario/RunScenarioOptions.h"
#include "tools/run_scenario/ScenarioChecksum.h"
#include "tools/run_scenario/ScenarioRun.h"
#include "tools/sample/ScenarioParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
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

// The sample started with the seed, with the headless loop that plays it minute by minute.
struct StartedSample {
    explicit StartedSample(int32_t seed) : run(OpenSample()) {
        if (!run)
            return;
        run->Start(seed);
        loop = std::make_unique<HeadlessGameLoop>(run->GetScenario(), run->GetScenarioDatabase(), warnings);
    }
    std::unique_ptr<ScenarioRun> run;
    std::ostringstream warnings;
    std::unique_ptr<HeadlessGameLoop> loop;
};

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

// Whether every force of the side's schedule that is to arrive has left the waiting list once its
// window has passed (it may since have been destroyed or withdrawn).
bool ArrivedAfterTheirWindows(const ScenSide& side, const KSDateTime& now) {
    for (const CKepIDPtr<ScenReinforcement>& reinforcement :
         side.GetCurrentReinforcementSchedule()->GetReinforcements()) {
        const ScenRealForce* force = reinforcement->GetForce();
        if (reinforcement->GetKind() != ScenReinforcement::kKindNoArrival &&
            reinforcement->GetArrivalUntil() < now &&
            !(force && force->GetMapStatus() != kMapStatusReinforcement))
            return false;
    }
    return true;
}

// Whether every force of the side that arrived by kind 1 since the last look came under a superior
// on the map; each arrival is noted once.
bool CameUnderCommandOnArrival(const ScenSide& side, std::set<const ScenRealForce*>& arrived) {
    for (const CKepIDPtr<ScenReinforcement>& reinforcement :
         side.GetCurrentReinforcementSchedule()->GetReinforcements()) {
        const ScenRealForce* force = reinforcement->GetForce();
        if (reinforcement->GetKind() != 1 || !force || !force->IsOnMap() || !arrived.insert(force).second)
            continue;
        const ScenRealForce* superior = force->GetCurrentSuperior();
        if (!superior || !superior->IsOnMap())
            return false;
    }
    return true;
}

std::vector<ScenCrossingPoint*> ListCrossingPoints(ScenarioRun& run) {
    std::vector<ScenCrossingPoint*> crossings;
    ForEachStored<ScenCrossingPoint>(
        &run.GetScenarioDatabase(), ScenCrossingPoint::kClassID,
        [&crossings](ScenCrossingPoint& crossing) { crossings.push_back(&crossing); });
    return crossings;
}

ScenCrossingPoint* FindRailBridge(ScenarioRun& run) {
    for (ScenCrossingPoint* crossing : ListCrossingPoints(run))
        if (crossing->GetKind() == ScenCrossingPoint::kKindRailBridge)
            return crossing;
    return nullptr;
}

// Plays the battle on to the end of its first day or until the rail bridge is ready to blow, or blown.
bool PreparesTheRailBridgeOnTheFirstDay(ScenarioRun& run, HeadlessGameLoop& loop) {
    ScenScenario& root = run.GetScenario();
    const ScenCrossingPoint* bridge = FindRailBridge(run);
    if (!bridge)
        return false;
    const int32_t work = bridge->GetDemolitionWork();
    while (!root.IsEnded() && root.GetCurrentTime() < root.GetStartTime() + KSDuration(1440)) {
        loop.PlayMinute();
        if (bridge->GetKind() == ScenCrossingPoint::kKindCrossingPoint || bridge->GetPreparation() == work)
            return true;
    }
    return false;
}

// The object ids of the forces whose Current plans on the crossing's deny list have Deny Bridge as
// their objective.
std::set<int32_t> CurrentDenyForces(const ScenCrossingPoint& crossing) {
    std::set<int32_t> forces;
    for (const CKepIDPtr<ScenMissionPlan>& plan : crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans))
        if (plan.Get() && plan->GetStatus() == ScenMissionPlan::kCurrent && plan->GetObjectiveTask() &&
            plan->GetObjectiveTask()->GetTaskType() == kTaskDenyBridge && plan->GetOpPlan() &&
            plan->GetOpPlan()->GetForce())
            forces.insert(plan->GetOpPlan()->GetForce()->GetObjectID());
    return forces;
}

// Whether one of the Current deny plans carries out an order its force's superior gave it.
bool DeniesOnItsSuperiorsOrder(const ScenCrossingPoint& crossing) {
    for (const CKepIDPtr<ScenMissionPlan>& plan : crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans)) {
        const ScenTask* boss = plan.Get() ? plan->GetBossTask() : nullptr;
        const ScenRealForce* force = boss && plan->GetOpPlan() ? plan->GetOpPlan()->GetForce() : nullptr;
        if (plan.Get() && plan->GetStatus() == ScenMissionPlan::kCurrent && force &&
            force->GetCurrentSuperior() && boss->GetAssigner() == force->GetCurrentSuperior())
            return true;
    }
    return false;
}

// The side's whole strength at the start, counted by the loss kinds: what the enemy could at most
// put out of action.
std::array<int64_t, ScenSide::kLossKinds> WholeStrength(const ScenSide& side, CKepDatabase& database) {
    auto* tally = AddObject<ScenSide>(database);
    for (const CKepIDPtr<ScenRealForce>& force : side.GetForces()) {
        tally->AddFirstKindLosses(force->GetCount());
        std::vector<ScenUnitEquipment> lines;
        force->ListEquipment(lines);
        for (const ScenUnitEquipment& line : lines)
            tally->AddEquipmentLoss(line.item.Get(), line.quantity);
    }
    return {tally->GetLossCount(ScenSide::kLossPersonnel), tally->GetLossCount(ScenSide::kLossVehicles),
            tally->GetLossCount(ScenSide::kLossIndirectFire)};
}

bool HasAny(const std::set<int32_t>& types, std::initializer_list<int32_t> wanted) {
    for (const int32_t type : wanted)
        if (types.contains(type))
            return true;
    return false;
}
} // namespace

// Each side scores the losses it inflicts: the enemy has men, tanks and guns, and every kind counts
// up to a maximum the fighting can reach, at most half the enemy's strength, so the result follows
// the casualties.
TEST(SampleScenario, LossesScoreUpToAMaximumTheFightingCanReach) {
    const std::unique_ptr<ScenarioRun> run = OpenSample();
    ASSERT_NE(run, nullptr);
    for (const CKepIDPtr<ScenSide>& side : run->GetScenario().GetSides()) {
        SCOPED_TRACE(side->GetName());
        const std::array<int64_t, ScenSide::kLossKinds> enemy =
            WholeStrength(*side->GetEnemySide(), run->GetScenarioDatabase());
        for (int32_t kind = ScenSide::kLossPersonnel; kind <= ScenSide::kLossIndirectFire; ++kind) {
            const int64_t maximum = side->GetLossMaximum(kind);
            const int64_t strength = enemy[static_cast<size_t>(kind - ScenSide::kLossPersonnel)];
            EXPECT_GT(side->GetLossValue(kind), 0) << kind;
            EXPECT_GT(maximum, 0) << kind;
            EXPECT_LE(maximum * 2, strength) << kind;
        }
    }
}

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
            EXPECT_NE(force->GetCommander(), nullptr);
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
        const ScenWithdrawalSchedule* withdrawals = side->GetCurrentWithdrawalSchedule();
        ASSERT_NE(withdrawals, nullptr);
        ASSERT_EQ(withdrawals->GetWithdrawals().size(), 1U);
        const ScenWithdrawal* withdrawal = withdrawals->GetWithdrawals()[0].Get();
        ASSERT_NE(withdrawal->GetForce(), nullptr);
        EXPECT_EQ(withdrawal->GetForce()->GetSide(), side.Get());
        EXPECT_LT(withdrawal->GetFirstTime(), withdrawal->GetSecondTime());
        EXPECT_EQ(top->GetCommand()->GetPlayer(), nullptr);
        EXPECT_EQ(side->GetKnownEnemies().size(), side->GetEnemySide()->GetForces().size());
        EXPECT_EQ(side->GetAirAvailability().size(), 3U);
        // Each objective's task is one of the side's tasks, after the division's own, so the player
        // finds it among his objectives and the division's staff plans for it.
        ASSERT_EQ(side->GetVictoryConditions().size(), 2U);
        ASSERT_FALSE(side->GetTasks().empty());
        EXPECT_EQ(side->GetTasks()[0]->GetTaskClass(), ScenTask::kClassOther);
        for (const CKepIDPtr<ScenVictoryCondition>& condition : side->GetVictoryConditions())
            EXPECT_TRUE(std::ranges::any_of(side->GetTasks(), [&](const CKepIDPtr<ScenTask>& task) {
                return task.Get() == condition->GetTask() &&
                       task->GetTaskClass() == ScenTask::kClassObjective;
            })) << condition->GetName();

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

    // The defender's side gives its division a Deny Bridge task at the rail bridge beside its
    // first; no crossing point holds a plan before the game: the staff makes them from the orders.
    const ScenSide& defenderSide = *root.GetSides()[1].Get();
    int32_t railBridgeOrders = 0;
    for (const CKepIDPtr<ScenTask>& task : defenderSide.GetTasks()) {
        const ScenCrossingPoint* crossing = root.FindCrossingPointAt(task->GetLocation());
        if (task->GetTaskType() == kTaskDenyBridge && crossing &&
            crossing->GetKind() == ScenCrossingPoint::kKindRailBridge) {
            EXPECT_EQ(task->GetForceGroup()->GetSubject(), defenderSide.GetTopForce());
            ++railBridgeOrders;
        }
    }
    EXPECT_EQ(railBridgeOrders, 1);
    // The attacker's side gives its division, beside its first task, the attack on the place where
    // the defender's covering battalion stands, timed for 09:00.
    const ScenSide& attackerSide = *root.GetSides()[0].Get();
    const auto covering =
        std::ranges::find_if(defenderSide.GetForces(), [](const CKepIDPtr<ScenRealForce>& force) {
            return force->GetName() == "1 Marrow Bdrs";
        });
    ASSERT_NE(covering, defenderSide.GetForces().end());
    EXPECT_TRUE(std::ranges::any_of(attackerSide.GetTasks(), [&](const CKepIDPtr<ScenTask>& task) {
        return task->GetTaskType() == kTaskAttack && task->GetLocation() == (*covering)->GetLocation() &&
               task->GetObjectiveTime() == root.GetStartTime() + KSDuration(4 * 60);
    }));
    for (const ScenCrossingPoint* crossing : ListCrossingPoints(*run))
        for (int32_t list = 0; list < 3; ++list)
            EXPECT_TRUE(crossing->GetMissionPlans(static_cast<ScenCrossingPoint::PlanList>(list)).empty());
}

// Each objective is judged over its own place, within the terrain's radius rather than across the
// whole division's footprint, and the defender holds each of its objectives where a force of its
// own stands.
TEST(SampleScenario, ObjectivesAreJudgedOverTheirPlaceAndHeldWhereTheDefenderStands) {
    StartedSample sample(1);
    ASSERT_NE(sample.run, nullptr);
    for (const CKepIDPtr<ScenSide>& side : sample.run->GetScenario().GetSides()) {
        ASSERT_EQ(side->GetVictoryConditions().size(), 2U);
        for (const CKepIDPtr<ScenVictoryCondition>& condition : side->GetVictoryConditions()) {
            const ScenTask& task = *condition->GetTask();
            EXPECT_LE(TaskDoctrine::ForTask(task).GetSecondaryValue(task), 500)
                << side->GetName() << ' ' << condition->GetName();
        }
    }
    ScenSide& defender = *sample.run->GetScenario().GetSides()[1].Get();
    for (const CKepIDPtr<ScenVictoryCondition>& condition : defender.GetVictoryConditions()) {
        const ScenTask& task = *condition->GetTask();
        defender.GetTopForce()->SetLocation(task.GetLocation());
        EXPECT_TRUE(TaskDoctrine::ForTask(task).IsObjectiveHeld(task)) << condition->GetName();
    }
}

// The whole battle with the forces holding their ground: the weather turns, the air and supply
// days come round, close air support arrives, the forces whose doctrine holds ground act each
// minute and dig in (those waiting for an attack or a probe to be planned do not), the
// reinforcements arrive once their windows are past, the rail bridge's crossing event runs for the
// defender's Deny Bridge order, the player's plan stands over his division, the sides' minute passes
// mark the ground they hold, and the battle ends after three days with an outcome, or sooner when a
// side surrenders.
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
    bool arrivedInTime = true;
    bool cameUnderCommand = true;
    std::set<const ScenRealForce*> arrivedByKindOne;
    std::set<const ScenRealForce*> dugIn;
    while (!root.IsEnded()) {
        for (const ScenQueuedEvent& queued : root.GetEventQueue())
            if (const ScenEvent* event = queued.Get())
                kinds.insert(event->GetEventType());
        loop.PlayMinute();
        for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
            arrivedInTime = arrivedInTime && ArrivedAfterTheirWindows(*side.Get(), root.GetCurrentTime());
            cameUnderCommand = CameUnderCommandOnArrival(*side.Get(), arrivedByKindOne) && cameUnderCommand;
            for (const CKepIDPtr<ScenRealForce>& force : side->GetForces())
                if (force->GetDeployment() >= kDeploymentDugIn)
                    dugIn.insert(force.Get());
        }
    }
    for (const int32_t kind :
         {ScenEvent::kTypeWeather, ScenEvent::kTypeDailyAir, ScenEvent::kTypeDailySupply,
          ScenEvent::kTypeCASArrival, ScenEvent::kTypeDefend, ScenEvent::kTypeReassessTask,
          ScenEvent::kTypeCrossing, ScenEvent::kTypeReinforcement})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    EXPECT_TRUE(arrivedInTime);
    // Each side's battalion arriving by kind 1 came under its division's command on arrival.
    EXPECT_EQ(arrivedByKindOne.size(), 2u);
    EXPECT_TRUE(cameUnderCommand);
    int32_t waiting = 0;
    int32_t cameOnMap = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            waiting += force->GetMapStatus() == kMapStatusReinforcement ? 1 : 0;
            cameOnMap += force->GetMapStatus() == kMapStatusReinforcement ? 0 : 1;
        }
    // Most forces that came onto the map dug in at some time. The count at the end alone measured
    // which attacks the last minutes of one seed happen to hold: a battle still on at its end
    // leaves many marching, assaulting or reorganising.
    EXPECT_GT(static_cast<int32_t>(dugIn.size()), cameOnMap / 2);
    // Only the company that never arrives is still waiting on each side.
    EXPECT_EQ(waiting, 2);
    // The sides' minute passes mark the ground each side holds, and no longer count as its own the
    // ground where only the enemy stands.
    for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
        SCOPED_TRACE(side->GetName());
        const auto own =
            static_cast<ControlCellState>(side->GetCellState(side->GetTopForce()->GetLocation()));
        EXPECT_TRUE(own == ControlCellState::Friendly || own == ControlCellState::Contested);
        const auto enemy = static_cast<ControlCellState>(
            side->GetCellState(side->GetEnemySide()->GetTopForce()->GetLocation()));
        EXPECT_NE(enemy, ControlCellState::Friendly);
    }
    // A side that surrenders, or whose top headquarters is destroyed, ends the battle there.
    const bool beaten = std::ranges::any_of(root.GetSides(), [](const CKepIDPtr<ScenSide>& side) {
        return side->GetSurrenderState() == ScenSide::kSurrendered ||
               side->GetTopForceOfFirstCommand()->GetMapStatus() == kMapStatusDestroyed;
    });
    if (beaten)
        EXPECT_LT(root.GetCurrentTime(), root.GetEndTime());
    else
        EXPECT_EQ(root.GetCurrentTime(), root.GetEndTime() + KSDuration(1));
}

namespace {
constexpr int64_t kFireRange = 2000;

// Stands in for the task doctrines where a battle must see fighting: a force fires at the nearest
// enemy on the map within 2000 m; else a force on a Move task marches its route a step a minute;
// else it defends where it stands.
class FightingDoctrine : public TaskDoctrine {
public:
    // Its forces never count as arrived: they fight or march on.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    void PerformAction(ScenTask& task) const override {
        ScenRealForce* force = task.GetSubjectForce();
        if (!force)
            return;
        if (ScenRealForce* enemy = FindNearestEnemy(*force))
            ScheduleFireEvent(task, enemy, enemy->GetLocation(), CKepFloat(1));
        else if (task.GetTaskType() != kTaskMove || !QueueMoveStep(task))
            ScheduleDefendEvent(task);
    }

private:
    static ScenRealForce* FindNearestEnemy(const ScenRealForce& force) {
        const ScenSide* side = force.GetSide();
        const ScenSide* enemies = side ? side->GetEnemySide() : nullptr;
        if (!enemies)
            return nullptr;
        ScenRealForce* nearest = nullptr;
        int64_t nearestSquared = kFireRange * kFireRange + 1;
        for (const CKepIDPtr<ScenRealForce>& entry : enemies->GetForces()) {
            ScenRealForce* enemy = entry.Get();
            if (!enemy || !enemy->IsOnMap())
                continue;
            const int64_t dx = enemy->GetLocation().GetX() - force.GetLocation().GetX();
            const int64_t dy = enemy->GetLocation().GetY() - force.GetLocation().GetY();
            if (dx * dx + dy * dy < nearestSquared) {
                nearest = enemy;
                nearestSquared = dx * dx + dy * dy;
            }
        }
        return nearest;
    }
};

// What six hours of the sample battle under the fighting doctrine did: every minute's checksum,
// how many forces moved, and the men lost by the forces each side had on the map at the start.
struct FightingRun {
    std::vector<uint64_t> checksums;
    int32_t moved = 0;
    std::vector<int32_t> menLost;
};

FightingRun PlayFightingBattle(int32_t seed, int32_t minutes) {
    const ScopedTaskDoctrine<FightingDoctrine> scope;
    FightingRun result;
    const std::unique_ptr<ScenarioRun> run = OpenSample();
    if (!run)
        return result;
    ScenScenario& root = run->GetScenario();
    run->Start(seed);
    struct Start {
        ScenRealForce* force;
        KSPoint<int32_t> location;
        int32_t men;
    };
    std::vector<std::vector<Start>> starts;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
        std::vector<Start>& sideStarts = starts.emplace_back();
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces())
            if (force->IsOnMap())
                sideStarts.push_back({force.Get(), force->GetLocation(), force->GetCount()});
    }
    std::ostringstream warnings;
    HeadlessGameLoop loop(root, run->GetScenarioDatabase(), warnings);
    for (int32_t minute = 0; minute < minutes && !root.IsEnded(); ++minute) {
        loop.PlayMinute();
        result.checksums.push_back(ComputeScenarioChecksum(run->GetScenarioDatabase()));
    }
    for (const std::vector<Start>& sideStarts : starts) {
        int32_t lost = 0;
        for (const Start& start : sideStarts) {
            lost += start.men - start.force->GetCount();
            result.moved += start.force->GetLocation() != start.location ? 1 : 0;
        }
        result.menLost.push_back(lost);
    }
    return result;
}
} // namespace

// With doctrines that march and fire in place of those that hold, six hours of the sample battle
// move forces and cost both sides men, and replay bit for bit from one seed; another seed plays
// another battle.
TEST(SampleScenario, AFightingBattleReplaysBitForBit) {
    const FightingRun first = PlayFightingBattle(11, 360);
    const FightingRun second = PlayFightingBattle(11, 360);
    ASSERT_EQ(first.checksums.size(), 360U);
    EXPECT_EQ(first.checksums, second.checksums);
    EXPECT_GT(first.moved, 0);
    ASSERT_EQ(first.menLost.size(), 2U);
    EXPECT_GT(first.menLost[0], 0);
    EXPECT_GT(first.menLost[1], 0);
    EXPECT_NE(PlayFightingBattle(12, 360).checksums, first.checksums);
}

// The defender's division has a Deny Bridge order at the rail bridge from its side. Its staff gives
// the bridge to a formation of its own, whose plan answers that order from its superior: the forces
// given the bridge in the first minutes still hold Current plans on its deny list hours later (a
// plan may be made afresh when the superior shares its missions out again), their forces march to
// the bridge and prepare it minute by minute. Within the first day the preparation is complete, or
// the bridge is blown if the enemy came near, in most battles but not all (the attacker may come
// near, a demolition fail and the work start afresh, or the work stop short): it is looked for in
// the first eight battles.
TEST(SampleScenario, TheDefendersDenyBridgeOrderIsKeptAndTheRailBridgePrepared) {
    constexpr int32_t kSeed = 5;
    constexpr int32_t kBattlesLookedAt = 8;
    const std::unique_ptr<ScenarioRun> run = OpenSample();
    ASSERT_NE(run, nullptr);
    ScenScenario& root = run->GetScenario();
    run->Start(kSeed);
    ScenCrossingPoint* bridge = FindRailBridge(*run);
    ASSERT_NE(bridge, nullptr);
    const int32_t work = bridge->GetDemolitionWork();
    std::ostringstream warnings;
    HeadlessGameLoop loop(root, run->GetScenarioDatabase(), warnings);
    const auto playUntil = [&](int32_t minute) {
        while (!root.IsEnded() && root.GetCurrentTime() < root.GetStartTime() + KSDuration(minute))
            loop.PlayMinute();
    };
    playUntil(5);
    const std::set<int32_t> firstForces = CurrentDenyForces(*bridge);
    ASSERT_FALSE(firstForces.empty());
    EXPECT_TRUE(DeniesOnItsSuperiorsOrder(*bridge));
    const int32_t firstPreparation = bridge->GetPreparation();

    playUntil(240);
    if (bridge->GetKind() != ScenCrossingPoint::kKindCrossingPoint) {
        EXPECT_EQ(CurrentDenyForces(*bridge), firstForces);
        EXPECT_TRUE(DeniesOnItsSuperiorsOrder(*bridge));
        EXPECT_GT(bridge->GetPreparation(), firstPreparation);
        // The defender's staff line tells the preparation; the attacker denies nothing.
        std::ostringstream lines;
        PrintStaffLines(lines, root, {});
        const std::string text = lines.str();
        const size_t defenderLine = text.find("staff Coalition");
        ASSERT_NE(defenderLine, std::string::npos);
        EXPECT_EQ(text.substr(0, defenderLine).find("denied"), std::string::npos);
        EXPECT_TRUE(text.ends_with("; denied RailBridge=" + std::to_string(bridge->GetPreparation()) + "/" +
                                   std::to_string(work) + "\n"));
    }

    bool ready = PreparesTheRailBridgeOnTheFirstDay(*run, loop);
    for (int32_t seed = 1; seed <= kBattlesLookedAt && !ready; ++seed)
        if (seed != kSeed) {
            StartedSample other(seed);
            ready = other.run && PreparesTheRailBridgeOnTheFirstDay(*other.run, *other.loop);
        }
    EXPECT_TRUE(ready);
}

namespace {

// What one seed's first day shows: each side's assaulting forces with their first and nearest
// distance from their assault's objective, by id, and the assaults that took ground.
struct FirstDay {
    struct Approach {
        int32_t first;
        int32_t nearest;
    };
    std::array<std::map<int32_t, Approach>, 2> assaults;
    std::vector<AssaultWatch::Taken> taken;
};

FirstDay PlayFirstDay(int32_t seed) {
    FirstDay day;
    StartedSample sample(seed);
    if (!sample.run)
        return day;
    ScenScenario& root = sample.run->GetScenario();
    AssaultWatch watch;
    while (!root.IsEnded() && root.GetCurrentTime() < root.GetStartTime() + KSDuration(1440)) {
        sample.loop->PlayMinute();
        watch.Observe(root);
        std::ranges::move(watch.DrainTaken(), std::back_inserter(day.taken));
        for (size_t index = 0; index < day.assaults.size(); ++index)
            for (const CKepIDPtr<ScenRealForce>& force : root.GetSides()[index]->GetForces()) {
                ScenTask* task = force->GetCurrentTask();
                if (!force->IsOnMap() || !task || task->GetTaskType() != kTaskAssault)
                    continue;
                const int32_t distance = (task->GetLocation() - force->GetLocation()).GetLength();
                auto [entry, added] = day.assaults[index].try_emplace(force->GetObjectID(),
                                                                      FirstDay::Approach{distance, distance});
                entry->second.nearest = std::min(entry->second.nearest, distance);
            }
    }
    return day;
}

// An Axis company takes ground its side saw the enemy hold, after closing over more than a
// kilometre and fighting on the way.
bool AnAxisCompanyTakesContestedGround(const FirstDay& day) {
    return std::ranges::any_of(day.taken, [](const AssaultWatch::Taken& assault) {
        return assault.side == "Axis" && assault.force.find("Coy") != std::string::npos &&
               assault.closedFrom > 1000 && assault.fightingMinutes > 0;
    });
}

} // namespace

// Both divisions are told to attack at a set hour on the first day: the attacker drives in the
// covering force in the morning and goes for Vessenford in the late afternoon, the defender
// counter-attacks the road bridge an hour later. Within that day each side's staff sends forces into
// the assault, and the attacker's assaults close with their objectives. Companies take a contested
// objective: they close with it while their side sees the enemy there and fight, come to stand on it
// once the cell is clear, and their tasks end completed. Whether that happens on the first day turns
// on how the morning's attack goes, which differs from battle to battle (in some the covering force
// holds all day; in about half of them no company takes such ground that day), so it is looked for
// in the first days of the sample's first eight battles.
TEST(SampleScenario, BothSidesAssaultOnTheFirstDay) {
    constexpr int32_t kAssaultsSeed = 3;
    constexpr int32_t kBattlesLookedAt = 8;
    const FirstDay day = PlayFirstDay(kAssaultsSeed);
    for (size_t index = 0; index < day.assaults.size(); ++index) {
        SCOPED_TRACE(index == 0 ? "Axis" : "Coalition");
        EXPECT_FALSE(day.assaults[index].empty());
    }
    // The attacker's assaults close. The defender's counter-attack, whose objective ends with the
    // battle, is planned as the last-minute attack once its full plan fails for time, and its
    // companies assault from where they stand without closing on the first day.
    EXPECT_TRUE(std::ranges::any_of(
        day.assaults[0], [](const auto& entry) { return entry.second.nearest < entry.second.first / 2; }));
    bool taken = AnAxisCompanyTakesContestedGround(day);
    for (int32_t seed = 1; seed <= kBattlesLookedAt && !taken; ++seed)
        taken = seed != kAssaultsSeed && AnAxisCompanyTakesContestedGround(PlayFirstDay(seed));
    EXPECT_TRUE(taken);
}

// An artillery battalion's headquarters directs its batteries' fire from among them: whatever its
// division orders, it never stands beyond its echelon distance from every battery for over an hour.
// Seed 2's first night has the defender's division move its guns and give them a defence of
// Vessenford.
TEST(SampleScenario, AnArtilleryHeadquartersStaysWithItsBatteries) {
    StartedSample sample(2);
    ASSERT_NE(sample.run, nullptr);
    ScenScenario& root = sample.run->GetScenario();
    std::vector<const ScenRealForce*> headquarters;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            const EstabForce* estab = force->GetEstabForce();
            if (estab && estab->GetFigures().branch == kBranchArtillery && !force->GetSubUnits().empty())
                headquarters.push_back(force.Get());
        }
    ASSERT_EQ(headquarters.size(), 2u);
    // Minutes each headquarters has stood apart from all its batteries, and the longest such spell.
    std::map<const ScenRealForce*, int32_t> apart;
    std::map<const ScenRealForce*, int32_t> longest;
    while (!root.IsEnded() && root.GetCurrentTime() < root.GetStartTime() + KSDuration(1500)) {
        sample.loop->PlayMinute();
        for (const ScenRealForce* hq : headquarters) {
            const int32_t reach = GetEchelonDistance(*hq, nullptr);
            bool batteryOnMap = false;
            bool near = false;
            for (const CKepIDPtr<ScenRealForce>& battery : hq->GetSubUnits())
                if (battery.Get() && battery->IsOnMap()) {
                    batteryOnMap = true;
                    near = near || (battery->GetLocation() - hq->GetLocation()).IsShorterThan(reach + 1);
                }
            const bool away = hq->IsOnMap() && IsInGoodOrder(hq->GetRoutStatus()) && batteryOnMap && !near;
            apart[hq] = away ? apart[hq] + 1 : 0;
            longest[hq] = std::max(longest[hq], apart[hq]);
        }
    }
    for (const ScenRealForce* hq : headquarters)
        EXPECT_LE(longest[hq], 60) << hq->GetName();
}
