/*
 * Measures a finished route against its query and answers questions about its points. Evaluate
 * walks the points once, adds up a base time and a time slowed by danger, and leaves the totals,
 * peaks and first threat in the statistics. The duration, length, average and threat getters only
 * read those statistics, so they mean something only after Evaluate or after loading. The searches
 * for points use the point list alone and share two scanning helpers, which run forwards or
 * backwards.
 */
#include "data/route/KSRouteOutput.h"

#include "data/map/MapMovementTable.h"
#include "data/route/KSRouteInput.h"
#include "persistence/CKepArchive.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int32_t kAxisStepFactor = 100;
constexpr int32_t kDiagonalStepFactor = 140;
constexpr int32_t kFarthest = 99999;
constexpr int32_t kMetresPerKilometre = 1000;
constexpr int32_t kMinutesPerHour = 60;

// The first point, and a step along an axis, count 100; a diagonal step 140.
CKepFloat StepDistance(int32_t stepLength, const KSPoint<int32_t>& previous, const KSPoint<int32_t>& point) {
    const bool axis =
        previous == kNullLocation || point.GetX() == previous.GetX() || point.GetY() == previous.GetY();
    return CKepFloat(stepLength) * CKepFloat(axis ? kAxisStepFactor : kDiagonalStepFactor);
}

// Whole metres a minute at a speed in km/h, the speed converted before the division.
int32_t MetresPerMinute(CKepFloat speed) {
    return ToInt(speed * CKepFloat(kMetresPerKilometre)) / kMinutesPerHour;
}
} // namespace

void KSRouteOutput::Serialize(CKepArchive& archive) {
    // The statistics are stored by position, so a new or moved entry in the Statistic enum changes
    // the stored layout.
    archive.SerializeStorable(m_points);
    for (int32_t& statistic : m_statistics)
        archive.SerializeLong(statistic);
}

void KSRouteOutput::Clear() {
    m_points.clear();
    m_statistics.fill(0);
}

bool KSRouteOutput::Evaluate(const KSRouteInput& query) {
    m_statistics.fill(0);
    const int32_t step = query.GetStepLength();
    // Set before the loop, so the step length stays even when the route turns out to be blocked.
    m_statistics[kStepLength] = step;
    const MapMovementTable* table = query.GetMovementTable();
    Peaks peaks;
    KSPoint<int32_t> previous = kNullLocation;
    for (int32_t index = 0; index < GetPointCount(); ++index) {
        const KSPoint<int32_t>& point = m_points[static_cast<size_t>(index)];
        // Without a movement table the speed is 0, so a route with points fails at its first one.
        // A route without points passes with all its figures 0 except the step length.
        const int32_t speed = table ? table->GetAtPoint(point.GetX(), point.GetY()) : 0;
        if (speed == 0) {
            m_statistics[kBaseTime] = m_statistics[kDangerTime] = 0;
            m_points.clear();
            return false;
        }
        const CKepFloat distance = StepDistance(step, previous, point);
        // This is a distance stretched by the slowness of the cell, not yet minutes. A straight
        // step of 50 is 5000 after the factor of 100; at a movement value of 20 it counts as 250,
        // and at 100 as 50. Round and Measure later divide the sum by the metres a minute.
        const int32_t time = ToInt(distance / CKepFloat(speed));
        m_statistics[kBaseTime] += time;
        m_statistics[kDangerTime] += MeasureDanger(query, index, distance, speed, time, peaks);
        previous = point;
    }
    m_statistics[kDangerPeak] = peaks.danger;
    m_statistics[kDangerPeakIndex] = peaks.dangerIndex;
    m_statistics[kCostPeak] = peaks.cost;
    m_statistics[kCostPeakIndex] = peaks.costIndex;
    return true;
}

void KSRouteOutput::Peaks::Take(int32_t pointDanger, int32_t pointCost, int32_t index) {
    // Only a higher value replaces the peak, so the first of several equal points keeps it.
    if (pointDanger > danger) {
        danger = pointDanger;
        dangerIndex = index;
    }
    if (pointCost > cost) {
        cost = pointCost;
        costIndex = index;
    }
}

int32_t KSRouteOutput::MeasureDanger(const KSRouteInput& query, int32_t index, CKepFloat distance,
                                     int32_t speed, int32_t time, Peaks& peaks) {
    // Returning the plain time here makes the danger time equal the base time when the query has
    // no danger grid. The check also protects the index calculation below, which divides by the
    // danger cell size.
    if (!query.HasDangerGrid())
        return time;
    const KSPoint<int32_t>& point = m_points[static_cast<size_t>(index)];
    const int32_t dangerIndex = query.GetDangerIndexAt(point);
    const int32_t cost = query.GetTerrainCost(dangerIndex, query.GetControlIndexAt(point));
    if (cost == 0)
        return time;
    const int32_t danger = query.GetDangerGrid()[dangerIndex];
    m_statistics[kDangerTotal] += danger;
    m_statistics[kCostTotal] += cost;
    peaks.Take(danger, cost, index);
    // A stored value of 0 means that no threat has been met yet. This works because IsThreatened
    // is false for a danger of 0, even where the control surcharge gives the point a cost.
    if (m_statistics[kFirstThreatValue] == 0 && query.IsThreatened(danger)) {
        m_statistics[kFirstThreatValue] = danger;
        m_statistics[kFirstThreatIndex] = index;
    }
    // The slowing follows the cost, surcharge included, while the threat test above uses the
    // danger alone. With a rate equal to the cost the factor is 0.5, so the step of 5000 at speed
    // 20 takes 500 instead of 250.
    return ToInt(distance / (query.GetThreatFactor(cost) * CKepFloat(speed)));
}

KSDuration KSRouteOutput::Round(int32_t time, CKepFloat speed) const {
    const int32_t perMinute = MetresPerMinute(speed);
    if (perMinute < 1)
        return KSDuration(0);
    // Adding perMinute - 1 rounds up, in 64 bits so that the sum cannot overflow. At 6 km/h, or
    // 100 metres a minute, a time of 250 gives 3 minutes.
    return KSDuration(static_cast<int32_t>((int64_t{time} + perMinute - 1) / perMinute));
}

KSDuration KSRouteOutput::GetDuration(CKepFloat speed) const {
    return Round(m_statistics[kDangerTime], speed);
}

KSDuration KSRouteOutput::GetBaseDuration(CKepFloat speed) const {
    return Round(m_statistics[kBaseTime], speed);
}

KSDuration KSRouteOutput::Measure(CKepFloat speed, int32_t index, bool fromEnd, bool useBase) const {
    const int32_t count = GetPointCount();
    const int32_t perMinute = ToInt(speed * CKepFloat(kMetresPerKilometre) / CKepFloat(kMinutesPerHour));
    if (count == 0 || perMinute < 1)
        return KSDuration(0);
    // Both directions count the point itself: in a route of 10 points, index 4 is 5 points from
    // the start and 6 from the end.
    const int32_t points = fromEnd ? count - index : index + 1;
    const int32_t total = m_statistics[useBase ? kBaseTime : kDangerTime];
    // The share times the total, as a 20.12 multiply would give it without wrapping round.
    const int64_t part = (int64_t{FixedRatio(points, count).GetRaw()} * total) >> CKepFloat::kFractionBits;
    // Unlike Round, this rounds down. Half of a total of 2000 at 100 metres a minute is 10
    // minutes.
    const int64_t minutes = part / perMinute;
    return KSDuration(minutes <= 1 ? 1 : static_cast<int32_t>(minutes));
}

KSDuration KSRouteOutput::MeasureTo(CKepFloat speed, int32_t index, bool fromEnd) const {
    return Measure(speed, index, fromEnd, true);
}

int32_t KSRouteOutput::GetLength() const {
    // Diagonal steps count the same as straight ones here, unlike in the times. A section made by
    // CopySection has a step length of 0 until it is evaluated.
    return m_statistics[kStepLength] * (GetPointCount() - 1);
}

int32_t KSRouteOutput::GetAverageStepCost() const {
    if (m_points.empty())
        return 0;
    // The average covers all points, including those that had no cost to add.
    return static_cast<int32_t>(static_cast<uint32_t>(m_statistics[kCostTotal]) /
                                static_cast<uint32_t>(m_points.size()));
}

template <class Test>
int32_t KSRouteOutput::FindIndex(int32_t start, int32_t step, Test test) const {
    // A start outside the route ends the scan at once, so a backward search of an empty route,
    // which starts at -1, finds nothing. The step must not be 0, or a failed test would repeat
    // forever.
    for (int32_t index = start; index >= 0 && index < GetPointCount(); index += step)
        if (test(m_points[static_cast<size_t>(index)]))
            return index;
    return -1;
}

int32_t KSRouteOutput::FindNearest(int32_t x, int32_t y, int32_t start, int32_t step) const {
    const KSPoint<int32_t> place(x, y);
    int32_t best = kFarthest;
    int32_t nearest = 0;
    for (int32_t index = start; index >= 0 && index < GetPointCount(); index += step) {
        const KSSize<int32_t> offset = m_points[static_cast<size_t>(index)] - place;
        if (offset.IsShorterThan(best)) {
            best = offset.GetLength();
            nearest = index;
        }
    }
    return nearest;
}

int32_t KSRouteOutput::NearestPointIndex(int32_t x, int32_t y) const {
    return FindNearest(x, y, 0, 1);
}

int32_t KSRouteOutput::NearestPointIndexFromEnd(int32_t x, int32_t y) const {
    return FindNearest(x, y, GetPointCount() - 1, -1);
}

KSPoint<int32_t> KSRouteOutput::FirstPointWithin(int32_t x, int32_t y, int32_t range) const {
    const KSPoint<int32_t> place(x, y);
    const int32_t index =
        FindIndex(0, 1, [&](const KSPoint<int32_t>& point) { return (point - place).IsShorterThan(range); });
    return index < 0 ? kNullLocation : m_points[static_cast<size_t>(index)];
}

bool KSRouteOutput::PassesNear(const KSPoint<int32_t>& point, int32_t range) const {
    return FindIndex(0, 1,
                     [&](const KSPoint<int32_t>& each) { return (each - point).IsShorterThan(range); }) >= 0;
}

int32_t KSRouteOutput::IndexOf(int32_t x, int32_t y) const {
    const int32_t index =
        FindIndex(0, 1, [&](const KSPoint<int32_t>& point) { return point == KSPoint(x, y); });
    return index < 0 ? GetPointCount() + 1 : index;
}

int32_t KSRouteOutput::LastIndexOf(int32_t x, int32_t y) const {
    const int32_t index = FindIndex(GetPointCount() - 1, -1,
                                    [&](const KSPoint<int32_t>& point) { return point == KSPoint(x, y); });
    return index < 0 ? GetPointCount() + 1 : index;
}

int32_t KSRouteOutput::LastPassableIndex(const MapMovementTable& table) const {
    // The first point is not tested, so a force already standing on an impassable cell is not held
    // there. If index 5 is the first impassable one, the result is 4.
    const int32_t index = FindIndex(1, 1, [&](const KSPoint<int32_t>& point) {
        return table.GetAtPoint(point.GetX(), point.GetY()) == 0;
    });
    return index < 0 ? GetPointCount() - 1 : index - 1;
}

int32_t KSRouteOutput::FirstPassableIndex(const MapMovementTable& table) const {
    const int32_t index = FindIndex(1, 1, [&](const KSPoint<int32_t>& point) {
        return table.GetAtPoint(point.GetX(), point.GetY()) != 0;
    });
    // The last index is also the answer when only the last point is passable, so the result alone
    // does not tell the two cases apart.
    return index < 0 ? GetPointCount() - 1 : index;
}

bool KSRouteOutput::IsBlockedBefore(const KSPoint<int32_t>& point, const MapMovementTable& table) const {
    // A point that is itself impassable counts as blocked: with index 5 impassable, 4 < 5 holds
    // for it but not for the point at index 4. A point that is not on the route always gives true,
    // because IndexOf then returns more than the last index.
    return LastPassableIndex(table) < IndexOf(point.GetX(), point.GetY());
}

KSPoint<int32_t> KSRouteOutput::GetFirstThreatPoint() const {
    const int32_t index = m_statistics[kFirstThreatIndex];
    // The index is checked as well as the value because a failed Evaluate empties the points but
    // leaves a threat already recorded.
    if (m_statistics[kFirstThreatValue] == 0 || index < 0 || index >= GetPointCount())
        return kNullLocation;
    return m_points[static_cast<size_t>(index)];
}

void KSRouteOutput::CopySection(KSRouteOutput& target, int32_t first, int32_t last) const {
    const int32_t from = std::max(first, 0);
    const int32_t to = std::min(last, GetPointCount() - 1);
    // Taken before the target is emptied, which may be this route.
    CKepVector<KSPoint<int32_t>> section;
    // On a route of 10 points, a request for 7 to 20 copies 7 to 9. A range that lies outside the
    // route or runs backwards leaves the section empty.
    if (from <= to)
        section.assign(m_points.begin() + from, m_points.begin() + to + 1);
    target.Clear();
    target.m_points = std::move(section);
}
