#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

struct PositionCandidate;
class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// Fire support a formation plans from its own guns.

// The direction the task faces: along the way to its location for a move or an attack, away from
// it for a delay or a withdrawal, else against the threat or as the task was set.
CKepFloat GetTaskFacing(ScenTask& task);
// Whether the force, moving on the plan, plans fire support from its own guns: it has sub-units in
// the plan, it is no fire-support force itself, neither it nor a superior is withdrawing, and the
// plan's objective is not its supporting-fire or consolidation step.
bool PlansSupportForItsMove(const ScenRealForce& force, const ScenMissionPlan& plan);
// Gives every sub-unit of the group that can bombard and has the plan's objective well within its
// reach a Defend task at a support position covering it, and takes those sub-units out of the
// plan's second group. Appends each sub-unit given a task to the list when one is given.
void PlanSupportTasks(ScenMissionPlan& plan, ScenForceGroup& group, std::vector<ScenRealForce*>* supporting);
// Gives every sub-unit of the task's group a Defend task of its own under the plan where it
// stands, for the rest of the task's time and with its limits, and takes it out of the task's
// group. Answers the tasks given, for their orders to be sent.
std::vector<ScenTask*> LeaveSubUnitsInPosition(ScenMissionPlan& plan, ScenTask& task);
// A position for the sub-unit from which to cover the location from at least the stand-off and at
// most the reach, facing as the supported task faces: one of the side's best candidates drawn by
// how good they are, then the best ground near it. The sub-unit's own location when the side finds
// no candidate.
KSPoint<int32_t> ChooseSupportPosition(ScenRealForce& unit, const KSPoint<int32_t>& location,
                                       int32_t standOff, int32_t reach, CKepFloat facing);
// Of the side's candidates (at least one), lower scores first, the one drawn: the only one, else
// by weight 1 - score among the first three and those after them that score within 1.2 times the
// third, or evenly among all when none weighs anything. Ties keep the order given.
KSPoint<int32_t> PickSupportCandidate(std::vector<PositionCandidate>& candidates);
