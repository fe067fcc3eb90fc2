#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
const PlanAttack& Attack() {
    return *PlanAttack::Instance();
}

class PlanAttackFlowTest : public PlanDoctrineSuite {
protected:
    // The companies lead sub-units of their own, which is what makes them assault on their own.
    void MakeCompaniesHeadquarters() {
        EstabForce::Figures figures = fixture.GetCompanyTemplate()->GetFigures();
        figures.combatClass = kCombatHQ;
        fixture.GetCompanyTemplate()->SetFigures(figures);
    }

    // The plan's objective ends so many minutes from now, as does the scenario.
    void EndBattleIn(ScenMissionPlan& plan, int32_t minutes) {
        const KSDateTime end = fixture.GetRoot().GetCurrentTime() + KSDuration(minutes);
        fixture.GetRoot().SetEndTime(end);
        plan.GetObjectiveTask()->SetEndMinutes(end);
        plan.GetMissionTask()->SetEndMinutes(end);
    }

    KSDateTime Now() { return fixture.GetRoot().GetCurrentTime(); }

    // 5000 m out, beyond the 2000 m a battalion commands over, the HQ holds 2000 m short of the
    // objective, two fifths of the way back to where it stands. The way back is laid off along a
    // fixed-point bearing, so the hold is taken as that point when it lies within two metres of it.
    static void ExpectHeldWithinReach(const ScenMissionPlan& plan, SubTask& hold) {
        const KSPoint<int32_t> objective = plan.GetMissionTask()->GetLocation();
        const KSSize<int32_t> back = plan.GetForce()->GetLocation() - objective;
        ASSERT_EQ(back.GetLength(), 5000);
        const KSPoint<int32_t> behind{objective.GetX() + back.GetCX() * 2 / 5,
                                      objective.GetY() + back.GetCY() * 2 / 5};
        const KSSize<int32_t> off = hold.location - behind;
        EXPECT_LE(std::abs(off.GetCX()), 2);
        EXPECT_LE(std::abs(off.GetCY()), 2);
        hold.location = behind;
    }

    // The last-minute attack ten minutes before the battle ends; the HQ's hold, the last task,
    // checked and taken as the point within its reach.
    std::vector<SubTask> PlanAtTheBattlesEnd(ScenMissionPlan& plan) {
        EndBattleIn(plan, 10);
        EXPECT_EQ(Attack().MakePlan(plan), 0);
        std::vector<SubTask> tasks = SubTasksOf(plan);
        if (!tasks.empty())
            ExpectHeldWithinReach(plan, tasks.back());
        return tasks;
    }
};

// A plan without objective or mission task cannot be planned; an HQ without unit template or
// commander is planned all the same.
TEST_F(PlanAttackFlowTest, MissingPartsGiveAFailureOrAPlainPlanNeverACrash) {
    ScenMissionPlan* noObjective = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
    noObjective->SetObjectiveTask(nullptr);
    EXPECT_EQ(Attack().MakePlan(*noObjective), 4);
    ScenMissionPlan* noMission = fixture.AddAttackPlan(4, {kTaskAttack, std::nullopt, std::nullopt});
    noMission->SetMissionTask(nullptr);
    EXPECT_EQ(Attack().MakePlan(*noMission), 4);
    ScenMissionPlan* bare = fixture.AddAttackPlan(0, {kTaskAttack, std::nullopt, std::nullopt});
    bare->GetForce()->SetEstabForce(nullptr);
    bare->GetForce()->SetCommander(nullptr);
    EXPECT_NO_FATAL_FAILURE(Attack().MakePlan(*bare));
}

// Three minutes before the objective's end the HQ defends where its mission's force stands.
TEST_F(PlanAttackFlowTest, WithNoTimeLeftTheHqDefendsWhereItStands) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
    plan->GetObjectiveTask()->SetEndMinutes(Now() + KSDuration(3));
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, kTaskDefend);
    EXPECT_EQ(tasks[0].location, plan->GetForce()->GetLocation());
}

// The time left is read unsigned: an objective that ended ten minutes ago counts as far off, and the
// full attack is planned.
TEST_F(PlanAttackFlowTest, AnObjectiveEndedTenMinutesAgoGetsTheFullAttack) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(0, {kTaskAttack, std::nullopt, std::nullopt});
    plan->GetObjectiveTask()->SetEndMinutes(Now() - KSDuration(10));
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    EXPECT_NE(plan->GetTaskByPlanType(PlanAttack::kFireBaseTask), nullptr);
    EXPECT_NE(plan->GetTaskByPlanType(PlanAttack::kAssaultTask), nullptr);
}

// Standing exactly on the objective, the HQ defends it without looking at the grid.
TEST_F(PlanAttackFlowTest, AnHqOnItsObjectiveDefendsIt) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
    const KSPoint<int32_t> here = plan->GetForce()->GetLocation();
    plan->GetMissionTask()->SetLocation(here);
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, kTaskDefend);
    EXPECT_EQ(tasks[0].location, here);
}

// A player's HQ whose superior names a forming-up point 5 km off first moves there: its mission's
// last point becomes that point.
TEST_F(PlanAttackFlowTest, AFollowOnAttackFirstMovesToTheSuperiorsFormingUpPoint) {
    const KSPoint<int32_t> formingUp{5000, 2900};
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(4, kTaskAttack, formingUp);
    ASSERT_EQ((formingUp - plan->GetForce()->GetLocation()).GetLength(), 5000);
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    EXPECT_EQ(plan->GetMissionTask()->GetLocation(), formingUp);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, kTaskMove);
}

// At the superior's forming-up point the HQ attacks from it: it forms up there without an approach.
TEST_F(PlanAttackFlowTest, AFollowOnAttackAtTheFormingUpPointAttacksFromIt) {
    const KSPoint<int32_t> formingUp{4500, 5500};
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(0, kTaskAttack, formingUp);
    plan->GetForce()->SetLocation(formingUp);
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    EXPECT_NE(plan->GetTaskByPlanType(PlanAttack::kFireBaseTask), nullptr);
    const ScenTask* formUp = plan->GetTaskByPlanType(PlanAttack::kFormUpTask);
    ASSERT_NE(formUp, nullptr);
    EXPECT_EQ(formUp->GetLocation(), formingUp);
    EXPECT_EQ(plan->GetTaskByPlanType(PlanAttack::kApproachTask), nullptr);
}

// A probe ten minutes before the battle ends has no time for a plan: every On Map sub-unit probes
// the objective on its own and the HQ defends behind them.
TEST_F(PlanAttackFlowTest, AtTheBattlesEndEverySubUnitAttacksAndTheHqDefends) {
    MakeCompaniesHeadquarters();
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskProbe, std::nullopt, std::nullopt});
    const std::vector<SubTask> tasks = PlanAtTheBattlesEnd(*plan);
    ASSERT_FALSE(tasks.empty());
    const KSPoint<int32_t> objective = plan->GetMissionTask()->GetLocation();
    const std::vector<SubTask> expected = {
        {kTaskProbe, PlanAttack::kAxisAttackTask, 1, 10, objective},
        {kTaskProbe, PlanAttack::kAxisAttackTask, 1, 10, objective},
        {kTaskDefend, PlanAttack::kAxisAttackTask, 1, 10, tasks.back().location}};
    EXPECT_EQ(tasks, expected);
    const ScenTask* mission = plan->GetMissionTask();
    EXPECT_EQ(mission->GetEndTime(), Now() + KSDuration(10));
    EXPECT_EQ(mission->GetObjectiveTime(), mission->GetStartTime());
}

// With guns in its fire group the HQ of six companies still goes to hold within its reach of the
// objective: the battery, the only force that can bombard, holds where it stands and fires from
// there on its own.
TEST_F(PlanAttackFlowTest, AtTheBattlesEndTheGunsHoldWhereTheyStandAndTheHqWithinItsReach) {
    MakeCompaniesHeadquarters();
    EstabForce* company = fixture.GetCompanyTemplate();
    EstabCapability noBombard = *company->GetCapability(kTaskBombard);
    noBombard.allowed = 0;
    company->SetCapability(kTaskBombard, noBombard);
    EstabForce* guns = fixture.GetBatteryTemplate();
    EstabForce::Figures figures = guns->GetFigures();
    figures.branch = kBranchArtillery;
    figures.basicsHolding = CKepFloat(100);
    guns->SetFigures(figures);
    EstabFireValueRow reach;
    reach.bombardRange = 9000;
    guns->SetFireValues(1, reach);
    ScenMissionPlan* plan = fixture.AddAttackPlan(6, {kTaskProbe, std::nullopt, std::nullopt});
    ScenRealForce* battery = fixture.AttackerWith(6).subUnits.back();
    battery->SetSupplyLevelA(CKepFloat(100));
    const std::vector<SubTask> tasks = PlanAtTheBattlesEnd(*plan);
    ASSERT_FALSE(tasks.empty());
    const KSPoint<int32_t> objective = plan->GetMissionTask()->GetLocation();
    std::vector<SubTask> expected(6, {kTaskProbe, PlanAttack::kAxisAttackTask, 1, 10, objective});
    expected.push_back({kTaskDefend, PlanAttack::kAxisAttackTask, 1, 10, battery->GetLocation()});
    expected.push_back({kTaskDefend, PlanAttack::kAxisAttackTask, 1, 10, tasks.back().location});
    EXPECT_EQ(tasks, expected);
}

// An HQ three kilometres behind its two sub-unit headquarters, which stand a kilometre before the
// objective, assaults in place: the attack forms up where its units stand, not back at the HQ.
TEST_F(PlanAttackFlowTest, AnAssaultInPlaceFormsUpWhereItsUnitsStandNotBehindThem) {
    MakeCompaniesHeadquarters();
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
    const KSPoint<int32_t> objective = plan->GetMissionTask()->GetLocation();
    const std::vector<ScenRealForce*>& units = fixture.AttackerWith(2).subUnits;
    ASSERT_EQ(units.size(), 2u);
    units[0]->SetLocation({objective.GetX() - 600, objective.GetY() - 800});
    units[1]->SetLocation({objective.GetX() + 600, objective.GetY() - 800});
    plan->GetForce()->SetLocation({objective.GetX(), objective.GetY() - 3000});
    AttackOption option;
    ASSERT_EQ(Attack().PlanAssaultInPlace(*plan, option, Now() + KSDuration(1), Now() + KSDuration(600),
                                          kCommittedShare),
              0);
    EXPECT_EQ(option.GetFormingUpPoint(), KSPoint<int32_t>(objective.GetX(), objective.GetY() - 800));
    // Without units nearer the objective, it forms up where the HQ stands.
    for (ScenRealForce* unit : units)
        unit->SetLocation({objective.GetX(), objective.GetY() - 3500});
    ASSERT_EQ(Attack().PlanAssaultInPlace(*plan, option, Now() + KSDuration(1), Now() + KSDuration(600),
                                          kCommittedShare),
              0);
    EXPECT_EQ(option.GetFormingUpPoint(), plan->GetForce()->GetLocation());
}

// A superior's forming-up point three kilometres back from units that stand a kilometre before
// the objective is not where they form up: they form up where they stand.
TEST_F(PlanAttackFlowTest, AGivenFormingUpPointBehindTheUnitsIsWhereTheyStand) {
    MakeCompaniesHeadquarters();
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
    const KSPoint<int32_t> objective = plan->GetMissionTask()->GetLocation();
    plan->GetMissionTask()->SetFirstPoint({objective.GetX(), objective.GetY() - 3000});
    for (ScenRealForce* unit : fixture.AttackerWith(2).subUnits)
        unit->SetLocation({objective.GetX(), objective.GetY() - 1000});
    AttackOption option;
    Attack().PlanAssaultFromGivenPoint(*plan, option, Now() + KSDuration(1), Now() + KSDuration(600),
                                       kCommittedShare);
    EXPECT_EQ(option.GetFormingUpPoint(), KSPoint<int32_t>(objective.GetX(), objective.GetY() - 1000));
}

// However late in the battle the attack is planned, the plan's task times hold together: when the
// normal plan fails for lack of time and the last-minute attack takes over, nothing of the failed
// plan, such as a fire base it never timed, is left in the plan.
TEST_F(PlanAttackFlowTest, AtTheBattlesEndTheLastMinuteAttackLeavesNothingOfTheFailedPlan) {
    for (const int32_t minutes : {30, 45, 60, 90, 120, 150, 180, 240}) {
        ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskAttack, std::nullopt, std::nullopt});
        EndBattleIn(*plan, minutes);
        EXPECT_EQ(Attack().MakePlan(*plan), 0) << minutes;
        EXPECT_TRUE(plan->CheckTaskTimes()) << minutes;
    }
}

// An HQ that stands within its echelon's reach of the objective (2000 m for a battalion) holds
// where it stands in the last-minute attack.
TEST_F(PlanAttackFlowTest, AtTheBattlesEndAnHqWithinItsReachHoldsWhereItStands) {
    MakeCompaniesHeadquarters();
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskProbe, std::nullopt, std::nullopt});
    const KSPoint<int32_t> objective = plan->GetMissionTask()->GetLocation();
    const KSPoint<int32_t> here{objective.GetX() - 1200, objective.GetY() - 1500};
    plan->GetForce()->SetLocation(here);
    EndBattleIn(*plan, 10);
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[2], (SubTask{kTaskDefend, PlanAttack::kAxisAttackTask, 1, 10, here}));
}

// Without sub-units on the map the HQ reorganises In-Situ where it stands and assaults in Line
// once that is done.
TEST_F(PlanAttackFlowTest, AtTheBattlesEndAnHqAloneReorganisesAndAssaultsInLine) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(0, {kTaskAttack, std::nullopt, std::nullopt});
    EndBattleIn(*plan, 10);
    EXPECT_EQ(Attack().MakePlan(*plan), 0);
    const ScenTask* reorg = plan->GetTaskByPlanType(PlanAttack::kFormUpTask);
    ASSERT_NE(reorg, nullptr);
    EXPECT_EQ(reorg->GetTaskType(), kTaskReorg);
    EXPECT_EQ(reorg->GetFormationType(), 10);
    EXPECT_EQ(reorg->GetLocation(), plan->GetForce()->GetLocation());
    EXPECT_EQ(reorg->GetStartTime(), Now() + KSDuration(1));
    const ScenTask* assault = plan->GetTaskByPlanType(PlanAttack::kAssaultTask);
    if (reorg->GetEndTime() < Now() + KSDuration(10)) {
        ASSERT_NE(assault, nullptr);
        EXPECT_EQ(assault->GetFormationType(), 2);
        EXPECT_EQ(assault->GetStartTime(), reorg->GetEndTime() + KSDuration(1));
        EXPECT_EQ(plan->GetMissionTask()->GetObjectiveTime(), assault->GetStartTime());
    } else {
        EXPECT_EQ(assault, nullptr);
    }
}
} // namespace

namespace {
class PlanAttackRetryTest : public PlanAttackFlowTest {
protected:
    // The mission ends 200 minutes from now, the objective so many minutes later; the reorganisation
    // runs over the mission's last 30 minutes; the option fell 20 minutes short.
    void Prepare(ScenMissionPlan& plan, int32_t objectiveMargin) {
        mission = plan.GetMissionTask();
        mission->SetEndMinutes(Now() + KSDuration(200));
        plan.GetObjectiveTask()->SetEndMinutes(Now() + KSDuration(200 + objectiveMargin));
        ScenRealForce* hq = plan.GetForce();
        reorg = hq->GetPlanScheduling().CreateTask(hq, kTaskReorg, &plan, 0);
        reorg->SetStartMinutes(Now() + KSDuration(171));
        reorg->SetEndMinutes(Now() + KSDuration(200));
        option.SetShortfall(KSDuration(20));
    }

    bool Retry(ScenMissionPlan& plan) {
        bool inPlace = false;
        bool dropReorg = false;
        return Attack().RetryWithMoreTime(plan, assault, reorg, option, inPlace, dropReorg);
    }

    ScenTask* mission = nullptr;
    ScenTask* reorg = nullptr;
    AttackOption option;
    CKepPtr<ScenTask> assault;
};

// 20 minutes short asks for 25 (20 x 1.25); the objective's 30 minutes of margin give them: the
// mission starts with the objective and ends 25 minutes later, the reorganisation with it.
TEST_F(PlanAttackRetryTest, TheObjectivesOwnMarginGivesAQuarterMoreThanTheShortfall) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(0, {kTaskAttack, std::nullopt, std::nullopt});
    Prepare(*plan, 30);
    mission->SetStartMinutes(Now() + KSDuration(5));
    Retry(*plan);
    EXPECT_EQ(mission->GetStartTime(), plan->GetObjectiveTask()->GetStartTime());
    EXPECT_EQ(mission->GetEndTime(), Now() + KSDuration(225));
    EXPECT_EQ(reorg->GetStartTime(), Now() + KSDuration(196));
    EXPECT_EQ(reorg->GetEndTime(), Now() + KSDuration(225));
}

// A player's HQ takes no time from its superiors: with too little margin of its own the retry fails
// and nothing moves; so does a retry without a reorganisation.
TEST_F(PlanAttackRetryTest, APlayersHqNeverTakesTimeFromItsSuperiors) {
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(0, kTaskAttack, kNullLocation);
    Prepare(*plan, 10);
    EXPECT_FALSE(Retry(*plan));
    EXPECT_EQ(mission->GetEndTime(), Now() + KSDuration(200));
    EXPECT_EQ(reorg->GetEndTime(), Now() + KSDuration(200));
    reorg = nullptr;
    EXPECT_FALSE(Retry(*plan));
}

// The objective ends 10 minutes after the boss task, and the superior's plans give back nothing:
// the time found falls 10 minutes short of that slack. Less than nothing is never taken, so the
// retry fails and the mission and reorganisation keep their times rather than end earlier.
TEST_F(PlanAttackRetryTest, TimeFoundShortOfTheSlackMovesNothingEarlier) {
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(0, kTaskAttack, kNullLocation);
    plan->GetForce()->SetReportsToPlayer(false);
    Prepare(*plan, 10);
    ScenTask* boss = fixture.AddTask(kTaskAttack, plan->GetObjectiveTask()->GetAssigner());
    boss->SetStartMinutes(Now());
    boss->SetEndMinutes(Now() + KSDuration(200));
    plan->SetBossTask(boss);
    EXPECT_FALSE(Retry(*plan));
    EXPECT_EQ(mission->GetEndTime(), Now() + KSDuration(200));
    EXPECT_EQ(reorg->GetStartTime(), Now() + KSDuration(171));
    EXPECT_EQ(reorg->GetEndTime(), Now() + KSDuration(200));
}
} // namespace
