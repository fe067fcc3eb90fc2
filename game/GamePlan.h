#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSObserver.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepStorable.h"
#include "scenario/core/ScenGamePlanView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GameAnimGameTaskHandler;
class GameTask;
class ScenForceGroup;
class ScenRealForce;
class ScenSide;
class ScenTask;

// The local player's orders: one game task per tasked formation, and a master group of every force
// the player commands. It keeps each force in at most one task, drops tasks whose forces are gone,
// turns tasks that ran out into holding tasks, and makes the copy of the changed tasks that a
// send-orders action carries.
class GamePlan : public CKepStorable, public KSObserver, public ScenGamePlanView {
public:
    static constexpr int32_t kMinuteDone = 9003;

    GamePlan();
    ~GamePlan() override;
    GamePlan(const GamePlan&) = delete;
    GamePlan& operator=(const GamePlan&) = delete;

    ScenForceGroup& GetMasterGroup() const { return *m_masterGroup; }
    const std::vector<std::unique_ptr<GameTask>>& GetTasks() const { return m_tasks; }
    const std::vector<int32_t>& GetSentTaskIds() const { return m_taskIds; }

    GameTask* FindTaskForForce(const ScenRealForce* force) const;
    bool IsForceTasked(const ScenRealForce* force) const;
    // The force's own task (null when no task names it) and the task of its nearest superior on
    // the map (the master group's head when none is); false when the force is that head, when a
    // task holds it without naming it, or when no task holds the superior.
    bool FindTasksForForce(const ScenRealForce* force, GameTask*& own, GameTask*& parent) const;
    GameTask* FindTaskForScenTask(const ScenTask& task) const;
    std::vector<GameTask*> CollectTasks() const;

    // New orders.
    GameTask* NewTask(int32_t type, const KSPoint<int32_t>& point);
    // The order goes to the most senior of the selected forces of the player (the master group's
    // head when selected), who takes over his old task's forces; null when none may take orders.
    // wayPointIndex is the highest selected way point of that force's task, -1 for none.
    GameTask* NewTaskForForces(int32_t type, const KSPoint<int32_t>& point,
                               const std::vector<ScenRealForce*>& selection, int32_t wayPointIndex);

    // Editing.
    void DeleteTask(GameTask* task);
    void RemoveWayPointOrTask(GameTask* task, int32_t index, bool inGame);
    void HoldForce(const ScenRealForce* force);
    // In a game the force's task holds where it stands; otherwise it goes.
    void DeleteTaskOfForce(const ScenRealForce* force);
    void DeleteTasksOfForceTree(const ScenRealForce* force);
    void MakeHoldNow(GameTask& task);
    void DeleteAll();
    void ClearAllModified();

    // Loading and sending.
    // The orders of a player: his group becomes part of the master group, and one game task is made
    // per scenario task.
    void LoadFromTasks(ScenForceGroup* group, const std::vector<ScenTask*>& tasks);
    void PruneTasks(ScenForceGroup* group);
    GameTask* AddTaskFromScenTask(const ScenTask& task);
    void RebuildFromTasks(const std::vector<ScenTask*>& tasks);
    // The orders under way become the side's tasks: each started task goes to the side's task of
    // its game-task id, made and listed when the side has none; every other task of the side is
    // deleted.
    void ApplyToSide(ScenSide& side);
    void CopyChangesTo(GamePlan& copy) const;
    void DropTasksOfForcesNotOnMap();
    // Tasks that ran out hold where their force stands until the end (a Bombard task rests instead
    // when the option is on); true when any changed.
    bool RefreshOverdueTasks();
    void SetRestAfterBombard(bool rest) { m_restAfterBombard = rest; }
    // Called when a completed minute's refresh changed a task, so that the orders go out.
    void SetOnOverdueTasksChanged(std::function<void()> send) { m_sendOrders = std::move(send); }

    // The copy a send-orders action carries: the tasks, then the ids of all; reading throws
    // CKepException for counts beyond the bytes left and values out of range.
    void Serialize(CKepArchive& archive) override;

    // The scenario's view of a sent copy.
    int32_t GetGameTaskCount() const override { return static_cast<int32_t>(m_tasks.size()); }
    const ScenGameTaskView& GetGameTask(int32_t index) const override;
    std::vector<int32_t> GetTaskIds() const override { return m_taskIds; }

    void ReceiveNotification(int32_t code, void* data) override;
    // Only the minute's end: the clock need not wait for the rest to be passed over.
    bool TakesQueued(int32_t code) const override;

private:
    GameTask& CreateTaskForSide(int32_t type, const KSPoint<int32_t>& point);
    void SetTimesFromNow(GameTask& task) const;
    GameTask* CreateTaskForForce(ScenRealForce* commander, int32_t type, const KSPoint<int32_t>& point,
                                 int32_t wayPointIndex);
    void AssignForces(GameTask& task, ScenRealForce* commander, const std::vector<ScenRealForce*>& forces);
    // The commander's part of the master group, less every other task's forces.
    void GiveCommanderGroup(GameTask& task, ScenRealForce* commander, bool& changed);
    void TakeForceFromOthers(GameTask& task, ScenForceGroup& group, const ScenRealForce* force,
                             bool& changed);
    void DeleteTasksWithoutForce(const GameTask* keep);
    void DeleteTasksIf(const std::function<bool(const GameTask&)>& condition);
    // Only the current document's own plan is drawn; copies on their way to the game are not.
    GameAnimGameTaskHandler* GetTaskHandler() const;
    GameTask* ShowTask(GameTask* task) const;
    GameTask* FindTaskContaining(const ScenRealForce* force) const;
    // The nearest organic superior on the map; the master group's head when there is none.
    ScenRealForce* FindOnMapSuperior(const ScenRealForce& force) const;

    CKepPtr<ScenForceGroup> m_masterGroup;
    std::vector<std::unique_ptr<GameTask>> m_tasks;
    std::vector<int32_t> m_taskIds;
    bool m_restAfterBombard = true;
    std::function<void()> m_sendOrders;
};
