#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

class ScenCrossingPoint;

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
    // The look of a force whose objective secures ground at whether the ground still needs it;
    // until the secure doctrine weighs it, the reassessment goes on.
    virtual int32_t ReassessSecure(ScenTask&) const { return 0; }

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
