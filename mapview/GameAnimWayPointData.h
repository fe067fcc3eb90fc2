#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameAnimObjectiveData;
class GameAnimTask;
class GameAnimWayPoint;
class GameTask;
class ScenRealForce;
class ScenTask;

// One way point of an animated task as it is drawn: its marker's icon, its place in the task, where
// it lies and the route that leads to it.
class GameAnimWayPointData {
public:
    // The marker of a point on the way, and of the form-up point of an attack or a probe.
    static constexpr int32_t kOnTheWayIcon = 27;
    static constexpr int32_t kFormUpIcon = 19;

    explicit GameAnimWayPointData(GameAnimWayPoint* wayPoint) : wayPoint(wayPoint) {}
    virtual ~GameAnimWayPointData() = default;

    // Point index of the game task, and the route leading to it from the previous point, the
    // predecessors' ends, the force's planned route or the force itself.
    void FillFromGameTask(const GameTask& task, int32_t index);
    // The same from a scenario task's points; from stands in for the group leader as the start of
    // the first leg.
    void FillFromScenTask(const ScenTask& task, int32_t index, bool drawRoute, ScenRealForce* from);

    // Moves the way point while it is dragged: the straight leg into it and the next way point's
    // leg follow.
    void MoveTo(const KSPoint<int32_t>& point);
    // Writes the position back into the game task as its way point, and has the orders sent.
    void ApplyToTask();

    // What the drawing asks of the task: its display kind and its objective, null without one.
    int32_t GetDisplayKind() const { return displayKind; }
    const GameAnimObjectiveData* GetObjective() const {
        return objective != nullptr ? objective->get() : nullptr;
    }

    GameAnimWayPoint* wayPoint;
    // Taken from the task when the way point is made, so that the map's drawing, which lies below
    // the game, reads them without calling into the task: its display kind, which never changes,
    // and the task's place for its objective record, which the task fills and empties.
    int32_t displayKind = 0;
    const std::unique_ptr<GameAnimObjectiveData>* objective = nullptr;
    int32_t icon = kOnTheWayIcon;
    int32_t index = 0;
    KSPoint<int32_t> position;
    std::vector<std::vector<KSPoint<int32_t>>> segments;

private:
    GameAnimTask& Task() const;
    // Fills the point and, after the first, its leg from the previous point; true for the first.
    bool PlacePoint(int32_t pointIndex, const KSPoint<int32_t>& point, const KSPoint<int32_t>& previous);
    // One leg from each predecessor's end; false without predecessors.
    bool AddPredecessorLegs();
    // The force's planned route when it ends at end; false without one.
    bool TakePlannedRoute(const ScenRealForce* force, const KSPoint<int32_t>& end);
    void FillFirstLegOfGameTask(const GameTask& task);
    void FillFirstLegOfScenTask(const ScenTask& task, bool drawRoute, ScenRealForce* from);
    // The planned route of the force's current task when it ends at point; empty otherwise.
    static std::vector<KSPoint<int32_t>> PlannedRouteEndingAt(const ScenRealForce* force,
                                                              const KSPoint<int32_t>& point);
    void AddLeg(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to);
};

// The way point, its task and the inline accessors above.
#include "mapview/GameAnimWayPoint.h"
