#pragma once

#include "foundation/CKepFloat.h"

class ForceGroupValues;
class ScenRealForce;
class ScenTask;

// How well the force of a task can be expected to carry it out, about 0 to 1.0: the mean of its
// morale, aggressiveness and cohesion, its commander's three ratings, the task's aggression and
// casualty levels and one fresh draw. 0.5 without a draw for a missing task or a task without a
// force.
CKepFloat GetForceRating(const ScenTask* task);
// The same with the means of the task's whole group in place of the force's own ratings; 0.5
// without a draw when the task has no group values or force.
CKepFloat GetForceRatingInSituation(const ScenTask& task);
// A group without a task: its means, the force's commander and one fresh draw.
CKepFloat GetGroupRating(const ScenRealForce& force, const ForceGroupValues& values);
// The factor by which the force's commander and its group stretch or shorten the plans' times,
// 0.5 to 2.0: below 1.0 for a well-led, fresh, steady group. Draws nothing.
CKepFloat ScaleByCommander(const ScenRealForce& force, const ForceGroupValues& values);

// Whether the task's force should be looked at for reorganisation: its cohesion is low for the
// formation it is in, or every guard of its formation that reacts at all is reorganising. A force
// attacking, probing, withdrawing or already reorganising is never taken out.
bool IsForceWorn(ScenTask& task);
// Whether the task's force keeps the cohesion its formation asks for.
bool IsForceCapable(const ScenTask& task);
