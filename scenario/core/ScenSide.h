#pragma once

#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"
#include "scenario/core/ScenEstabPtr.h"

#include <cstdint>
#include <memory>
#include <string>

class EstabForce;
class EstabSide;
class Map;
class ScenCASArrivalEvent;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenReinforcementSchedule;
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
    // The establishment side's name; empty without one.
    const std::string& GetName() const;
    // The side's highest force as the scenario records it.
    ScenRealForce* GetTopForce() const;
    void SetTopForce(ScenRealForce* force);
    ScenSide* GetEnemySide() const;
    void SetEnemySide(ScenSide* side);

    // Every real force of the side.
    const CKepVector<CKepIDPtr<ScenRealForce>>& GetForces() const { return m_forces; }
    void AddForce(ScenRealForce* force);
    // A force not listed leaves the list as it is.
    void RemoveForce(const ScenRealForce* force);

    // The reinforcement schedules, and the one chosen for the game; null when none is.
    const CKepVector<CKepIDPtr<ScenReinforcementSchedule>>& GetReinforcementSchedules() const {
        return m_reinforcementSchedules;
    }
    void AddReinforcementSchedule(ScenReinforcementSchedule* schedule);
    ScenReinforcementSchedule* GetCurrentReinforcementSchedule() const;
    void SetCurrentReinforcementSchedule(ScenReinforcementSchedule* schedule);

    // The control grid, a byte per square kilometre of the map. Sized to the map, each cell
    // starting empty; a map of the same size keeps the cells.
    const CKepVector<uint8_t>& GetControlGrid() const { return m_controlGrid; }
    int32_t GetControlGridWidth() const { return m_controlGridWidth; }
    int32_t GetControlGridHeight() const { return m_controlGridHeight; }
    void ResizeControlGrid(const Map& map);
    // Sizes both influence grids to the scenario's map; done when a game is opened.
    void ResizeIntelGrids();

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

    // The passes of the game on the side.
    // Files the establishment's templates of the side by branch.
    void RebuildEstabForceLists();
    void ResetLossCounts();
    // The enemy losses of a kind (1 personnel, 2 combat vehicles, 3 indirect-fire weapons)
    // credited to the side.
    int32_t GetLossCount(int32_t kind) const;
    void UpdateVictoryRatio();
    void MinuteUpdate();
    void DailyResupply();
    // The day's close air support: the arrivals of the day's sorties, and one sortie arriving.
    void StartDailyAir();
    void OnCASArrival(ScenCASArrivalEvent* event);
    // The template the side believes the recorded enemy force to have.
    EstabForce* PickIntelEstabForce(const ScenIntelEnemyForce& record) const;

private:
    ScenEstabPtr<EstabSide> m_estabSide;
    CKepIDPtr<ScenRealForce> m_topForce;
    CKepVector<CKepIDPtr<ScenRealForce>> m_forces;
    CKepVector<CKepIDPtr<ScenTask>> m_tasks;
    CKepIDPtr<ScenSide> m_enemySide;
    CKepVector<uint8_t> m_controlGrid;
    bool m_controlStartsEmpty = true;
    int32_t m_controlGridWidth = 0;
    int32_t m_controlGridHeight = 0;
    CKepIDPtr<ScenReinforcementSchedule> m_currentReinforcementSchedule;
    CKepVector<CKepIDPtr<ScenReinforcementSchedule>> m_reinforcementSchedules;
    std::unique_ptr<ScenSideIntel> m_plannerIntel;
    std::unique_ptr<ScenSideIntel> m_workIntel;
};
