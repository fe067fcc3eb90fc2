#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <functional>
#include <utility>

namespace {
// A fallback defence lasts three times the echelon's duration estimate at most.
constexpr CKepFloat kFallBackEchelonDurations = CKepFloat(3);

std::function<bool(const ScenMissionPlan&)>& StandInFeasibility() {
    static std::function<bool(const ScenMissionPlan&)> test;
    return test;
}
} // namespace

bool ScenPlanScheduling::CheckMissionFeasible(ScenMissionPlan& plan, ScenRealForce&, CKepFloat*,
                                              const ScenForceGroup*) {
    const auto& test = StandInFeasibility();
    return !test || test(plan);
}

void ScenPlanScheduling::SetStandInFeasibility(std::function<bool(const ScenMissionPlan&)> test) {
    StandInFeasibility() = std::move(test);
}

int32_t ScenPlanScheduling::FallBackToDefend(ScenMissionPlan* plan, ScenForceGroup* group,
                                             KSPoint<int32_t> point) {
    ScenRealForce& force = *m_force;
    if (point == kNullLocation)
        point = ChooseDefendPosition(plan);
    else
        ScenRoute::MovePointToPassableCell(force.GetEstabForceType(), point);
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!group && opPlan)
        group = opPlan->GetForceGroup();
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    const KSDuration duration =
        values ? EstimateEchelonDuration(*values, CKepFloat(1)) * kFallBackEchelonDurations : KSDuration();
    KSDateTime end = StaffNow() + duration;
    if (ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr) {
        end = KSDateTime::Earlier(end, objective->GetEndTime());
        if (objective->GetFormationType() == kFormationInSitu)
            objective->SetFormationType(kFormationUnspecified);
    }
    AssignStandingTask(group, end, kTaskDefend, point);
    force.SetReactionStatus(kReactionBunkeringDown);
    if (force.ReportsToPlayer()) {
        ReportBunkeredDown(&force);
        return 0;
    }
    TaskDoctrine::HastenSuperiorReassessment(force, kHastenedReassessment);
    return 0;
}

KSPoint<int32_t> ScenPlanScheduling::ChooseDefendPosition(const ScenMissionPlan*) const {
    return m_force->GetLocation();
}
