#include "ai/planning/DurationEstimates.h"

#include "ai/planning/EchelonMeasures.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <array>

namespace {
constexpr std::array<int32_t, kEchelonLevels> kReassessMinutes{180, 120, 100, 80, 60, 40, 20, 20, 20};

// The echelon of the whole group of the force's mission; the force's own without one.
int32_t GetMissionEchelon(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    ScenForceGroup* group = plan ? plan->GetTotalForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    return values ? GetEchelonForStrength(values->personnel) : GetForceEchelon(force);
}
} // namespace

KSDuration GetEchelonReassessInterval(const ScenRealForce& force) {
    return KSDuration(kReassessMinutes[static_cast<size_t>(GetMissionEchelon(force))]);
}
