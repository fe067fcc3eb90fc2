#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "mapview/GameAnimObject.h"
#include "mapview/GameAnimTaskData.h"
#include "persistence/CKepPtr.h"
#include "persistence/CReferenceCounter.h"

#include <cstdint>
#include <vector>

class GameAnimWayPoint;
class GameTask;
class ScenRealForce;
class ScenTask;

// A task on the map: a chain of way points, each with the route leading to it. It shows one of the
// player's orders (a game task, display kind 0), a task of a selected force's mission plan (kind 1)
// or an objective task of the player's plan (kind 2). Handlers, icons, selections and way points
// hold it by counted pointers; the last release deletes it.
class GameAnimTask : public GameAnimObject, public CReferenceCounter, public KSSubject, public KSObserver {
public:
    static constexpr int32_t kDestroyed = 161701;
    static constexpr int32_t kRefreshed = 161702;
    static constexpr int32_t kGameTaskKind = 0;
    static constexpr int32_t kForceTaskKind = 1;
    static constexpr int32_t kPlanTaskKind = 2;

    using Ptr = CPtr<GameAnimTask>;
    using WayPointPtr = CPtr<GameAnimWayPoint>;

    GameAnimTask(ScenTask* task, int32_t displayKind);
    // Observes the game task, so that its deletion lets the drawing go.
    GameAnimTask(GameTask* task, int32_t displayKind);
    ~GameAnimTask() override;

    bool HasGameTask() const { return m_gameTask != nullptr; }
    // The task's last point, where a task it leads into starts; the null point without a task.
    KSPoint<int32_t> GetLastPoint() const;
    GameTask* GetGameTask() const { return m_gameTask; }
    ScenTask* GetScenTask() const { return m_scenTask; }
    int32_t GetDisplayKind() const { return m_displayKind; }
    GameAnimTaskData& GetData() { return m_data; }
    const GameAnimTaskData& GetData() const { return m_data; }
    const std::vector<WayPointPtr>& GetWayPoints() const { return m_wayPoints; }
    const std::vector<Ptr>& GetPredecessors() const { return m_predecessors; }
    void SetPredecessors(const std::vector<Ptr>& predecessors) { m_predecessors = predecessors; }
    // Set while the first way point's route is the force's planned route to the task's end.
    bool IsRouteCovered() const { return m_routeCovered; }
    void SetRouteCovered(bool covered) { m_routeCovered = covered; }

    // Whether the task may still be edited on the map, by the game time of the last refresh: once the
    // scenario has ended every task may.
    bool CanEdit() const;
    // The game time and the scenario's end as the last refresh took them.
    KSDateTime GetPassTime() const { return m_passTime; }
    void TakeGameTime();

    // The tasks of one force, sorted as the handler sorts them (latest start first), each learn
    // their predecessors among the earlier ones: those that end the minute before the task starts,
    // else all that end last before it starts.
    static void LinkPredecessors(const std::vector<Ptr>& sorted);

    // Fills the data from the game task, or else from the scenario task; tells the observers.
    void RefreshFromTask();
    // Fills the data again and makes the way points match the task's points; in a game, points of a
    // game task that its force has passed are dropped without counting as a change by the player.
    void RebuildWayPoints(bool drawRoute, ScenRealForce* from);

    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override {}
    void MinuteDone() override {}

    // Every way point that is not selected: all routes, then all markers above them.
    virtual void DrawRoutes(GameAnimRefreshContext& context);
    virtual void DrawWayPoints(GameAnimRefreshContext& context);

    // The game task going away lets the drawing go through the document's task handler.
    void ReceiveNotification(int32_t code, void* data) override;

private:
    void FillData();
    // Stops observing the game task and leaves it without a drawing.
    void ForgetGameTask();
    void DropPassedPoints();
    void MatchWayPoints(int32_t count, bool drawRoute, ScenRealForce* from);

    GameAnimTaskData m_data;
    int32_t m_displayKind;
    std::vector<WayPointPtr> m_wayPoints;
    GameTask* m_gameTask = nullptr;
    ScenTask* m_scenTask = nullptr;
    std::vector<Ptr> m_predecessors;
    bool m_routeCovered = false;
    KSDateTime m_passTime;
    bool m_scenarioEnded = false;
};
