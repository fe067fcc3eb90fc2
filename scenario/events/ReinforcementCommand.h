#pragma once

class ScenForceGroup;
class ScenRealForce;

// How the staff takes an arriving reinforcement into its command: the arrival joins the plans of
// its superior's chain of command, and is either given a task of its own or left to the superior's
// next plan.

// The superior of an arriving force: its nearest parent on the map, else the side's top force.
// Damaged parent links end the walk after a hundred steps or at a force met before.
ScenRealForce* FindArrivalSuperior(const ScenRealForce& arriving, ScenRealForce* top);
// Merges the arriving group into the plans of the force whose plans hold the superior, then one
// level down into those of the force carrying the current plan's task that holds it.
void MergeReinforcementIntoPlans(ScenForceGroup& group, ScenRealForce& force, const ScenRealForce& superior);
// Whether the superior has a task to spare for the arrival: resting, withdrawing, attacking or
// probing, holding in situ, or already at its mission's location with the arrival well away from
// both.
bool ShouldGiveReinforcementTask(const ScenRealForce& arriving, const ScenRealForce& superior);
// A task to join the superior where it stands, under the mission plan of the superior's current
// task, ordered by the superior; the superior's running task gives the arrival back.
void GiveReinforcementTask(ScenForceGroup& group, ScenRealForce& superior);
