#include "ai/planning/FormationChangeCost.h"
#include "ai/planning/FormationType.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <vector>

namespace {
bool AllowsFormation(const ScenRealForce& force, const ScenTask& task, int32_t formation) {
    const EstabForce* estab = force.GetEstabForce();
    const EstabCapability* capability = estab ? estab->GetCapability(task.GetTaskType()) : nullptr;
    if (!capability)
        return false;
    std::vector<int32_t> allowed;
    capability->GetAllowedFormations(allowed);
    return std::find(allowed.begin(), allowed.end(), formation) != allowed.end();
}

// Where it holds, the force takes up the task's formation when its template allows it; In-Situ
// keeps whatever formation it stands in.
void TakeUpTaskFormation(ScenRealForce& force, const ScenTask& task) {
    const int32_t wanted = task.GetFormationType();
    if (wanted == force.GetFormation() || wanted == kFormationInSitu || !AllowsFormation(force, task, wanted))
        return;
    PayForFormationChange(force, task.GetTaskType());
    force.SetFormation(wanted);
}

// A force on its way marches in column; one moving in Arrowhead is ready to fight on the way and
// keeps it.
void FormMarchColumn(ScenRealForce& force, const ScenTask& task) {
    const int32_t formation = force.GetFormation();
    if (formation == kFormationRoadColumn || formation == kFormationArrowhead)
        return;
    PayForFormationChange(force, task.GetTaskType());
    force.SetFormation(kFormationRoadColumn);
}
} // namespace

void TaskDoctrine::DefendInPlace(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return;
    const Arrival arrival = JudgeArrival(task);
    if (arrival != Arrival::kAway) {
        TakeUpTaskFormation(*force, task);
        HoldThere(task, arrival);
        return;
    }
    PlanRouteIfNone(task);
    FormMarchColumn(*force, task);
    StartMove(task);
}

void TaskDoctrine::DefendThereOrMoveOn(ScenTask& task) const {
    const Arrival arrival = JudgeArrival(task);
    if (arrival != Arrival::kAway) {
        HoldThere(task, arrival);
        return;
    }
    PlanRouteIfNone(task);
    StartMove(task);
}

// A task without a location has nowhere to send its force: it holds where it stands.
TaskDoctrine::Arrival TaskDoctrine::JudgeArrival(const ScenTask& task) const {
    if (IsObjectiveReached(task))
        return Arrival::kReached;
    if (IsObjectiveReachedByTask(task) || task.GetLocation() == kNullLocation)
        return Arrival::kOnLocation;
    return Arrival::kAway;
}

// On a reached objective the route is done with; a force still fighting for the ground on its
// location keeps the route it came by.
void TaskDoctrine::HoldThere(ScenTask& task, Arrival arrival) {
    ScheduleDefendEvent(task);
    if (arrival == Arrival::kReached)
        task.ClearRoute();
}

void TaskDoctrine::PlanRouteIfNone(ScenTask& task) {
    if (!task.HasRoute())
        task.PlanRoute();
}
