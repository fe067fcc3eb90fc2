#pragma once

#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"
#include "scenario/core/ScenEstabPtr.h"

#include <cstdint>
#include <memory>

class EstabSide;
class ScenForceGroup;
class ScenRealForce;
class ScenSideIntel;
class ScenTask;
class ScenVictoryCondition;

// One of the two sides of the battle: its establishment side, its forces and tasks, its enemy,
// and its picture of the enemy in two influence grids, the one the planners read and the one
// being filled during the current minute.
class ScenSide : public CKepPersistent, public ToolSelectable, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenSide)

public:
    static constexpr int32_t kClassID = 90;

    ScenSide();
    ~ScenSide() override;

    // Null when unset or not in the open establishment.
    EstabSide* GetEstabSide() const;
    void SetEstabSide(EstabSide* side);
    // The side's highest force as the scenario records it.
    ScenRealForce* GetTopForce() const;
    void SetTopForce(ScenRealForce* force);
    ScenSide* GetEnemySide() const;
    void SetEnemySide(ScenSide* side);

    // Every task of the side in the order added; the first is the side's command task.
    const CKepVector<CKepIDPtr<ScenTask>>& GetTasks() const { return m_tasks; }
    void AddTask(ScenTask* task);
    // The force group of the first task; null without one.
    ScenForceGroup* GetFirstCommandForce() const;
    // The subject force of that group, the side's command force; null without one.
    ScenRealForce* GetTopForceOfFirstCommand() const;

    // The grid the planners read, and the one filled during the current minute.
    ScenSideIntel& GetPlannerIntel() const { return *m_plannerIntel; }
    ScenSideIntel& GetWorkIntel() const { return *m_workIntel; }

    // The side's objective whose task is the task; null when none is.
    ScenVictoryCondition* FindVictoryCondition(const ScenTask* task) const;

private:
    ScenEstabPtr<EstabSide> m_estabSide;
    CKepIDPtr<ScenRealForce> m_topForce;
    CKepVector<CKepIDPtr<ScenTask>> m_tasks;
    CKepIDPtr<ScenSide> m_enemySide;
    std::unique_ptr<ScenSideIntel> m_plannerIntel;
    std::unique_ptr<ScenSideIntel> m_workIntel;
};
