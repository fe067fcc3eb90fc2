#pragma once

// The staff suites' base: the shared staff fixture and the staff and plans of its forces.

#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <vector>

class StaffTest : public ::testing::Test {
protected:
    explicit StaffTest(StaffFixture::Ground ground = StaffFixture::Ground::Bare) : fixture(ground) {}

    ScenPlanScheduling& StaffOf(ScenRealForce* force) { return force->GetPlanScheduling(); }

    ScenOpPlan& OpPlanOf(ScenRealForce* force) { return *force->GetOpPlan(); }

    std::vector<ScenMissionPlan*> PlansOf(ScenRealForce* force, int32_t status) {
        std::vector<ScenMissionPlan*> plans;
        for (const CKepIDPtr<ScenMissionPlan>& entry : OpPlanOf(force).GetMissionPlans())
            if (entry.Get() && entry.Get()->GetStatus() == status)
                plans.push_back(entry.Get());
        return plans;
    }

    // A plan of the force's own whose objective runs from the start to the end, in its op plan.
    ScenMissionPlan* AddOwnPlan(ScenRealForce* force, int32_t type, int32_t start, int32_t end,
                                int32_t status) {
        ScenPlanScheduling& staff = StaffOf(force);
        ScenMissionPlan* plan = staff.CreateMissionPlan();
        plan->GetCoreForceGroup()->SetForceAlone(force);
        plan->GetTotalForceGroup()->SetForceAlone(force);
        ScenTask* objective = staff.CreateTask(force, type, plan, ScenTask::kClassRetimedCopy);
        objective->SetStartMinutes(StaffFixture::AtMinute(start));
        objective->SetEndMinutes(StaffFixture::AtMinute(end));
        objective->SetLocation(force->GetLocation());
        plan->SetObjectiveTask(objective);
        plan->SetStatus(status);
        OpPlanOf(force).AddMissionPlan(plan);
        return plan;
    }

    // The side's Defend order for the Axis headquarters, passed down until every sub-unit holds
    // the plan for its part of it.
    void CascadeDefendOrder() {
        fixture.AddSideTask(fixture.Axis(), kTaskDefend, axis.hq, {600, 1000});
        StaffOf(axis.hq).ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
        fixture.RunMinutes(300);
    }

    // Ground the Axis knows to hold only enemy: the Coalition headquarters' place, stamped into the
    // Axis planning picture.
    KSPoint<int32_t> MarkEnemyGround() {
        ScenRealForce* enemy = fixture.GetCoalition().hq;
        fixture.Axis().ResizeIntelGrids();
        fixture.Axis().GetPlannerIntel().AddEnemyForce(*fixture.AddKnownEnemy(fixture.Axis(), enemy));
        return enemy->GetLocation();
    }

    // The force's one current plan.
    ScenMissionPlan* CurrentPlanOf(ScenRealForce* force) {
        const std::vector<ScenMissionPlan*> plans = PlansOf(force, ScenMissionPlan::kCurrent);
        return plans.size() == 1 ? plans.front() : nullptr;
    }

    StaffFixture fixture;
    StaffFixture::Formation& axis = fixture.GetAxis();
};
