#include "ai/plans/PlanDoctrine.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/StaffBasics.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"

// Every task type is planned by the same doctrine until the doctrines of the kinds exist.
const PlanDoctrine& PlanDoctrine::ForEstabTaskType(int32_t, const EstabForce*) {
    static const PlanDoctrine doctrine;
    return doctrine;
}

int32_t PlanDoctrine::ChooseFormationByDirection(const ScenRealForce& force, int32_t, int32_t) const {
    return force.GetFormation();
}

int32_t PlanDoctrine::ChooseFormation(const ScenTask&, ScenForceSituation*, int32_t currentFormation,
                                      const CriterionMultipliers&, bool, CKepFloat) const {
    const bool real = currentFormation >= kFormationRoadColumn && currentFormation <= kFormationInSitu;
    return real || currentFormation == kFormationNone ? currentFormation : kFormationNone;
}

namespace {
int32_t g_standInTimingAnswer = 0;
} // namespace

int32_t PlanDoctrine::CheckTiming(ScenMissionPlan& plan, ScenTask& task) const {
    if (g_standInTimingAnswer == 0 && !plan.ContainsTask(&task))
        plan.AddTask(&task);
    return g_standInTimingAnswer;
}

void PlanDoctrine::SetStandInTimingAnswer(int32_t answer) {
    g_standInTimingAnswer = answer;
}

KSDuration PlanDoctrine::GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan*, int32_t, int32_t,
                                           const ForceGroupValues* values, CKepFloat factor,
                                           const ScenTask*) const {
    if (!values)
        values = task.GetForceGroupValues(false);
    return values ? EstimateEchelonDuration(*values, factor) : KSDuration();
}

KSDuration PlanDoctrine::GetWeatherDelay(KSDuration work, const KSDateTime& start, KSDateTime& end, CKepFloat,
                                         bool) const {
    end = KSDateTime::Earlier(start + work, KSDateTime::Later(start, StaffEndTime()));
    return end - start;
}
