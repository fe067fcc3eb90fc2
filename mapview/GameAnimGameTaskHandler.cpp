/*
 * Maintains two lists of task drawings: one for game tasks, changed by the OnTask calls, and one
 * for the plan's scored objectives, worked out afresh from the plan. A change to one game task
 * refreshes all the game task drawings, sorts them and rebuilds their way points; each minute of a
 * game both lists are brought up to date. The OnTask calls take the step lock through UpdateTasks,
 * while the minute's pass goes without it because the manager took it before calling.
 */
#include "mapview/GameAnimGameTaskHandler.h"

#include "game/GameDocument.h"
#include "game/GameTask.h"
#include "interface/ToolModelLock.h"
#include "mapview/GameAnimForce.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

namespace {
// Null both when there is no document and when the current one is not a GameDocument.
GameDocument* CurrentGame() {
    return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
}

// The game task's id comes first, then the scenario task's; a drawing with neither sorts as 0.
int32_t TaskIdOf(const GameAnimTask& task) {
    if (const GameTask* gameTask = task.GetGameTask())
        return gameTask->GetTaskId();
    return task.GetScenTask() != nullptr ? task.GetScenTask()->GetObjectID() : 0;
}

// The tasks of the local player's plan that his side scores as objectives, in the plan's order.
std::vector<ScenTask*> ScoredPlanTasks(const GameDocument& game) {
    std::vector<ScenTask*> scored;
    const ScenHumanPlayer* player = game.GetLocalPlayer();
    const ScenPlayerPlan* plan = player != nullptr ? player->GetPlayerPlan() : nullptr;
    const ScenSide* side = game.GetLocalSide();
    if (plan == nullptr || side == nullptr)
        return scored;
    // Standing tasks come before player tasks, and a task found in both lists is taken once, at
    // its first place.
    for (const auto* list : {&plan->GetStandingTasks(), &plan->GetPlayerTasks()}) {
        for (const auto& entry : *list) {
            ScenTask* task = entry.Get();
            if (task != nullptr && side->HasScoringObjective(task) &&
                std::find(scored.begin(), scored.end(), task) == scored.end())
                scored.push_back(task);
        }
    }
    return scored;
}
} // namespace

GameAnimGameTaskHandler::GameAnimGameTaskHandler() {
    if (CurrentGame() != nullptr)
        Rebuild();
}

GameAnimGameTaskHandler::~GameAnimGameTaskHandler() = default;

void GameAnimGameTaskHandler::Rebuild() {
    BuildPlanTasks();
    RefreshGameTasks();
}

void GameAnimGameTaskHandler::OnTaskAdded(GameTask* task) {
    // A task that already has a drawing keeps it; a second one would show the same order twice.
    if (task->GetAnimation() == nullptr) {
        m_gameTasks.emplace_back(new GameAnimTask(task, GameAnimTask::kGameTaskKind));
        task->SetAnimation(m_gameTasks.back().Get());
    }
    UpdateTasks();
}

void GameAnimGameTaskHandler::OnTaskChanged(GameTask*) {
    UpdateTasks();
}

void GameAnimGameTaskHandler::OnTaskRemoved(GameTask* task) {
    // The drawing has to go before UpdateTasks, whose refresh would otherwise still read from the
    // removed task.
    std::erase_if(m_gameTasks,
                  [task](const GameAnimTask::Ptr& drawing) { return drawing->GetGameTask() == task; });
    UpdateTasks();
}

void GameAnimGameTaskHandler::SortByStartTime(std::vector<GameAnimTask::Ptr>& tasks) {
    std::stable_sort(tasks.begin(), tasks.end(), [](const GameAnimTask::Ptr& a, const GameAnimTask::Ptr& b) {
        const KSDateTime startA = a->GetData().startTime;
        const KSDateTime startB = b->GetData().startTime;
        // The operands are swapped to put later times first: 08:00 with id 3, 09:30 with id 7 and
        // 08:00 with id 1 become ids 7, 1, 3.
        if (startA != startB)
            return startB < startA;
        return TaskIdOf(*a) < TaskIdOf(*b);
    });
}

void GameAnimGameTaskHandler::UpdateTasks() {
    // The rebuild reads the forces and the player's plan: no step may run meanwhile.
    ToolModelLock model;
    RefreshGameTasks();
}

void GameAnimGameTaskHandler::RefreshGameTasks() {
    // The sort reads start times from the drawings' own data, so that data is refreshed first.
    for (const GameAnimTask::Ptr& task : m_gameTasks)
        task->RefreshFromTask();
    SortByStartTime(m_gameTasks);
    // A rebuild may notify observers that change the list: walk a copy.
    const std::vector<GameAnimTask::Ptr> tasks = m_gameTasks;
    for (const GameAnimTask::Ptr& task : tasks)
        task->RebuildWayPoints(true, nullptr);
}

void GameAnimGameTaskHandler::BuildPlanTasks() {
    const GameDocument* game = CurrentGame();
    const std::vector<ScenTask*> scored = game != nullptr ? ScoredPlanTasks(*game) : std::vector<ScenTask*>{};
    // Drawings of tasks no longer scored are dropped, which means all of them when no game is
    // current; the others are kept rather than made anew.
    std::erase_if(m_planTasks, [&scored](const GameAnimTask::Ptr& task) {
        return std::find(scored.begin(), scored.end(), task->GetScenTask()) == scored.end();
    });
    for (ScenTask* task : scored) {
        const bool shown =
            std::any_of(m_planTasks.begin(), m_planTasks.end(),
                        [task](const GameAnimTask::Ptr& drawing) { return drawing->GetScenTask() == task; });
        // New drawings are appended, so this list can differ from the plan's order: with A and C
        // drawn and A, B, C scored, it becomes A, C, B.
        if (!shown)
            m_planTasks.emplace_back(new GameAnimTask(task, GameAnimTask::kPlanTaskKind));
    }
    for (const GameAnimTask::Ptr& task : m_planTasks) {
        task->RefreshFromTask();
        task->RebuildWayPoints(false, nullptr);
    }
}

void GameAnimGameTaskHandler::MinuteDone() {
    if (CurrentGame() != nullptr)
        Rebuild();
}

void GameAnimGameTaskHandler::DrawTasksForForce(GameAnimForce* force, GameAnimRefreshContext& context) {
    if (force == nullptr)
        return;
    for (const GameAnimTask::Ptr& task : m_gameTasks) {
        const GameTask* gameTask = task->GetGameTask();
        // Start is judged at the drawing's own pass time; a task that has not started by then is
        // left out.
        if (gameTask == nullptr || gameTask->GetForce() != &force->GetForce() ||
            !gameTask->HasStarted(task->GetPassTime()))
            continue;
        task->DrawRoutes(context);
        task->DrawWayPoints(context);
    }
}

void GameAnimGameTaskHandler::Accept(GameAnimObjectVisitor& visitor, bool reverse) {
    std::erase_if(m_gameTasks, [](const GameAnimTask::Ptr& task) { return task->IsDead(); });
    std::erase_if(m_planTasks, [](const GameAnimTask::Ptr& task) { return task->IsDead(); });
    // Copies: a visitor may change the lists.
    std::vector<GameAnimTask::Ptr> tasks = m_gameTasks;
    tasks.insert(tasks.end(), m_planTasks.begin(), m_planTasks.end());
    if (reverse) {
        // Each part is reversed on its own, so game tasks still come first: g1, g2, g3, p1, p2
        // become g3, g2, g1, p2, p1. The size of m_gameTasks marks the border, so that list must
        // not change between the copy and here.
        std::reverse(tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(m_gameTasks.size()));
        std::reverse(tasks.begin() + static_cast<std::ptrdiff_t>(m_gameTasks.size()), tasks.end());
    }
    for (const GameAnimTask::Ptr& task : tasks) {
        // Checked again because a visit earlier in this walk may have left a task in the copy
        // dead.
        if (!task->IsDead())
            task->Accept(visitor, reverse);
    }
}
