#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepStorable.h"
#include "persistence/CKepVector.h"

#include <array>
#include <cstdint>

class CKepArchive;
class KSRouteInput;
class MapMovementTable;

// A route as the path search returns it: its points, one grid step apart, and the times, costs and
// danger figures measured along them, which planning and the forces read.
class KSRouteOutput : public CKepStorable {
public:
    enum Statistic : int32_t {
        kBaseTime,
        // The base time with each step slowed by the threat where the step has a cost.
        kDangerTime,
        kDangerTotal,
        kCostTotal,
        kDangerPeak,
        kDangerPeakIndex,
        kCostPeak,
        kCostPeakIndex,
        kFirstThreatValue,
        kFirstThreatIndex,
        kStepLength,
        kStatisticCount
    };

    KSRouteOutput() = default;

    // The points, then the statistics in their order.
    void Serialize(CKepArchive& archive) override;

    // No points, every statistic 0.
    void Clear();
    // Measures the route under the query. False when a point lies on a cell that the query's
    // movement grid cannot enter: the route is then emptied and its times are 0.
    bool Evaluate(const KSRouteInput& query);

    CKepVector<KSPoint<int32_t>>& GetWayPoints() { return m_points; }
    const CKepVector<KSPoint<int32_t>>& GetWayPoints() const { return m_points; }
    int32_t GetPointCount() const { return static_cast<int32_t>(m_points.size()); }
    int32_t GetStatistic(Statistic statistic) const { return m_statistics[statistic]; }

    // Whole minutes, rounded up, to travel the route at a speed in km/h, with the threat slowing it
    // or (base) without. 0 for a speed too low to cover a metre a minute.
    KSDuration GetDuration(CKepFloat speed) const;
    KSDuration GetBaseDuration(CKepFloat speed) const;
    // The minutes of the route up to the point (or from it to the end), its share of the points
    // taken of the whole time; at least 1, and 0 for an empty route or a speed too low to move.
    KSDuration Measure(CKepFloat speed, int32_t index, bool fromEnd, bool useBase) const;
    KSDuration MeasureTo(CKepFloat speed, int32_t index, bool fromEnd) const;

    // The step length times the steps; minus one step for an empty route.
    int32_t GetLength() const;
    int32_t GetAverageStepCost() const;

    // The index of the point nearest (x, y) among those closer than 99999; on equal lengths the
    // first point wins, or the last from the end. 0 when no point is that close.
    int32_t NearestPointIndex(int32_t x, int32_t y) const;
    int32_t NearestPointIndexFromEnd(int32_t x, int32_t y) const;
    // The first point closer than range to (x, y), else the null location.
    KSPoint<int32_t> FirstPointWithin(int32_t x, int32_t y, int32_t range) const;
    bool PassesNear(const KSPoint<int32_t>& point, int32_t range) const;
    // The index of the first (last) point equal to (x, y); the point count + 1 when there is none.
    int32_t IndexOf(int32_t x, int32_t y) const;
    int32_t LastIndexOf(int32_t x, int32_t y) const;
    // Looking from the second point on: the index before the first impassable point, and the
    // index of the first passable one; the last index when there is no such point.
    int32_t LastPassableIndex(const MapMovementTable& table) const;
    int32_t FirstPassableIndex(const MapMovementTable& table) const;
    bool IsBlockedBefore(const KSPoint<int32_t>& point, const MapMovementTable& table) const;
    // The first point that counts as threatened, else the null location.
    KSPoint<int32_t> GetFirstThreatPoint() const;
    // The target gets points first..last of this route (kept within the route) and no statistics.
    void CopySection(KSRouteOutput& target, int32_t first, int32_t last) const;

private:
    // The highest danger and step cost met so far, and where.
    struct Peaks {
        int32_t danger = 0;
        int32_t dangerIndex = 0;
        int32_t cost = 0;
        int32_t costIndex = 0;

        void Take(int32_t pointDanger, int32_t pointCost, int32_t index);
    };

    // The time of the step to point index, slowed by the threat where the point has a step cost,
    // whose danger then goes into the statistics; the plain time otherwise.
    int32_t MeasureDanger(const KSRouteInput& query, int32_t index, CKepFloat distance, int32_t speed,
                          int32_t time, Peaks& peaks);
    // The first index from start, moving by step, whose point passes the test; -1 when none does.
    template <class Test>
    int32_t FindIndex(int32_t start, int32_t step, Test test) const;
    // The point nearest (x, y), scanning from start by step.
    int32_t FindNearest(int32_t x, int32_t y, int32_t start, int32_t step) const;
    KSDuration Round(int32_t time, CKepFloat speed) const;

    CKepVector<KSPoint<int32_t>> m_points;
    std::array<int32_t, kStatisticCount> m_statistics{};
};
