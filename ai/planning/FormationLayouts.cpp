/*
 * Turns a formation type and its footprint into the first set of guard slots. LayoutByType
 * measures the frontage and depth, RowsOfType picks the builder for the type, and each row becomes
 * one sub-group and one slot with the row's weight and shares. Rows are plain data in the
 * formation's own frame, where angle 0 and a negative y both mean ahead. The facing or the route
 * comes in only when SlotPlacement finds the point on the map, which needs the sub-group's offset
 * to be set first.
 */
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "data/estab/EstabCodes.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <optional>
#include <vector>

// The guard sub-groups of each formation type, with the share of the group each should receive:
// where the type puts them before the deployment fills them and the positions re-space them by
// their real sizes.

namespace {
// 20.12 constants of the layouts.
constexpr int32_t k010 = 410;
constexpr int32_t k015 = 614;
constexpr int32_t k020 = 819;
constexpr int32_t k025 = 1024;
constexpr int32_t k030 = 1229;
constexpr int32_t k040 = 1638;
constexpr int32_t k050 = 2048;
constexpr int32_t k055 = 2253;
// In 20.12 these are 5.0, 4.0, 3.0 and, for the flank, 4.1, so a guard with kWeightFlank ranks
// between the first and the second.
constexpr int32_t kWeightFirst = 20480;
constexpr int32_t kWeightSecond = 16384;
constexpr int32_t kWeightThird = 12288;
constexpr int32_t kWeightFlank = 16794;
constexpr int32_t kLineLeastDistance = 100;
constexpr int32_t kLineLeastHqDepth = 200;

using Proportions = FormationWeights::Proportions;

constexpr Proportions kColumnAdvance{1229, 1188, 1147, 1024, 1638, 3686, 1106};
constexpr Proportions kColumnMain{1229, 1188, 1147, 1024, 1270, 410, 1106};
constexpr Proportions kColumnRear{614, 573, 532, 0, 451, 205, 492};
constexpr Proportions kLeadingGuard{1352, 1311, 1270, 1024, 1638, 819, 1229};
constexpr Proportions kFlankGuard{1352, 1311, 1270, 1024, 1188, 819, 1229};
constexpr Proportions kArrowheadPoint{1352, 1311, 1270, 1024, 1638, 2048, 1229};
constexpr Proportions kEchelonPoint{1352, 1311, 1270, 1024, 1434, 1024, 1229};
constexpr Proportions kEchelonWing{1352, 1311, 1270, 1024, 1024, 819, 1229};
constexpr Proportions kAllRoundGuard{1352, 1311, 1270, 1024, 819, 819, 1229};

// floor(a x value) for a 20.12 constant a.
int32_t Part(int32_t raw, int32_t value) {
    // The product is cut to whole metres, and some constants lie just under their decimal: 1638 is
    // 0.3999 rather than 0.4, so Part(k040, 1000) is 399, while Part(k010, 1000) is 100.
    return ToInt(CKepFloat::FromRaw(raw) * CKepFloat(value));
}

// One guard of a layout: its role, own formation type, offset and slot.
struct LayoutRow {
    int32_t role = 0;
    std::optional<int32_t> ownType;
    // An angle in degrees with a distance, or else a displacement in the formation's frame.
    bool polar = false;
    int32_t angleDegrees = 0;
    int32_t distance = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t weight = 0;
    Proportions proportions{};
};

LayoutRow PolarRow(int32_t role, int32_t angle, int32_t distance, int32_t weight, const Proportions& shares,
                   std::optional<int32_t> ownType = std::nullopt) {
    LayoutRow row;
    row.role = role;
    row.ownType = ownType;
    row.polar = true;
    row.angleDegrees = angle;
    row.distance = distance;
    row.weight = weight;
    row.proportions = shares;
    return row;
}

LayoutRow PlacedRow(int32_t role, int32_t x, int32_t y, int32_t weight, const Proportions& shares) {
    LayoutRow row;
    row.role = role;
    row.x = x;
    row.y = y;
    row.weight = weight;
    row.proportions = shares;
    return row;
}

// Half the frontage in three tenths of it, plus one tenth: the sideways step of flank guards.
int32_t FlankStep(int32_t frontage) {
    // About a quarter of the frontage in all: 1000 m gives 100 + 300 / 2 = 250.
    return Part(k010, frontage) + Part(k030, frontage) / 2;
}

std::vector<LayoutRow> RoadColumnRows(int32_t depth) {
    return {PolarRow(kRoleAdvanceGuard, 0, Part(k040, depth), kWeightFirst, kColumnAdvance),
            PolarRow(kRoleMainGuard, 0, Part(k015, depth), kWeightSecond, kColumnMain),
            PolarRow(kRoleRearGuard, 180, Part(k040, depth), kWeightThird, kColumnRear)};
}

std::vector<LayoutRow> LineRows(int32_t frontage, int32_t depth, bool hqHead) {
    // A headquarters head adds a quarter of the depth, but at least 200 m. A non-zero extra also
    // decides below whether there is a Centre Guard, so the floor must stay above zero.
    const int32_t extra = hqHead ? std::max(depth / 4, kLineLeastHqDepth) : 0;
    const int32_t deeper = depth + extra;
    // Without the extra this is about three quarters of the depth: 400 m gives 100 + 0 + 5 x 40 =
    // 300. With headquarters the extra is 200 and the deeper depth 600, so 150 + 200 + 300 = 650.
    const int32_t ahead =
        std::max(kLineLeastDistance, Part(k050, deeper) / 2 + extra + 5 * Part(k010, deeper));
    const int32_t side = FlankStep(frontage);
    std::vector<LayoutRow> rows;
    if (extra != 0)
        rows.push_back(PlacedRow(kRoleCentreGuard, 0, -ahead, kWeightFirst, kLeadingGuard));
    rows.push_back(PlacedRow(kRoleLeftGuard, -side, -ahead, kWeightSecond, kFlankGuard));
    rows.push_back(PlacedRow(kRoleRightGuard, side, -ahead, kWeightThird, kFlankGuard));
    return rows;
}

std::vector<LayoutRow> SuccessiveLinesRows(int32_t depth, bool hqHead) {
    // Under a headquarters head the fifth share of the two leading guards drops to zero, while the
    // Rear Guard keeps its 1311.
    const int32_t armour = hqHead ? 0 : 1311;
    return {PolarRow(kRoleAdvanceGuard, 0, Part(k040, depth), kWeightFirst,
                     {1638, 1311, 1270, 1024, armour, 1024, 2048}, kFormationLine),
            PolarRow(kRoleMainGuard, 0, Part(k015, depth), kWeightSecond,
                     {819, 1311, 1270, 1024, armour, 819, 1024}, kFormationLine),
            PolarRow(kRoleRearGuard, 180, Part(k040, depth), kWeightThird,
                     {819, 1311, 1270, 1024, 1311, 819, 1024})};
}

std::vector<LayoutRow> ArrowheadRows(int32_t frontage, int32_t depth) {
    // The point stands about 0.35 of the depth ahead, with both flanks level with the anchor: 400
    // m of depth gives 100 + 79 / 2 = 139.
    const int32_t side = FlankStep(frontage);
    return {PlacedRow(kRoleAdvanceGuard, 0, -(Part(k025, depth) + Part(k020, depth) / 2), kWeightFirst,
                      kArrowheadPoint),
            PlacedRow(kRoleLeftGuard, -side, 0, kWeightFlank, kFlankGuard),
            PlacedRow(kRoleRightGuard, side, 0, kWeightSecond, kFlankGuard)};
}

std::vector<LayoutRow> EchelonRows(int32_t frontage, int32_t depth, bool right) {
    // The guards slant back to one side: the first about 0.3 of the depth ahead, the flank level
    // with the anchor, the last as far behind. A frontage of 1000 m puts them 0, 349 and 700 m
    // out, and the sign mirrors this.
    const int32_t ahead = Part(k020, depth) + Part(k020, depth) / 2;
    const int32_t wing = Part(k020, frontage) + Part(k030, frontage) / 2;
    const int32_t rear = Part(k055, frontage) + Part(k030, frontage) / 2;
    const int32_t sign = right ? 1 : -1;
    return {PlacedRow(kRoleAdvanceGuard, 0, -ahead, kWeightFirst, kEchelonPoint),
            PlacedRow(right ? kRoleRightGuard : kRoleLeftGuard, sign * wing, 0, kWeightFlank, kEchelonWing),
            PlacedRow(kRoleRearGuard, sign * rear, ahead, kWeightSecond, kEchelonWing)};
}

std::vector<LayoutRow> SquareOrVeeRows(int32_t frontage, int32_t depth) {
    const int32_t side = FlankStep(frontage);
    // The flanks lead at about half the depth and the Centre Guard follows at about a fifth: 400 m
    // gives 39 + 160 = 199 against 40 + 39 = 79.
    const int32_t flankAhead = Part(k020, depth) / 2 + 4 * Part(k010, depth);
    return {PlacedRow(kRoleLeftGuard, -side, -flankAhead, kWeightFirst, kFlankGuard),
            PlacedRow(kRoleRightGuard, side, -flankAhead, kWeightSecond, kFlankGuard),
            PlacedRow(kRoleCentreGuard, 0, -(Part(k010, depth) + Part(k020, depth) / 2), kWeightThird,
                      kLeadingGuard)};
}

std::vector<LayoutRow> AllRoundRows(int32_t depth) {
    const int32_t radius = depth / 4;
    return {PolarRow(kRoleLeftGuard, 60, radius, kWeightFirst, kAllRoundGuard),
            PolarRow(kRoleRightGuard, 300, radius, kWeightSecond, kAllRoundGuard),
            PolarRow(kRoleRearGuard, 180, radius, kWeightThird, kAllRoundGuard)};
}

std::vector<LayoutRow> RowsOfType(int32_t type, int32_t frontage, int32_t depth, bool hqHead) {
    switch (type) {
    case kFormationRoadColumn:
        return RoadColumnRows(depth);
    case kFormationLine:
        return LineRows(frontage, depth, hqHead);
    case kFormationSuccessiveLines:
        return SuccessiveLinesRows(depth, hqHead);
    case kFormationSquare:
    case kFormationVee:
        return SquareOrVeeRows(frontage, depth);
    case kFormationArrowhead:
        return ArrowheadRows(frontage, depth);
    case kFormationLeftEchelon:
        return EchelonRows(frontage, depth, false);
    case kFormationRightEchelon:
        return EchelonRows(frontage, depth, true);
    case kFormationAllRoundDefense:
        return AllRoundRows(depth);
    default:
        return {};
    }
}

bool IsColumnPlacement(int32_t type) {
    return type == kFormationRoadColumn || type == kFormationSuccessiveLines;
}

// Where a slot lies on the map: about the task's location turned by its facing, or for a group
// marching on its route, on that route.
class SlotPlacement {
public:
    SlotPlacement(const ScenTask& task, int32_t type)
        : m_location(task.GetLocation()), m_facing(task.GetFacing()), m_column(IsColumnPlacement(type)),
          m_route(task.GetRoute().GetPoints()) {
        const int32_t taskType = task.GetTaskType();
        // The route counts only for moves and assaults and only when it has points, which lets
        // PointOf use m_route.front() without another test.
        m_onRoute =
            task.HasRoute() && !m_route.empty() && (taskType == kTaskMove || taskType == kTaskAssault);
    }

    KSPoint<int32_t> PointOf(const ScenFormationSubGroup& subGroup) const {
        const KSPolarCoord<int32_t>& offset = subGroup.GetOffset();
        KSPoint<int32_t> point;
        // Off the route the offset is turned by the task's facing. On it, a column strings its
        // guards along the route by distance alone, and other types form about its first point,
        // facing the task's location.
        if (!m_onRoute)
            point = PointAtOffset(m_location, offset, m_facing);
        else if (m_column)
            point = RoutePoint(subGroup.GetRole(), offset.GetRadius());
        else
            point = PointAtOffset(m_route.front(), offset, m_route.front().BearingTo(m_location));
        ScenRoute::CutBackToPassable(kMovementFoot, m_location, point, true);
        return point;
    }

private:
    // The route point as far along the route as the guard stands ahead, the rear guard at its start.
    KSPoint<int32_t> RoutePoint(int32_t role, int32_t distance) const {
        // Only the distance reaches this method, not the angle, so the Rear Guard, whose offset
        // points back, is told apart by its role.
        if (role == kRoleRearGuard)
            return m_route.front();
        const int32_t count = static_cast<int32_t>(m_route.size());
        const int32_t step = std::max(ScenRoute::GetStepLength(), 1);
        const int32_t length = count * step;
        // A distance past the end lands on the last point: with 10 points and a step of 100 m, 350
        // m gives index 3, and 2500 m is cut to 999, which gives index 9.
        const int32_t index = std::min(std::min(distance, length - 1) / step, count - 1);
        return m_route[static_cast<size_t>(std::max(index, 0))];
    }

    KSPoint<int32_t> m_location;
    CKepFloat m_facing;
    bool m_column;
    // Held by reference, so the placement must not outlive the task whose route it was made from.
    const CKepVector<KSPoint<int32_t>>& m_route;
    bool m_onRoute = false;
};
} // namespace

void ScenForceFormation::LayoutByType(Slots& slots, SubForceGroups& subs, FormationWeights& record,
                                      const ScenTask& task) {
    // Reorders the caller's list, largest measure first and equals in their old order, even when
    // no slot is added afterwards.
    if (subs.size() >= 2)
        std::stable_sort(subs.begin(), subs.end(),
                         [](const auto& a, const auto& b) { return a->GetMeasure(0) > b->GetMeasure(0); });
    const bool anyLineOrHq = std::any_of(subs.begin(), subs.end(), [](const CPtr<ScenSubForceGroup>& sub) {
        const int32_t headClass = GetHeadCombatClass(*sub);
        return headClass == kCombatLine || headClass == kCombatHQ;
    });
    if (!anyLineOrHq)
        return;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, m_type, values ? values->personnel : 0, kNullLocation,
                          task.GetFullDepth());
    // A stored frontage or depth of at least 1 m replaces the footprint's, each on its own, so one
    // may come from the task and the other from the head count.
    if (task.GetStoredFrontage() >= 1)
        frontage = task.GetStoredFrontage();
    if (task.GetStoredDepth() >= 1)
        depth = task.GetStoredDepth();
    const bool hqHead = GetCombatClassOf(task.GetSubjectForce()) == kCombatHQ;
    const SlotPlacement placement(task, m_type);
    // One slot is refilled and copied into the list for each row, so a field not written in the
    // loop carries over to the next row.
    FormationWeights slot;
    for (const LayoutRow& row : RowsOfType(m_type, frontage, depth, hqHead)) {
        ScenFormationSubGroup* subGroup = NewSubGroup(task, row.role);
        if (row.ownType)
            subGroup->SetFormationType(*row.ownType);
        if (row.polar) {
            subGroup->SetOffsetAngleDegrees(CKepFloat(row.angleDegrees));
            subGroup->SetOffsetDistance(row.distance);
        } else {
            subGroup->SetOffset(OffsetOf(row.x, row.y));
        }
        slot.parent = &record;
        slot.group = subGroup;
        slot.roleId = row.role;
        slot.eligibleA = 1;
        slot.eligibleB = 0;
        slot.weight = CKepFloat::FromRaw(row.weight);
        slot.SetProportions(row.proportions);
        slot.ResetTable();
        slot.point = placement.PointOf(*subGroup);
        slots.push_back(slot);
    }
}
