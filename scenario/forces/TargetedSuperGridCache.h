#pragma once

#include "foundation/GridLoc.h"
#include "foundation/KSDateTime.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>
#include <vector>

class ScenTask;

// The enemy-held ground a task concerns: the grid cells around its force or along its route, and
// the objectives its attacking units head for, with the distance they were gathered over. Gathered
// at most once a game minute, owned by the task or by a doctrine that fills one of its own; never
// stored.
class TargetedSuperGridCache {
public:
    explicit TargetedSuperGridCache(ScenTask* task = nullptr) : m_task(task) {}
    TargetedSuperGridCache(const TargetedSuperGridCache&) = delete;
    TargetedSuperGridCache& operator=(const TargetedSuperGridCache&) = delete;

    ScenTask* GetTask() const { return m_task; }
    // Gathers the cells again from scratch.
    void Update();
    bool IsAlongRoute() const { return m_alongRoute; }
    int32_t GetReach() const { return m_reach; }
    void SetReach(int32_t reach) { m_reach = reach; }
    const std::vector<GridLoc>& GetCells() const { return m_cells; }
    void SetCells(const std::vector<GridLoc>& cells) { m_cells = cells; }
    KSDateTime GetComputedAt() const { return m_computedAt; }
    void SetComputedAt(const KSDateTime& time) { m_computedAt = time; }

private:
    ScenTask* m_task;
    bool m_alongRoute = false;
    int32_t m_reach = 0;
    std::vector<GridLoc> m_cells;
    KSDateTime m_computedAt = KSDateTime::FromMinutes(0);
};

// Adds the cell of the mission objective of every member on the map that attacks or probes, once
// each.
class GetTargetedEnemySuperGridsFunction : public ForceGroupProcessFunction {
public:
    explicit GetTargetedEnemySuperGridsFunction(std::vector<GridLoc>& cells) : m_cells(&cells) {}
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

private:
    std::vector<GridLoc>* m_cells;
};
