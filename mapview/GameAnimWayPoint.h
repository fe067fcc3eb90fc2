#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPointData.h"
#include "persistence/CReferenceCounter.h"

#include <cstdint>

class GameAnimTask;
class GameTask;
class ScenRealForce;
class ScenTask;

// One way point of an animated task: its marker and the route leading to it. The task holds it by
// a counted pointer and draws it; the way point does not hold its task.
class GameAnimWayPoint : public GameAnimObject, public CReferenceCounter {
public:
    GameAnimWayPoint(GameAnimTask* task, ScenTask* source, int32_t index, bool drawRoute,
                     ScenRealForce* from);
    GameAnimWayPoint(GameAnimTask* task, GameTask* source, int32_t index);

    GameAnimTask* GetAnimTask() const { return m_task; }
    int32_t GetDisplayKind() const;
    GameAnimWayPointData& GetData() { return m_data; }
    const GameAnimWayPointData& GetData() const { return m_data; }
    KSPoint<int32_t> GetPosition() const { return m_data.position; }

    // The task draws its way points.
    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

    // Only while the task is editable and the way point is not selected (the overlay draws the
    // selected ones), and only a route of at least two points.
    virtual void DrawRoute(GameAnimRefreshContext& context);
    // Only while the task is editable.
    virtual void DrawMarker(GameAnimRefreshContext& context);

private:
    void TakeTaskDrawingValues();

    GameAnimTask* m_task;
    GameAnimWayPointData m_data;
};

inline GameAnimTask& GameAnimWayPointData::Task() const {
    return *wayPoint->GetAnimTask();
}
