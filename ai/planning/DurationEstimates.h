#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"

class ForceGroupValues;
class ScenRealForce;

// How long the staff expects the steps of a task to take, for the share (20.12, 1.0 the whole) of
// a group. The points are where the group is (A), the assembly point short of the objective (B)
// and the objective (C); B and C may be the null location. A group that cannot move takes 9999
// minutes to march or deploy.

// The echelon's time to pass orders: 180, 120, 90, 60, 45, 30 minutes, and 20 from the company
// down.
KSDuration EstimateEchelonDuration(const ForceGroupValues& values, CKepFloat factor);
// The time the task itself takes: a fifth of the echelon times from the group's echelon down to
// the company (at least 2 minutes), scaled by the commander, the force's effectiveness, cohesion
// and fatigue, and to a quarter before the game has begun (0.25 to 2.0 in all); at least 5 minutes.
KSDuration EstimateTaskDuration(const ScenRealForce& force, const ForceGroupValues& values, CKepFloat factor);
// The same from the group's one echelon time, with a random factor of 0.75 to 1.25 (one draw);
// at least 1 minute.
KSDuration EstimateEchelonTaskDuration(const ScenRealForce& force, const ForceGroupValues& values,
                                       CKepFloat factor);
// The march to B, or short of C by the deployment depth plus a margin, or a default distance, in
// road column at the group's slowest rate (Max when max, else Normal).
KSDuration EstimateMoveDuration(const ForceGroupValues& values, CKepFloat factor, bool max,
                                const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                const KSPoint<int32_t>& c);
// The shake-out from B to C, or over the deployment depth, in line at a ninth of the slowest Max
// rate; at least 15 minutes.
KSDuration EstimateDeploymentDuration(const ForceGroupValues& values, CKepFloat factor,
                                      const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                      const KSPoint<int32_t>& c);
// The whole time from start: orders, march, deployment and five task units, the orders shortened
// for a hasty task (hasty). The milestone, when given, is the start plus the march, the first two
// orders stages and three task units.
KSDuration EstimateTaskCompletionTime(const ScenRealForce& force, const ForceGroupValues& values,
                                      CKepFloat factor, const KSDateTime& start, KSDateTime* milestone,
                                      bool hasty, const KSPoint<int32_t>& a, const KSPoint<int32_t>& b,
                                      const KSPoint<int32_t>& c);
// The base interval between a force's looks at its task, by the echelon of the head count of its
// mission's whole group: 180, 120, 100, 80, 60, 40 minutes, and 20 from the company down. A force
// without a mission's group is taken at its own echelon.
KSDuration GetEchelonReassessInterval(const ScenRealForce& force);
