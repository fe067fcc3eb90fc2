#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

class KSRouteOutput;

// Delay: the force holds a position and gives ground back along its route towards its objective
// when the enemy presses too hard.
class TaskDelay : public TaskDoctrineInstance<TaskDelay> {
public:
    // A delaying force has always got where it is to stand.
    bool IsObjectiveReached(const ScenTask&) const override { return true; }
    // The force holds its ground; the route it came by is done with.
    void PerformAction(ScenTask& task) const override;

    // Whether the force delaying at the point should fall back now: when the route shows a point to
    // fall back to, or the enemy is strong near it and it is in contact, outmatched with the enemy
    // on the point, or loses a draw against the enemy's pressure (two draws). The point to fall
    // back to is written into fallBack only when the route shows one.
    bool ShouldFallBack(const KSPoint<int32_t>& point, ScenTask& task, const KSRouteOutput& route,
                        KSPoint<int32_t>& fallBack) const;
    // The first cell along the route, beyond the force's reach, where the own strength nearby,
    // weighed against the enemy there and shared out cell by cell, stays below what the situation
    // lets the force take on. True with the cell's centre in fallBack; true with fallBack untouched
    // when no own forces stand along the route; false when the route shows no enemy or no cell
    // qualifies.
    bool FindFallBackPoint(ScenTask& task, const KSRouteOutput& route, KSPoint<int32_t>& fallBack) const;
};
