#include "ai/planning/ScenPlanSlippage.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "tests/ai/StaffTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// An Axis company moving on a plan of its own, with a plan task beside its mission.
class HastyAttackTest : public StaffTest {
protected:
    HastyAttackTest() {
        plan = fixture.AddOwnPlan(company, kTaskMove, company->GetLocation(), 0, 2000,
                                  ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(company, kTaskMove, plan, 2000);
        fixture.SetNow(10);
    }

    int32_t Try() {
        std::vector<SlipRecord> slips;
        return TaskDoctrine::TryHastyAttack(*plan, *task, reason, KSRouteOutput(), slips, false, false);
    }

    // The company takes a template of the class.
    void SetCombatClass(int32_t combatClass) {
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        company->SetEstabForce(fixture.AddTemplate(figures));
    }

    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    int32_t reason = -1;
};

TEST_F(HastyAttackTest, WithTenMinutesLeftThereIsNoTimeForAnAttack) {
    fixture.SetNow(2 * 1440 - 10);
    EXPECT_EQ(Try(), kReassessContinue);
    EXPECT_EQ(reason, 4);
}

TEST_F(HastyAttackTest, ASupportForceWithoutKnownEnemyPointsHasNoEnemyToAttack) {
    SetCombatClass(kCombatSupport);
    EXPECT_EQ(Try(), kReassessContinue);
    EXPECT_EQ(reason, 13);
}

// A force whose units cannot assault makes no hasty attack: the plan is left exactly as it was.
TEST_F(HastyAttackTest, ARefusedAttackLeavesThePlanAsItWas) {
    for (const int32_t combatClass : {kCombatLine, kCombatHQ}) {
        SetCombatClass(combatClass);
        const ScenTask* mission = plan->GetMissionTask();
        const size_t tasks = plan->GetPlanTasks().size();
        EXPECT_EQ(Try(), kReassessContinue) << combatClass;
        EXPECT_EQ(reason, 3) << combatClass;
        EXPECT_EQ(plan->GetMissionTask(), mission) << combatClass;
        EXPECT_EQ(plan->GetPlanTasks().size(), tasks) << combatClass;
        EXPECT_TRUE(plan->ContainsTask(task)) << combatClass;
    }
}
} // namespace
