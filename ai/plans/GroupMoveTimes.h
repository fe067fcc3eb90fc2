#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"

#include <cstdint>
#include <optional>

class ForceGroupValues;
class PlanDoctrine;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// How the moving doctrines time a group's move: the rate it moves at, its speed and the time its
// route takes.

// The move-rate index a task moves at: Max when it asks for it, else Normal.
int32_t GetTaskMoveRate(const ScenTask& task);
// The speed of a group on a route: a formation at its slowest rate scaled by its size and
// formation, a single force at its template's rate.
CKepFloat GetGroupSpeed(const ScenRealForce& force, const ForceGroupValues* values, bool isFormation,
                        int32_t moveRate, int32_t formationType);
// The travel time of the task's route at the speed; a task without route gets one of the type
// when one is found.
KSDuration GetTaskRouteTime(const ScenTask& task, int32_t routeType, CKepFloat speed);
// Within a superior's formation a move takes as long as the objective's own move by the doctrine,
// or, when the objective has no plan of its own, the time the reference task has left; nothing
// when the objective's move takes no time.
std::optional<KSDuration> GetMoveTimeInFormation(const PlanDoctrine& doctrine, const ScenMissionPlan& plan,
                                                 bool noOrdersDelay, const ScenTask* reference);
