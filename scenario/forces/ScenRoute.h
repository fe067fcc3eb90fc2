#pragma once

#include "data/route/KSRouteOutput.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepStorable.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class EstabForce;
class ForceGroupValues;
class KSRouteInput;
class MapMovementTable;
class ScenCrossingPoint;
class ScenFormationSubGroup;
class ScenRealForce;
class ScenTask;

// The planned path of a task, owned by the task and stored inside its record: the points the
// task's force walks with their statistics, how far along it the force has got, the step it is
// about to make, and for a unit that keeps station in its superior's formation, the point of the
// leader's path each of its own points keeps pace with.
//
// The route plans its path over the map's movement grids (the quickest, covered, enemy-avoiding,
// safest or shortest way, to the fallback point of a fleeing force, or along the leader's path),
// and each game minute works out how far the force gets, which the move event then carries out.
// Points count in mean grid steps of (c + 11c / 8) / 2 metres for terrain cells of c metres.
class ScenRoute : public CKepStorable {
public:
    // What a step computation tells its caller.
    enum StepResult : int32_t {
        kStepReady = 0,
        // Too tired to cover any ground this minute; the step keeps the force where it is.
        kStepExhausted = 2,
        // No path, already there, or held back by the formation.
        kStepNone = 4,
    };
    // The leader index of a unit that keeps pace with nobody.
    static constexpr int32_t kNoLeaderIndex = -1;
    // The step limit when nothing but the force itself limits it.
    static constexpr int32_t kNoStepLimit = 9999;

    using WayPoints = std::span<const KSPoint<int32_t>>;

    explicit ScenRoute(ScenTask& owner) : m_owner(&owner) {}
    ScenRoute(const ScenRoute&) = delete;
    // Takes over the other route's path and progress; the owner and the time of the path stay.
    ScenRoute& operator=(const ScenRoute& other);

    // Stored in place inside the owning task's record. A damaged record whose indices break the
    // route's rules is repaired as it is read.
    void Serialize(CKepArchive& archive) override;

    ScenTask& GetOwner() const { return *m_owner; }
    // The terrain cell size of the current scenario in metres; 0 without one.
    static int32_t GetCellSize();
    // The mean length of a grid step of the current scenario's terrain in metres; 0 without one.
    static int32_t GetStepLength();

    // Path state.
    bool HasPath() const { return m_path.GetPointCount() > 0; }
    // Empties the path and the progress, and the routes of the formation's units that keep station
    // on this one.
    void Reset();
    // The path becomes a copy of the given one, made now.
    void SetPath(const KSRouteOutput& path);
    KSDateTime GetComputedTime() const { return m_computedTime; }
    void SetComputedTime(const KSDateTime& time) { m_computedTime = time; }

    // The path, its statistics measured again when they are more than 5 minutes old, unless
    // told not to.
    const KSRouteOutput& GetPath(bool noRefresh);
    void CopyPath(KSRouteOutput& out, bool noRefresh);
    // The path from the point the given distance ahead of the force to its end, measured; an
    // empty output when fewer than two points remain. Nothing for an empty path.
    void GetPathBeyond(KSRouteOutput& out, int32_t metres);
    // The force's location and the points still ahead of it; empty when at most one point is left.
    void GetRemainingPoints(CKepVector<KSPoint<int32_t>>& out) const;
    bool HasPointsBeyond(int32_t metres) const;
    // Whether the other path, over the given distance ahead, shares less than the threshold's share
    // of its points with this one's remaining points.
    bool DivergesFrom(const KSRouteOutput& other, int32_t metres, CKepFloat threshold) const;
    // Whole minutes to travel the path at a speed in km/h; 0 for a speed too low to cover a metre a
    // minute.
    KSDuration GetTravelTime(CKepFloat speed) const;
    // Minutes from the force's progress point to the point at the index at the template's speed of
    // the task's move rate; never negative.
    KSDuration GetDurationTo(int32_t index) const;
    int32_t GetRemainingLength() const;
    // The bearing of the segment that ends at the point (from point 0 to 1 for index 0); 0 where
    // there is no such segment.
    CKepFloat GetHeadingAt(int32_t index) const;

    // Progress and the pending step.
    int32_t GetCurrentIndex() const { return m_currentIndex; }
    int32_t GetNextIndex() const { return m_nextIndex; }
    KSPoint<int32_t> GetPendingStepEnd() const { return m_nextLocation; }
    CKepFloat GetNextHeading() const { return m_nextHeading; }
    CKepFloat GetNextSpeed() const { return m_nextSpeed; }
    int32_t GetLeaderIndex() const { return m_leaderIndex; }
    const CKepVector<KSPoint<int32_t>>& GetPoints() const { return m_path.GetWayPoints(); }
    const CKepVector<int16_t>& GetLeaderIndices() const { return m_leaderIndices; }

    // Path builders: from the start through the way points, each leg searched in turn; false, with
    // the points of the legs found so far kept in out, when a leg cannot be found. The direct
    // builder takes the straight line where it is passable, else the shortest way round; the
    // other weighs terrain, the enemy's reach by the avoidance weight, and cover.
    static bool BuildDirectPath(const ScenRealForce* force, KSRouteOutput& out, int32_t option,
                                const KSPoint<int32_t>& start, WayPoints wayPoints,
                                const ForceGroupValues* values);
    static bool BuildPath(const ScenRealForce* force, KSRouteOutput& out, CKepFloat avoidance, int32_t cover,
                          int32_t option, const KSPoint<int32_t>& start, WayPoints wayPoints,
                          const ForceGroupValues* values);
    // The straight line only.
    static bool BuildStraightPath(const ScenRealForce* force, KSRouteOutput& out,
                                  const KSPoint<int32_t>& start, const KSPoint<int32_t>& end,
                                  const ForceGroupValues* values);
    // The owning task's paths: from its force (or, for a task that starts later, from where its
    // force will have got to), from that approach point straight, or from any point.
    bool BuildFromForce(KSRouteOutput& out, CKepFloat avoidance, int32_t cover, int32_t option);
    bool BuildDirectFromApproach(KSRouteOutput& out, int32_t option);
    bool BuildFromPoint(KSRouteOutput& out, CKepFloat avoidance, int32_t cover, int32_t option,
                        const KSPoint<int32_t>& start, WayPoints wayPoints);

    // Planning replaces the path: a fleeing force is planned to its fallback point, a unit keeping
    // station in a formation along its leader's path, any other from where it stands.
    void Plan(CKepFloat avoidance, int32_t cover);
    void PlanShortest();
    void PlanRetreat();
    void FollowSuperior(CKepFloat avoidance, int32_t cover);
    // Which point of the other task's path a unit at the point keeps pace with.
    void SetLeaderIndex(const ScenTask& other, const KSPoint<int32_t>& point);

    // Clamps the point into the current scenario's map and, when the movement class cannot enter
    // its cell, moves it to the centre of the first cell it can enter in rings of cells around it.
    // The clamped point stays when the rings leave the grid without finding one, and when the
    // class has no movement grid.
    static void MovePointToPassableCell(int32_t movementClass, KSPoint<int32_t>& point);
    // Clamps the target into the map and holds it to ground the movement class can enter along the
    // straight line: going back towards the origin from an impassable target, or stopping short of
    // the first impassable ground on the way out.
    static void CutBackToPassable(int32_t movementClass, const KSPoint<int32_t>& from, KSPoint<int32_t>& to,
                                  bool back);
    // Clamps the point into the map; with the segment test, a point on ground the movement class
    // cannot enter moves along the straight line towards the reference point onto the first ground
    // it can.
    static void CheckSegment(int32_t movementClass, const KSPoint<int32_t>& reference,
                             KSPoint<int32_t>& point, bool segment);

    // Following: works out this minute's step. The crossing the step must pass is always emptied.
    bool NextMove(int32_t& code, CKepPtr<ScenCrossingPoint>& crossing);
    // Where the force gets this minute; where it stands when it does not move.
    KSPoint<int32_t> GetNextLocation();
    // The step of at most the limit in metres at the force's speed here and now.
    int32_t Advance(int32_t limit);
    // The step of a unit that keeps pace with its leader and waits for the units of its own
    // formation.
    int32_t AdvanceInFormation();
    // A fifth of the depth of the formation the task's objective will be held in.
    int32_t GetFormationDepthSteps() const;
    // The template's own speed in km/h at the move rate; 0 without a template.
    CKepFloat GetEstabSpeed(int32_t moveRate) const;
    static CKepFloat GetEstabSpeed(const EstabForce* estab, int32_t moveRate);
    // Makes the pending step the force's progress and consumes the task points it passed; returns
    // the task's change count.
    int32_t CommitStep();

private:
    enum class SearchKind { kDirectThenGrid, kGrid, kStraight };
    // The settings every leg of a path is searched with.
    struct LegOptions {
        CKepFloat avoidance;
        int32_t cover = 0;
        int32_t option = 0;
        const ForceGroupValues* values = nullptr;
    };
    // What a formation leader learns of one of its sub-units.
    enum class SubUnitState { kReady, kSkipped, kHold };
    struct FormationPace;

    static KSDateTime Now();
    // Whole metres a minute at a speed in km/h.
    static int32_t MetresPerMinute(CKepFloat speed);
    // The whole grid steps in a distance; 0 without terrain.
    static int32_t StepsIn(int32_t metres);
    static bool IsFormationMoveType(int32_t taskType);

    void SerializeFields(CKepArchive& archive);
    void RepairProgress();
    ScenRealForce* GetForce() const;
    ForceGroupValues* GetValues() const;
    // The boss task of the task's own mission plan.
    ScenTask* GetLeaderTask() const;
    // Whether the task's force moves in step with a formation.
    bool MovesInFormation() const;
    void ClearProgress();
    void ResetAtDepth(int32_t depth);
    void ResetFollowers(int32_t depth);
    // Measures the path under avoidance 1.0 from its first to its last point.
    void Evaluate(KSRouteOutput& path) const;

    // Building.
    static bool SearchLeg(SearchKind kind, const ScenRealForce& force, const KSPoint<int32_t>& from,
                          const KSPoint<int32_t>& to, const LegOptions& options, KSRouteOutput& out);
    static bool BuildLegs(SearchKind kind, const ScenRealForce& force, KSRouteOutput& out,
                          const LegOptions& options, const KSPoint<int32_t>& start, WayPoints wayPoints);
    void PlanFor(CKepFloat avoidance, int32_t cover, bool shortest);
    void PlanOwnPath(CKepFloat avoidance, int32_t cover, bool shortest, bool keepsStation);
    std::vector<KSPoint<int32_t>> CollectLeaderPoints(const ScenTask& leader,
                                                      const ScenFormationSubGroup& role) const;
    int32_t ChooseJoinIndex(std::span<const KSPoint<int32_t>> leaderPoints, int32_t roleKind) const;
    int32_t BuildJoinLeg(std::span<const KSPoint<int32_t>> leaderPoints, int32_t join, int32_t shift,
                         const LegOptions& options);
    void BuildTailLeg(const KSPoint<int32_t>& from, int32_t lastLeaderIndex, const LegOptions& options);
    bool SearchFollowerLeg(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                           const LegOptions& options, KSRouteOutput& leg) const;
    void AppendPoint(const KSPoint<int32_t>& point, int32_t leaderIndex);

    // Following.
    int32_t StepTowardsTask(const ScenRealForce& force);
    bool OutrunsItsUnits(const ScenRealForce& force, const KSPoint<int32_t>& next) const;
    CKepFloat GetStepSpeed(const ScenRealForce& force) const;
    void WalkPath(const ScenRealForce& force, const MapMovementTable& grid, CKepFloat speed, int32_t metres);
    std::optional<int32_t> KeepPaceWithLeader(const ScenRealForce& force, FormationPace& pace);
    std::optional<int32_t> WaitForSubUnits(const ScenRealForce& force, FormationPace& pace);
    static SubUnitState Lagging(const FormationPace& pace, int32_t roleKind);
    SubUnitState CheckSubUnit(const ScenFormationSubGroup& subGroup, FormationPace& pace) const;
    // The leader index of a point, the last one's past the end.
    int32_t LeaderIndexAt(int32_t index) const;
    void ConsumePassedTaskPoints();
    void RemoveSharedFirstPoint(ScenTask* task, const KSPoint<int32_t>& first) const;

    KSRouteOutput m_path;
    CKepVector<int16_t> m_leaderIndices;
    int32_t m_leaderIndex = kNoLeaderIndex;
    int32_t m_currentIndex = 0;
    int32_t m_nextIndex = 0;
    KSPoint<int32_t> m_nextLocation = kNullLocation;
    CKepFloat m_nextHeading;
    CKepFloat m_nextSpeed;
    ScenTask* m_owner;
    KSDateTime m_computedTime = KSDateTime::FromMinutes(0);
};
