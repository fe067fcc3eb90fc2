#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "foundation/CKepFloat.h"
#include "foundation/GridLoc.h"

#include <vector>

class IntelStrengthSummary;
class ScenCrossingPoint;
class ScenMissionPlan;

// Secure: the force takes a place and holds it; the radius of its objective serves the other
// doctrines that hold an objective.
class TaskSecure : public TaskDoctrineInstance<TaskSecure> {
public:
    // Held while the side has forces within the objective radius of the defended point and any
    // enemy there is outmatched ten times over.
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    bool IsObjectiveHeld(const ScenTask& task) const override;
    // The larger of the search radius of the ground around the task's location and the task's
    // area radius, a quarter of its frontage and depth.
    int32_t GetSecondaryValue(const ScenTask& task) const override;
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
    // The look of a force whose objective secures ground at whether the ground still needs it: the
    // own strength at the objective against the enemy near it decides whether the outposts come
    // back, a defender strikes back at the enemy's strong points, or the approaches are covered.
    // One draw, and one more when the approaches are weighed.
    virtual int32_t ReassessSecure(ScenTask& task) const;
    // A pressed force gives up its outposts and goes on with its plan's main sequence.
    int32_t AbandonSecondaryTasks(ScenTask& task, CKepFloat ratio) const;
    // A force not pressed strikes at the enemy's strong points within the range with a share of
    // its strength that grows with the ratio.
    int32_t PlanLocalCounterAttack(ScenTask& task, CKepFloat ratio, const std::vector<GridLoc>& strongPoints,
                                   int32_t range) const;
    // The share of the force a counter-attack at the ratio takes: a tenth of it, 0.3 to 0.7.
    static CKepFloat GetCounterAttackShare(CKepFloat ratio);
    // Weighs the own strength at the objective against the enemy on approaches that no outpost
    // covers; much weaker there, the outposts come back.
    int32_t CheckUncoveredThreats(ScenTask& task, const IntelStrengthSummary& own, CKepFloat ratio) const;
    // How far around an objective its own ground reaches: half its frontage, at least about half a
    // grid cell's diagonal.
    static int32_t GetObjectiveCoreRadius(const ScenTask& objective);
    // Whether own forces hold an objective against an enemy there at the strength ratio.
    static bool IsHeldAgainst(CKepFloat ratio);

    // The point a holding task defends: its second point when set, else its location.
    static KSPoint<int32_t> GetDefendedPoint(const ScenTask& task);

protected:
    // The crossing of the task's plan, or of the last stored plan the task leads, or the crossing
    // nearest the task's location; null on a map without crossings.
    static const ScenCrossingPoint* FindObjectiveCrossing(const ScenTask& task);
    // A crossing that is down decides the objective (held or not, as given); otherwise, and
    // without a crossing, the ground around it does.
    bool IsCrossingObjectiveHeld(const ScenTask& task, bool heldWhenDown) const;
};
