#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <vector>

class ScenForceGroup;
class ScenGamePlanView;
class ScenHumanPlayer;
class ScenRealForce;
class ScenTask;

// A human player's orders as the game keeps them: the standing tasks that the scenario and the
// chain of command give the player's forces, from which the forces he commands follow; the tasks
// he gave himself, one per game task; and the forces that received his orders last. Sending
// orders applies the game plan, then issues the orders force by force after the orders delay.
class ScenPlayerPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenPlayerPlan)

public:
    static constexpr int32_t kClassID = 104;
    // Told to the current game document when the standing tasks were replaced.
    static constexpr int32_t kStandingTasksReplaced = 7703;
    // What SetStandingTasks collects: the side's tasks, another player's tasks for the head force,
    // or the present standing tasks the head force keeps.
    enum StandingTaskKind : int32_t { kSideTasks = 0, kOtherPlayersTasks = 1, kKeptTasks = 2 };

    using TaskList = CKepVector<CKepIDPtr<ScenTask>>;
    using ForceList = CKepVector<CKepIDPtr<ScenRealForce>>;

    ScenPlayerPlan() = default;

    void Serialize(CKepArchive& archive) override;
    // Deletes the force group and the player's tasks; standing tasks and forces are only named.
    virtual void Delete();

    // Links the plan to its player and gives it a new, empty force group.
    void Initialise(ScenHumanPlayer* player);
    ScenHumanPlayer* GetPlayer() const;
    // The forces the player commands; its subject is the head force. Null without a group.
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    ScenRealForce* GetHeadForce() const;
    const TaskList& GetStandingTasks() const { return m_standingTasks; }
    const TaskList& GetPlayerTasks() const { return m_playerTasks; }
    const ForceList& GetOrderedForces() const { return m_orderedForces; }

    // The first player task of the game task; null when none stands for it.
    ScenTask* FindTaskByGameTaskId(int32_t id) const;
    // Appends the player tasks of the force that are not over and not Completed.
    void CollectTasksForForce(const ScenRealForce* force, std::vector<CPtr<ScenTask>>& out) const;
    // Takes the task off the player tasks without deleting it.
    void RemoveTask(const ScenTask* task);
    // Gives every player task a fresh game-task id, in order.
    void AssignGameTaskIds();

    // The force group becomes the groups of the standing tasks running now (or at the start).
    void Rebuild();
    // Replaces the standing tasks by those of the kind, rebuilds, and has the staff or the player
    // order the head force as the staff support says.
    void SetStandingTasks(int32_t kind, ScenRealForce* source, int32_t value1, int32_t value2,
                          ScenHumanPlayer* other);
    // The game tasks of the player's own forces on the map become or update player tasks; player
    // tasks whose game task is gone are deleted.
    void ApplyGamePlan(const ScenGamePlanView& plan);
    // Issues the player's orders: one receive-orders event per tasked force, unless one from the
    // player is still pending and the force's first task did not change. Forces no longer tasked
    // go back to their own plans.
    void Update();
    // Staff support was switched on: the player's tasks are dropped and his forces go back to the
    // staff.
    void ReleaseForces();

private:
    // The subjects of the player tasks' groups, in order of first appearance.
    std::vector<ScenRealForce*> ListTaskedForces() const;
    bool IsTaskFor(const ScenTask& task, const ScenRealForce* force) const;
    ScenTask* FindFirstChangedTaskFor(const ScenRealForce* force) const;
    bool HasPendingOrdersFromPlayer(const ScenRealForce& force) const;
    void IssueOrdersTo(ScenRealForce& force, ScenTask& firstTask, bool changed);
    void ReturnUntaskedForces(const std::vector<ScenRealForce*>& tasked);
    ScenTask* ApplyGameTask(int32_t index, const ScenGamePlanView& plan);
    void DeleteTasksMissingFrom(const std::vector<int32_t>& ids);
    void TakeTaskedForcesFromHeadsOpPlan();
    TaskList CollectStandingTasks(int32_t kind, ScenHumanPlayer* other) const;
    void OrderHeadForce(int32_t kind, ScenRealForce* source, int32_t value1, int32_t value2);

    CKepIDPtr<ScenHumanPlayer> m_player;
    CKepIDPtr<ScenForceGroup> m_forceGroup;
    TaskList m_standingTasks;
    TaskList m_playerTasks;
    ForceList m_orderedForces;
};
