#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "foundation/ToolSelectable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"
#include "scenario/core/ScenEstabPtr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class EstabEquipment;
class EstabForce;
class EstabSide;
class Map;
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

    const CKepVector<CKepIDPtr<ScenIntelEnemyForce>>& GetKnownEnemies() const { return m_knownEnemies; }
    void AddKnownEnemy(ScenIntelEnemyForce* record);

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
    // The state of the control cell holding the point (a ControlCellState); a point off the map
    // counts as the nearest cell on it. Empty without a grid.
    int32_t GetCellState(const KSPoint<int32_t>& point) const;
    // Ages the cells, then marks the known enemies and the side's own forces on the map.
    void UpdateControlGrid();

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

    // The losses this side has inflicted, by kind: 1 personnel, 2 combat vehicles, 3 indirect-fire
    // weapons (also those of self-propelled artillery).
    enum LossKind : int32_t { kLossPersonnel = 1, kLossVehicles = 2, kLossIndirectFire = 3 };
    int32_t GetLossCount(int32_t kind) const { return m_lossCounts[static_cast<size_t>(kind - 1)]; }
    // Credits the side with n items of the equipment lost by the enemy.
    void AddEquipmentLoss(const EstabEquipment* item, int32_t n);

    // The passes of the game on the side.
    // Files the establishment's templates of the side by branch.
    void RebuildEstabForceLists();
    void ResetLossCounts();
    void UpdateVictoryRatio();
    // Swaps the influence grids (the planners read what was stamped during the minute before) and
    // renews the control grid.
    void MinuteUpdate();
    void DailyResupply();
    // The template the side believes the recorded enemy force to have.
    EstabForce* PickIntelEstabForce(const ScenIntelEnemyForce& record) const;

private:
    // The work grid becomes the planners' grid; the old planners' grid, cleared, the work grid.
    void SwapIntelGrids();
    // The control cell holding the point, or the nearest one.
    size_t ControlCellIndex(const KSPoint<int32_t>& point) const;

    ScenEstabPtr<EstabSide> m_estabSide;
    CKepIDPtr<ScenRealForce> m_topForce;
    CKepVector<CKepIDPtr<ScenRealForce>> m_forces;
    CKepVector<CKepIDPtr<ScenTask>> m_tasks;
    CKepIDPtr<ScenSide> m_enemySide;
    CKepVector<CKepIDPtr<ScenIntelEnemyForce>> m_knownEnemies;
    CKepVector<uint8_t> m_controlGrid;
    bool m_controlStartsEmpty = true;
    int32_t m_controlGridWidth = 0;
    int32_t m_controlGridHeight = 0;
    CKepIDPtr<ScenReinforcementSchedule> m_currentReinforcementSchedule;
    CKepVector<CKepIDPtr<ScenReinforcementSchedule>> m_reinforcementSchedules;
    std::unique_ptr<ScenSideIntel> m_plannerIntel;
    std::unique_ptr<ScenSideIntel> m_workIntel;
    std::array<int32_t, 3> m_lossCounts{};
};
