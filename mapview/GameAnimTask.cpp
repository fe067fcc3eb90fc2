/*
 * Keeps the drawing of one task, taken either from a game task or from a scenario task, together
 * with its way points. The data are filled in from the task: RefreshFromTask renews the task's
 * own, RebuildWayPoints the way points as well, and both then notify the observers. A game task is
 * held by a raw pointer, so the drawing observes it and lets go in ForgetGameTask, on the task's
 * destruction or its own.
 */
#include "mapview/GameAnimTask.h"

#include "foundation/KSDuration.h"
#include "game/GameDocument.h"
#include "game/GameTask.h"
#include "game/GameTime.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimWayPoint.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
constexpr int32_t kAbandonedStatus = 3;

bool IsGameInProgress() {
    return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()) != nullptr;
}
} // namespace

GameAnimTask::GameAnimTask(ScenTask* task, int32_t displayKind)
    : m_displayKind(displayKind), m_scenTask(task) {
    TakeGameTime();
}

GameAnimTask::GameAnimTask(GameTask* task, int32_t displayKind)
    : m_displayKind(displayKind), m_gameTask(task) {
    static_cast<KSSubject&>(*task).Attach(this);
    TakeGameTime();
}

GameAnimTask::~GameAnimTask() {
    // Observers hear of it first, while the members still exist.
    Notify(kDestroyed, this);
    ForgetGameTask();
}

void GameAnimTask::TakeGameTime() {
    m_passTime = CurrentGameTime();
    const ScenScenario* scenario = ScenScenario::Get();
    m_scenarioEnded = scenario != nullptr && scenario->IsEnded();
}

bool GameAnimTask::CanEdit() const {
    if (m_scenarioEnded)
        return true;
    // Judged by the time taken at the last refresh or rebuild. An end equal to that time still
    // allows editing.
    if (m_data.endTime < m_passTime || m_data.status == kAbandonedStatus)
        return false;
    const bool objectiveFromPlan =
        m_scenTask != nullptr && m_scenTask->GetTaskClass() == ScenTask::kClassObjective;
    return !(objectiveFromPlan && m_passTime < m_data.startTime);
}

// The list has to run from late to early, since predecessors are looked for only behind each task.
// Tasks ending one unit before the start win; otherwise those with the latest end before it. For a
// start of 100, ends of 80, 95 and 95 give the two at 95.
void GameAnimTask::LinkPredecessors(const std::vector<Ptr>& sorted) {
    for (size_t k = 0; k < sorted.size(); ++k) {
        const KSDateTime start = sorted[k]->GetData().startTime;
        std::vector<Ptr> adjoining;
        std::vector<Ptr> latestBefore;
        for (size_t earlier = k + 1; earlier < sorted.size(); ++earlier) {
            const Ptr& candidate = sorted[earlier];
            const KSDateTime end = candidate->GetData().endTime;
            if (end + KSDuration(1) == start)
                adjoining.push_back(candidate);
            if (!(end < start))
                continue;
            if (!latestBefore.empty() && latestBefore.front()->GetData().endTime < end)
                latestBefore.clear();
            if (latestBefore.empty() || latestBefore.front()->GetData().endTime == end)
                latestBefore.push_back(candidate);
        }
        sorted[k]->SetPredecessors(adjoining.empty() ? latestBefore : adjoining);
    }
}

void GameAnimTask::FillData() {
    // A game task goes before a scenario task; once neither is there, the last data stay.
    if (m_gameTask != nullptr)
        m_data.FillFromGameTask(this, m_gameTask);
    else if (m_scenTask != nullptr)
        m_data.FillFromScenTask(this, m_scenTask);
}

void GameAnimTask::RefreshFromTask() {
    TakeGameTime();
    FillData();
    Notify(kRefreshed, this);
}

void GameAnimTask::DropPassedPoints() {
    auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
    const ScenHumanPlayer* player = game != nullptr ? game->GetLocalPlayer() : nullptr;
    const ScenPlayerPlan* plan = player != nullptr ? player->GetPlayerPlan() : nullptr;
    const ScenTask* running = plan != nullptr ? plan->FindTaskByGameTaskId(m_gameTask->GetTaskId()) : nullptr;
    if (running == nullptr || running->GetPointCount() == 0)
        return;
    const KSPoint<int32_t> reached = running->GetPoint(0);
    // With order points A, B, C and the running task now starting at B, i stops at 1 and A goes.
    // Without a match the order stays whole.
    for (int32_t i = 1; i < m_gameTask->GetWayPointCount(); ++i) {
        if (m_gameTask->GetWayPoint(i) != reached)
            continue;
        // Passing points is the force's doing, not a change of the order by the player.
        const int32_t level = m_gameTask->GetModificationLevel();
        const bool modified = m_gameTask->IsModified();
        // The index is 0 each time, because the rest moves down after a removal.
        for (int32_t dropped = 0; dropped < i; ++dropped)
            m_gameTask->RemoveWayPoint(0);
        m_gameTask->RestoreModification(level, modified);
        return;
    }
}

void GameAnimTask::RebuildWayPoints(bool drawRoute, ScenRealForce* from) {
    TakeGameTime();
    FillData();
    if (m_gameTask != nullptr) {
        // Only a drawing that already has way points drops passed ones; the first build takes the
        // order whole. This comes before the count is read for matching.
        if (IsGameInProgress() && m_gameTask->GetWayPointCount() > 1 && !m_wayPoints.empty())
            DropPassedPoints();
        MatchWayPoints(m_gameTask->GetWayPointCount(), drawRoute, from);
    } else if (m_scenTask != nullptr) {
        MatchWayPoints(m_scenTask->GetPointCount(), drawRoute, from);
    }
    Notify(kRefreshed, this);
}

void GameAnimTask::MatchWayPoints(int32_t count, bool drawRoute, ScenRealForce* from) {
    // Way points are matched by index and refilled in place, so those that remain are the same
    // objects a selection may point to. For 4 drawings and a count of 3, three take new data and
    // the last is let go; for 2 drawings, one is added.
    if (m_wayPoints.size() > static_cast<size_t>(count))
        m_wayPoints.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<size_t>(i) < m_wayPoints.size()) {
            GameAnimWayPointData& data = m_wayPoints[static_cast<size_t>(i)]->GetData();
            if (m_gameTask != nullptr)
                data.FillFromGameTask(*m_gameTask, i);
            else
                data.FillFromScenTask(*m_scenTask, i, drawRoute, from);
        } else if (m_gameTask != nullptr) {
            m_wayPoints.emplace_back(new GameAnimWayPoint(this, m_gameTask, i));
        } else {
            m_wayPoints.emplace_back(new GameAnimWayPoint(this, m_scenTask, i, drawRoute, from));
        }
    }
}

void GameAnimTask::Refresh(GameAnimRefreshContext& context) {
    // Routes go first, under the markers; a plan task shows markers only.
    if (m_displayKind != kPlanTaskKind)
        DrawRoutes(context);
    DrawWayPoints(context);
}

void GameAnimTask::DrawRoutes(GameAnimRefreshContext& context) {
    for (const WayPointPtr& wayPoint : m_wayPoints) {
        // The selection overlay draws the selected ones.
        if (!wayPoint->IsSelected())
            wayPoint->DrawRoute(context);
    }
}

void GameAnimTask::DrawWayPoints(GameAnimRefreshContext& context) {
    for (const WayPointPtr& wayPoint : m_wayPoints) {
        if (!wayPoint->IsSelected())
            wayPoint->DrawMarker(context);
    }
}

void GameAnimTask::ReceiveNotification(int32_t code, void* data) {
    if (code != GameTask::kDestroyed || data != m_gameTask)
        return;
    // The handler's release may be the last: the drawing lives until it has let go of the task.
    const Ptr keep(this);
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    // The handler is told while m_gameTask still names the task; ForgetGameTask clears it.
    if (GameAnimGameTaskHandler* handler = document != nullptr ? document->GetGameTaskHandler() : nullptr)
        handler->OnTaskRemoved(m_gameTask);
    // Whoever still holds the drawing sees it dead and lets it go.
    ForgetGameTask();
    SetDead();
}

void GameAnimTask::ForgetGameTask() {
    // The destructor calls this again after the task has gone, and then nothing is left to do.
    if (m_gameTask == nullptr)
        return;
    static_cast<KSSubject&>(*m_gameTask).Detach(this);
    // The task may by now point to another drawing, and that link must stay.
    if (m_gameTask->GetAnimation() == this)
        m_gameTask->SetAnimation(nullptr);
    m_gameTask = nullptr;
}
