#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {
// One planned task as the golden lists give it: type, role, priority (20.12), start, end and
// H-hour in minutes from now, location.
struct PlannedTask {
    int32_t type;
    int32_t planTaskType;
    int32_t priority;
    int32_t start;
    int32_t end;
    int32_t hHour;
    KSPoint<int32_t> location;
    bool operator==(const PlannedTask&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlannedTask& task) {
    return out << "{" << task.type << ", " << task.planTaskType << ", " << task.priority << ", " << task.start
               << ", " << task.end << ", " << task.hHour << ", {" << task.location.GetX() << ", "
               << task.location.GetY() << "}}";
}

class PlanAttackGoldenTest : public PlanDoctrineSuite {
protected:
    PlanAttackGoldenTest() {
        EstabForce::Figures figures = fixture.GetCompanyTemplate()->GetFigures();
        figures.combatClass = kCombatHQ;
        fixture.GetCompanyTemplate()->SetFigures(figures);
    }

    std::vector<PlannedTask> Plan(int32_t subUnits, int32_t type, int32_t seed,
                                  std::optional<int32_t> hHourIn = std::nullopt) {
        ScenMissionPlan* plan = fixture.AddAttackPlan(subUnits, {type, hHourIn, std::nullopt});
        KSRandom::Seed(seed);
        result = PlanAttack::Instance()->MakePlan(*plan);
        const KSDateTime now = fixture.GetRoot().GetCurrentTime();
        std::vector<PlannedTask> tasks;
        for (const auto& entry : plan->GetPlanTasks())
            if (const ScenTask* task = entry.Get())
                tasks.push_back({task->GetTaskType(), task->GetPlanTaskType(), task->GetPriority().GetRaw(),
                                 (task->GetStartTime() - now).GetMinutes(),
                                 (task->GetEndTime() - now).GetMinutes(),
                                 (task->GetObjectiveTime() - now).GetMinutes(), task->GetLocation()});
        return tasks;
    }

    int32_t result = -1;
    // The seed is the plan's own: the generator's state is given back afterwards.
    RandomDraws draws;
};

using PlannedTasks = std::vector<PlannedTask>;

// The Attack of the fixture's headquarters 5 km from its objective, seed 7, with 0, 2, 4 and 6
// sub-units on the map; the objective ends with the scenario, 4320 minutes after the suite's now. Alone, the
// HQ holds a fire base, approaches, forms up, assaults and reorganises; with sub-units, the staff goes in at
// once without comparing options (the draw), each assault its own axis task, the reorganisation the fire
// base's defence. With no guns to give fire, the HQ neither drives ahead of its sub-units to that fire
// base nor holds it where it stands or beyond its echelon's 2 km from the objective: it sets off so
// late that it arrives as the staff expects them to have passed their orders and marched up to the
// objective, five and a half to seven hours on.
const std::pair<int32_t, PlannedTasks> kAttacks[] = {
    {0,
     {
         {kTaskDefend, PlanAttack::kFireBaseTask, 5331, 1, 268, 1, {3450, 4650}},
         {kTaskReorg, PlanAttack::kReorgTask, 4096, 269, 304, 269, {5000, 5500}},
         {kTaskAssault, PlanAttack::kAssaultTask, 20480, 209, 268, 209, {5000, 5500}},
         {kTaskReorg, PlanAttack::kFormUpTask, 4096, 185, 208, 185, {4350, 4250}},
         {kTaskMove, PlanAttack::kApproachTask, 4096, 1, 184, 1, {4350, 4250}},
     }},
    {2,
     {
         {kTaskDefend, PlanAttack::kFireBaseTask, 4277, 330, 4288, 330, {3450, 7350}},
         {kTaskDefend, PlanAttack::kReorgTask, 4096, 4289, 4320, 4289, {3450, 7350}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 10240, 1, 4320, 1, {5000, 8200}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 10240, 1, 4320, 1, {5000, 8200}},
         {kTaskMove, PlanAttack::kMoveToFireBaseTask, 4096, 178, 329, 178, {3450, 7350}},
     }},
    {4,
     {
         {kTaskDefend, PlanAttack::kFireBaseTask, 3225, 428, 4281, 428, {3659, 4384}},
         {kTaskDefend, PlanAttack::kReorgTask, 4096, 4282, 4320, 4282, {3659, 4384}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 4320, 1, {5000, 2900}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 4320, 1, {5000, 2900}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 4320, 1, {5000, 2900}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 4320, 1, {5000, 2900}},
         {kTaskMove, PlanAttack::kMoveToFireBaseTask, 4096, 293, 427, 293, {3659, 4384}},
     }},
    {6,
     {
         {kTaskDefend, PlanAttack::kFireBaseTask, 4277, 414, 4275, 414, {3647, 7073}},
         {kTaskDefend, PlanAttack::kReorgTask, 4096, 4276, 4320, 4276, {3647, 7073}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 4096, 1, 4320, 1, {5000, 5600}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 4096, 1, 4320, 1, {5000, 5600}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 4096, 1, 4320, 1, {5000, 5600}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 4096, 1, 4320, 1, {5000, 5600}},
         {kTaskAttack, PlanAttack::kAxisAttackTask, 4096, 1, 4320, 1, {5000, 5600}},
         {kTaskMove, PlanAttack::kMoveToFireBaseTask, 4096, 279, 413, 279, {3647, 7073}},
     }},
};

class PlanAttackGoldenList : public PlanAttackGoldenTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PlanAttackGoldenList, TheAttackOfZeroTwoFourAndSixSubUnits) {
    const auto& [subUnits, expected] = kAttacks[GetParam()];
    EXPECT_EQ(Plan(subUnits, kTaskAttack, 7), expected);
    EXPECT_EQ(result, 0);
}

// A Probe is planned as the Attack, its axis tasks Probes.
TEST_P(PlanAttackGoldenList, TheProbeIsPlannedAsTheAttack) {
    auto [subUnits, expected] = kAttacks[GetParam()];
    for (PlannedTask& task : expected)
        if (task.planTaskType == PlanAttack::kAxisAttackTask)
            task.type = kTaskProbe;
    EXPECT_EQ(Plan(subUnits, kTaskProbe, 7), expected);
}

INSTANTIATE_TEST_SUITE_P(SubUnits, PlanAttackGoldenList, ::testing::Range(size_t{0}, std::size(kAttacks)));

// With an H-hour window the staff always compares options: the four assault tasks share the best
// option, laid out line abreast in two pairs, all at the H-hour, the reorganisation after the
// assault. The HQ without guns does not wait out the attack where it stands, 5 km back, nor drive
// ahead at once: it sets off for its fire base, 1.9 km short of the assaults' objectives (within its
// echelon's 2 km), so late that it stands there at the H-hour.
TEST_F(PlanAttackGoldenTest, AnHHourWindowComparesOptionsAndLaysTheAssaultsOut) {
    const PlannedTasks expected = {
        {kTaskDefend, PlanAttack::kFireBaseTask, 3225, 300, 419, 300, {3659, 4384}},
        {kTaskDefend, PlanAttack::kReorgTask, 4096, 420, 458, 420, {3659, 4384}},
        {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 458, 300, {5423, 3157}},
        {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 458, 300, {4577, 2642}},
        {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 458, 300, {4961, 2008}},
        {kTaskAttack, PlanAttack::kAxisAttackTask, 5120, 1, 458, 300, {5807, 2523}},
        {kTaskMove, PlanAttack::kMoveToFireBaseTask, 4096, 165, 299, 165, {3659, 4384}},
    };
    EXPECT_EQ(Plan(4, kTaskAttack, 7, 300), expected);
    EXPECT_EQ(result, 0);
}
} // namespace
