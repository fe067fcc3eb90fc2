#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {
constexpr CKepFloat kWeightOne = CKepFloat(1);
constexpr CKepFloat kWeightFive = CKepFloat(5);

// Two forces keep no reserve; with a fire base of weight 1.0 four forces all assault (a quarter is
// more than the reserve's share of 682), whatever the draw; a fire base of weight 5.0 keeps back
// exactly three of six, and with the share halved one or two by the draw. Every count draws once
// from three forces up.
TEST(PlanAttackCountTest, TheReserveFollowsTheFireBasesWeight) {
    struct Case {
        CKepFloat weight;
        int32_t forces;
        bool halved;
        int32_t draw;
        int32_t reserve;
        int32_t assaults;
        int32_t draws;
    };
    const Case cases[] = {
        {kWeightOne, 2, false, 0, 0, 2, 0},     {kWeightOne, 4, false, 0, 1, 4, 1},
        {kWeightOne, 4, false, 4095, 0, 4, 1},  {kWeightFive, 6, false, 0, 3, 3, 1},
        {kWeightFive, 6, false, 4095, 3, 3, 1}, {kWeightFive, 6, true, 0, 2, 4, 1},
        {kWeightFive, 6, true, 4095, 1, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.forces << " forces, draw " << c.draw << (c.halved ? ", halved" : ""));
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        const PlanAttack::AssaultCount count = PlanAttack::CountAssaults(c.weight, c.forces, c.halved);
        EXPECT_EQ(count.reserve, c.reserve);
        EXPECT_EQ(count.assaults, c.assaults);
        EXPECT_EQ(draws.GetCount(), c.draws);
    }
}

// A reserve that would take every force leaves one to assault.
TEST(PlanAttackCountTest, TheReserveNeverTakesEveryForce) {
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    const PlanAttack::AssaultCount count = PlanAttack::CountAssaults(CKepFloat(500), 3, false);
    EXPECT_EQ(count.reserve, 2);
    EXPECT_EQ(count.assaults, 1);
}

class PlanAttackMultiAxisTest : public PlanDoctrineSuite {
protected:
    PlanAttackMultiAxisTest() {
        formation = &fixture.AxisWith(4);
        plan = fixture.AddPlan(formation->hq, kTaskAttack, {5000, 6900});
    }

    ScenTask* AddTask(CKepFloat priority) {
        ScenTask* task = formation->hq->GetPlanScheduling().CreateTask(formation->hq, kTaskAttack, plan, 0);
        task->SetPriority(priority);
        tasks.emplace_back(task);
        return task;
    }

    PlanningFixture::Formation* formation = nullptr;
    ScenMissionPlan* plan = nullptr;
    PlanAttack::TaskVector tasks;
};

// Three assault tasks of 6826 (5.0 / 3): the first met after the fire base becomes a Probe at the
// support position with 2253, the others keep 6826 less a third of that, 6075.
TEST_F(PlanAttackMultiAxisTest, TheSupportingAttackTakesAThirdOfOneAssaultsWeight) {
    const CKepFloat weight = CKepFloat(5) / CKepFloat(3);
    EXPECT_EQ(weight.GetRaw(), 6826);
    ScenTask* fireBase = AddTask(kWeightOne);
    ScenTask* first = AddTask(weight);
    ScenTask* second = AddTask(weight);
    ScenTask* third = AddTask(weight);
    const KSPoint<int32_t> point{5500, 6500};
    EXPECT_EQ(PlanAttack::MakeSupportingAttack(tasks, fireBase, weight, 3, point), first);
    EXPECT_EQ(first->GetTaskType(), kTaskProbe);
    EXPECT_EQ(first->GetPlanTaskType(), PlanAttack::kSupportingAttackTask);
    EXPECT_EQ(first->GetLocation(), point);
    EXPECT_EQ(first->GetPriority().GetRaw(), 2253);
    EXPECT_EQ(second->GetPriority().GetRaw(), 6075);
    EXPECT_EQ(third->GetPriority().GetRaw(), 6075);
    EXPECT_EQ(fireBase->GetPriority(), kWeightOne);
}

TEST_F(PlanAttackMultiAxisTest, WithoutAnAssaultTaskThereIsNoSupportingAttack) {
    ScenTask* fireBase = AddTask(kWeightOne);
    EXPECT_EQ(PlanAttack::MakeSupportingAttack(tasks, fireBase, kWeightOne, 1, {5500, 6500}), nullptr);
}

// Even odds always attack in depth, odds of 3 half the time; more than two tasks or odds of 5
// never do, and then draw nothing.
TEST_F(PlanAttackMultiAxisTest, TheOddsDecideAnAttackInDepth) {
    struct Case {
        int32_t ratio;
        int32_t count;
        int32_t draw;
        bool inDepth;
        int32_t draws;
    };
    const Case cases[] = {{4096, 2, 4095, true, 1},
                          {12288, 2, 2048, true, 1},
                          {12288, 2, 2049, false, 1},
                          {20480, 2, 0, false, 0},
                          {4096, 3, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", " << c.count << " tasks");
        plan->GetMissionTask()->GetSituation(false).forceRatioA = CKepFloat::FromRaw(c.ratio);
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(PlanAttack::Instance()->ChooseAttackInDepth(*plan, c.count), c.inDepth);
        EXPECT_EQ(draws.GetCount(), c.draws);
    }
}
} // namespace

namespace {
// At odds of 3 under an average commander at Normal rate the attack goes in without comparing
// options with the chance 0.05 (205), by one draw; a sub-unit within 2 km of the objective adds
// 0.25; with an H-hour window options are always compared, without a draw.
TEST_F(PlanAttackMultiAxisTest, TheOddsTheCommanderAndCloseForcesDecideWhetherOptionsAreCompared) {
    ScenTask& mission = *plan->GetMissionTask();
    mission.GetSituation(false).forceRatioA = CKepFloat(3);
    mission.SetMoveRate(kMoveRateNormal);
    formation->hq->GetCommander()->SetRating2(CKepFloat::FromRaw(2048));
    PlanAttack::ForceVector forces(formation->subUnits.begin(), formation->subUnits.end());
    struct Case {
        int32_t draw;
        bool compared;
    };
    RandomDraws draws;
    for (const Case& c : {Case{205, false}, Case{206, true}}) {
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(PlanAttack::Instance()->ShouldConsiderOptions(*plan, forces), c.compared) << c.draw;
    }
    formation->subUnits[0]->SetLocation({4000, 6900});
    for (const Case& c : {Case{1229, false}, Case{1230, true}}) {
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(PlanAttack::Instance()->ShouldConsiderOptions(*plan, forces), c.compared) << c.draw;
    }
    EXPECT_EQ(draws.GetCount(), 4);
    mission.SetHHourMinutes(mission.GetStartTime() + KSDuration(120));
    ASSERT_TRUE(mission.HasHHourWindow());
    EXPECT_TRUE(PlanAttack::Instance()->ShouldConsiderOptions(*plan, forces));
    EXPECT_EQ(draws.GetCount(), 4);
}
} // namespace

namespace {
// Two options are scored (four draws each) and sorted; at odds above 5 and Normal rate each assault task
// draws once for the second-best option (chance 0.3), at odds of 5 or at Max rate none draws and all go to
// the best, each taking its option's forming-up point.
TEST_F(PlanAttackMultiAxisTest, OnlyOverwhelmingOddsAtNormalRateDivideTheTasks) {
    ScenTask* fireBase = AddTask(kWeightOne);
    for (int32_t i = 0; i < 3; ++i)
        AddTask(kWeightOne);
    ScenTask& mission = *plan->GetMissionTask();
    struct Case {
        int32_t ratio;
        int32_t moveRate;
        int32_t extraDraws;
    };
    int32_t scoringDraws = -1;
    for (const Case& c :
         {Case{5, kMoveRateNormal, 0}, Case{6, kMoveRateMax, 0}, Case{6, kMoveRateNormal, 3}}) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", rate " << c.moveRate);
        mission.GetSituation(false).forceRatioA = CKepFloat(c.ratio);
        mission.SetMoveRate(c.moveRate);
        std::vector<AttackOption> options(2);
        options[0].SetFormingUpPoint({4000, 6000});
        options[1].SetFormingUpPoint({4000, 7800});
        RandomDraws draws;
        RandomDraws::SetNextDraw(4095);
        PlanAttack::Instance()->DistributeTasksToOptions(*plan, options, tasks, fireBase, nullptr);
        if (scoringDraws < 0) {
            scoringDraws = draws.GetCount();
            EXPECT_EQ(scoringDraws, 8) << "four for each option scored";
        }
        EXPECT_EQ(draws.GetCount(), scoringDraws + c.extraDraws);
        EXPECT_EQ(options[0].GetTaskCount() + options[1].GetTaskCount(), 3);
        if (c.extraDraws == 0) {
            ASSERT_EQ(options[0].GetTaskCount(), 3);
            for (const CKepPtr<ScenTask>& task : options[0].GetTasks())
                EXPECT_EQ(task->GetFirstPoint(), options[0].GetFormingUpPoint());
        }
    }
}
} // namespace

namespace {
// The H-hour is the option's earliest (start + approach 30 + form-up 20 = 51); the assault of 40
// ends at 92, where the reorganisation starts, keeping its 51 minutes: everything then ends at 142,
// before the reorganisation's old end of 150. An assault ending after the reorganisation's end
// cannot be timed.
TEST_F(PlanAttackMultiAxisTest, TheReorganisationFollowsTheAssaultAndTheEndsCloseUp) {
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    ScenTask* assault = AddTask(kWeightOne);
    ScenTask* reorg = AddTask(kWeightOne);
    AttackOption option;
    option.SetEarliestStart(now + KSDuration(1));
    option.SetApproachDuration(KSDuration(30));
    option.SetFormUpDuration(KSDuration(20));
    option.SetAssaultDuration(KSDuration(40));
    option.AddTask(assault);
    reorg->SetStartMinutes(now + KSDuration(100));
    reorg->SetEndMinutes(now + KSDuration(150));
    ASSERT_EQ(PlanAttack::Instance()->TimeChosenOptions(*plan, option, nullptr, reorg, nullptr), 0);
    const ScenTask& mission = *plan->GetMissionTask();
    EXPECT_EQ(mission.GetObjectiveTime(), now + KSDuration(51));
    EXPECT_EQ(assault->GetObjectiveTime(), now + KSDuration(51));
    EXPECT_EQ(reorg->GetStartTime(), now + KSDuration(92));
    EXPECT_EQ(reorg->GetObjectiveTime(), now + KSDuration(92));
    for (const ScenTask* task : std::initializer_list<const ScenTask*>{&mission, reorg, assault})
        EXPECT_EQ(task->GetEndTime(), now + KSDuration(142));

    reorg->SetStartMinutes(now + KSDuration(60));
    reorg->SetEndMinutes(now + KSDuration(80));
    EXPECT_EQ(PlanAttack::Instance()->TimeChosenOptions(*plan, option, nullptr, reorg, nullptr), 4);
}
} // namespace

namespace {
// The option's tasks are laid out strongest first, ties in their order (the fixture's companies have
// no fire at range 0, so an empty group ties with a company); an option with one task is left
// alone. At odds of 5 the pair stands line abreast: one draw for the pair, none for depth.
TEST_F(PlanAttackMultiAxisTest, TiedTasksKeepTheirOrderAndOnlyPairsDraw) {
    plan->GetMissionTask()->GetSituation(false).forceRatioA = CKepFloat(5);
    ScenTask* empty = AddTask(kWeightOne);
    ScenTask* manned = AddTask(kWeightOne);
    manned->GetForceGroup()->SetForceAlone(formation->subUnits[0]);
    empty->GetForceGroup()->Clear();
    AttackOption single;
    single.SetFormingUpPoint({4000, 6900});
    single.AddTask(empty);
    AttackOption pair = single;
    pair.AddTask(manned);
    RandomDraws draws;
    PlanAttack::Instance()->LayOutOptionTasks(*plan, single, nullptr);
    EXPECT_EQ(draws.GetCount(), 0);
    PlanAttack::Instance()->LayOutOptionTasks(*plan, pair, nullptr);
    EXPECT_EQ(draws.GetCount(), 1);
    ASSERT_EQ(pair.GetTaskCount(), 2);
    EXPECT_EQ(pair.GetTasks()[0].Get(), empty);
    EXPECT_EQ(pair.GetTasks()[1].Get(), manned);
}
} // namespace

namespace {
// With the forming-up point given there is a single option. When nobody mans the assault tasks
// (the manoeuvre group has no force left) they all leave the plan, the option gets no task, and
// there is nothing to lay out or time: the attack fails with 6 and the H-hour stays as it was.
TEST_F(PlanAttackMultiAxisTest, AGivenPointWithNoMannedAssaultFailsWithoutTiming) {
    ScenTask& mission = *plan->GetMissionTask();
    mission.SetFirstPoint({3500, 6900});
    const KSDateTime hHour = mission.GetObjectiveTime();
    ScenRealForce* hq = formation->hq;
    ScenTask* reorg = hq->GetPlanScheduling().CreateTask(hq, kTaskReorg, plan, 0);
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    reorg->SetStartMinutes(now + KSDuration(600));
    reorg->SetEndMinutes(now + KSDuration(660));
    const size_t planTasks = plan->GetPlanTasks().size();
    PlanAttack::ForceVector forces(formation->subUnits.begin(), formation->subUnits.end());
    const CPtr<ScenForceGroup> nobody = new ScenForceGroup;
    ScenTask* fireBase = nullptr;
    bool inPlace = false;
    EXPECT_EQ(PlanAttack::Instance()->PlanMultiAxisAttack(*plan, tasks, *nobody, reorg, fireBase, forces,
                                                          inPlace, *nobody),
              PlanAttack::kOptionFailure);
    EXPECT_TRUE(tasks.empty());
    EXPECT_EQ(plan->GetPlanTasks().size(), planTasks);
    EXPECT_EQ(mission.GetObjectiveTime(), hHour);
    EXPECT_EQ(reorg->GetStartTime(), now + KSDuration(600));
}
} // namespace
