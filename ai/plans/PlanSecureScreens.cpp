/*
 * Chooses the enemy approaches worth screening, merges those that one detachment can block, and
 * creates a delay task for each resulting group. Control runs from the share kept on the
 * objective, through the picking of enemy cells within a strength budget, to an assessment of each
 * cell and the grouping of those that pass. The held share ties the steps together: whatever is
 * rejected or dropped on the way flows back into it. Groups point at positions owned by a separate
 * list, which must outlive them. Random draws shade several decisions, so equal input can give
 * different plans.
 */
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanSecure.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <limits>

namespace {
// The held-back share: 0.1 give or take the commander's caution, within 0.025 to 0.25.
constexpr CKepFloat kBaseHeld = CKepFloat::FromRaw(410);
constexpr CKepFloat kLeastHeld = CKepFloat::FromRaw(102);
constexpr CKepFloat kMostHeld = CKepFloat::FromRaw(1024);
// Detachments take on a third of their own strength.
constexpr CKepFloat kDetachmentOdds = CKepFloat::FromRaw(1352);
// A cell whose enemy takes the budget past 1.1 times is not taken.
constexpr CKepFloat kBudgetOverrun = CKepFloat::FromRaw(4506);
// Raw values count in 4096ths, so 41 is about 0.01 and 4 about 0.001. These floors keep small
// shares and priorities above zero; the mean priority is later used as a divisor.
constexpr CKepFloat kLeastEnemyShare = CKepFloat::FromRaw(41);
constexpr CKepFloat kLeastScreenPriority = CKepFloat::FromRaw(4);
constexpr CKepFloat kMostScreenPriority = CKepFloat(5);
// A detachment facing ten times less needs no screen.
constexpr CKepFloat kNoScreenNeeded = CKepFloat(10);
// Screens that part may split off as a group of their own when at least 0.3 of their enemy.
constexpr CKepFloat kLeastSplitRatio = CKepFloat::FromRaw(1229);
constexpr CKepFloat kDropOdds = CKepFloat::FromRaw(3686);
constexpr int32_t kMargin = 1500;
constexpr int32_t kRouteMargin = 500;
constexpr int32_t kLeastGroupingReach = 800;
// No enemy is 9999 days behind another.
constexpr int32_t kNoLaterEnemy = 14398560;
// The grouping settles one group a round or splits one; far more rounds than positions mean it
// has stopped making headway.
constexpr int32_t kGroupingRoundsPerPosition = 16;

// The commander's caution as a share: (1 - rating 5) / 5, plus or minus by one draw.
CKepFloat CommanderSwing(const ScenCommander* commander) {
    // Without a commander the rating counts as 0, which gives the widest swing of a rating from 0
    // to 1: (1 - 0) / 5 = 0.2. A rating of 1 gives no swing.
    const CKepFloat rating = commander ? commander->GetRating5() : CKepFloat();
    return (CKepFloat(1) - rating) / CKepFloat(5);
}

// Lies between 0.75 and 1.25 by rating 2, with no commander read as a rating of 0. It multiplies
// the odds, so a higher value means a smaller budget of enemy to take on.
CKepFloat BoldnessOf(const ScenCommander* commander) {
    return FixedInterpolate(commander ? commander->GetRating2() : CKepFloat(), CKepFloat::FromRaw(3072),
                            CKepFloat::FromRaw(5120), 1);
}
} // namespace

// Figures common to all positions of one plan, worked out once before the first is assessed: the
// part sent out, its equal portion per cell, the enemy total over the picked cells, and the
// distances and time that place the blocking points.
struct PlanSecure::ScreenShares {
    CKepFloat sentOut;
    CKepFloat share;
    int32_t total = 0;
    int32_t radius = 0;
    int32_t margin = 0;
    int32_t duration = 0;
};

// Finds the route point the enemy reaches in the given time, plus a margin. At 10 km/h, 30 minutes
// make 5000 m; with a margin of 1700 and a step of 400 that is index 6700 / 400 = 16. A result
// past the end becomes the last point. The route must have at least one point, and the speed must
// be set beforehand.
void ScreenPosition::PlaceBlockingPoint(int32_t durationMinutes, int32_t margin, int32_t step) {
    const int32_t metres = ToInt(CKepFloat(durationMinutes) / CKepFloat(60) * enemySpeed * CKepFloat(1000));
    const int32_t last = route.GetPointCount() - 1;
    const int32_t index = std::min((metres + margin) / std::max(step, 1), last);
    blockingPoint = route.GetWayPoints()[static_cast<size_t>(std::max(index, 0))];
}

int32_t ScreenGroup::GetThreatSum() const {
    int32_t sum = 0;
    for (const ScreenPosition* position : positions)
        sum += position->threat;
    return sum;
}

CKepFloat ScreenGroup::GetEnemyShareSum() const {
    CKepFloat sum;
    for (const ScreenPosition* position : positions)
        sum += position->enemyShare;
    return sum;
}

CKepFloat ScreenGroup::GetPrioritySum() const {
    CKepFloat sum;
    for (const ScreenPosition* position : positions)
        sum += position->priority;
    return sum;
}

// Returns the positions whose routes do not come within reach of the point, which a screen
// standing there would miss. The best position is left out because the point is taken from its own
// route.
std::vector<ScreenPosition*> ScreenGroup::CollectDivergingPositions(const ScreenPosition& best,
                                                                    const KSPoint<int32_t>& point,
                                                                    int32_t reach) const {
    std::vector<ScreenPosition*> diverging;
    for (ScreenPosition* position : positions)
        if (position != &best && !position->route.PassesNear(point, reach))
            diverging.push_back(position);
    return diverging;
}

void ScreenGroup::ErasePosition(const ScreenPosition* position) {
    std::erase(positions, position);
}

// Routes of any length beat the start value, so a group of positions always has a best one.
ScreenPosition* ScreenGroup::FindShortestRoute() const {
    // Only a strictly shorter route replaces the current one, so the earlier position wins a tie.
    // An empty group yields null.
    ScreenPosition* best = nullptr;
    int32_t shortest = std::numeric_limits<int32_t>::max();
    for (ScreenPosition* position : positions)
        if (const int32_t length = position->route.GetLength(); !best || length < shortest) {
            best = position;
            shortest = length;
        }
    return best;
}

// Unsettled groups come first, the greatest threat ahead. Once the front group is settled, all
// are, and the grouping relies on this to stop.
bool ScreenGroupOrder(const ScreenGroup* a, const ScreenGroup* b) {
    if (a->settled != b->settled)
        return !a->settled;
    return a->GetThreatSum() > b->GetThreatSum();
}

void PlanSecure::PlanScreen(ScenMissionPlan& plan, const ForceGroupValues& groupValues,
                            IntelStrengthSummary& objectiveEnemy, const std::vector<GridLoc>& cells,
                            CKepFloat ratio, CKepFloat& held, ScreenGroups& groups,
                            ScreenPositions& positions) const {
    const ScenCommander* commander = plan.GetForce()->GetCommander();
    const int32_t strength = groupValues.GetRangeValueA(1, 100);
    CKepFloat swing = CommanderSwing(commander);
    // One even draw turns the caution either way. With a swing of 0.1 the base share is 0.2, or 0
    // raised to the least of 0.025.
    if (KSRandom::Next() < CKepFloat::FromRaw(2048))
        swing = -swing;
    const CKepFloat base = std::clamp(swing + kBaseHeld, kLeastHeld, kMostHeld);
    held = base;
    // An enemy on the objective may call for more than the base share. With a swing of 0.1 and a
    // ratio of 3, (1 + 0.2) / 3 holds back 0.4. A ratio of 0.8 gives 1.5, which makes the strength
    // sent out negative and so ends below with no screens. The ratio must not be zero here.
    if (objectiveEnemy.Get(0) != 0) {
        const CKepFloat matched = (CKepFloat(1) + swing + swing) / ratio;
        if (base < matched)
            held = matched;
    }
    const CKepFloat odds = kDetachmentOdds * BoldnessOf(commander);
    const int32_t sentStrength = ToInt((CKepFloat(1) - held) * CKepFloat(strength));
    // The enemy strength the detachments may face between them: 80 sent out at odds of 0.33 covers
    // about 242.
    const int32_t budget = ToInt(CKepFloat(sentStrength) / odds);
    std::vector<GridLoc> picked;
    if (budget > 0)
        PickScreenCells(plan, budget, cells, picked);
    // With nothing to screen, the whole formation stays on the objective.
    if (picked.empty()) {
        held = CKepFloat(1);
        return;
    }
    PlanScreenPositions(plan, picked, objectiveEnemy, held, groups, positions);
}

// Takes the cells by value because it sorts its own copy. Without a force or side intelligence,
// picked stays untouched.
void PlanSecure::PickScreenCells(const ScenMissionPlan& plan, int32_t budget, std::vector<GridLoc> cells,
                                 std::vector<GridLoc>& picked) {
    const ScenRealForce* force = plan.GetForce();
    const ScenSideIntel* intel = force ? force->GetSideIntel() : nullptr;
    if (!intel)
        return;
    const GridLoc centre(plan.GetMissionTask()->GetLocation());
    const auto squaredDistance = [&centre](const GridLoc& cell) {
        // The differences are widened to 64 bits so that their squares cannot overflow.
        const int64_t dx = cell.GetX() - centre.GetX();
        const int64_t dy = cell.GetY() - centre.GetY();
        return dx * dx + dy * dy;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](const GridLoc& a, const GridLoc& b) {
        return squaredDistance(a) < squaredDistance(b);
    });
    // With a budget of 100, cells of 60 and 45 are both taken, as 105 is under 1.1 times the
    // budget, and the search then ends. Had the second been 55, the sum of 115 would have stopped
    // it at the first cell.
    const CKepFloat overrun = kBudgetOverrun * CKepFloat(budget);
    int32_t sum = 0;
    for (const GridLoc& cell : cells) {
        if (sum >= budget)
            break;
        IntelStrengthSummary summary;
        intel->SumAtCell(cell, summary);
        if (summary.Get(IntelStrengthSummary::kTotal) == 0)
            continue;
        sum += summary.Get(0);
        // Ends the search instead of skipping the cell, so a weaker cell farther out is not taken
        // in its place.
        if (CKepFloat(sum) >= overrun)
            break;
        picked.push_back(cell);
    }
}

// Expects at least one picked cell, since their number is a divisor, and a core force group with
// values. It assesses each cell, drops the rejected ones, groups the rest and creates the tasks.
void PlanSecure::PlanScreenPositions(ScenMissionPlan& plan, const std::vector<GridLoc>& picked,
                                     IntelStrengthSummary& objectiveEnemy, CKepFloat& held,
                                     ScreenGroups& groups, ScreenPositions& positions) const {
    ScenRealForce& force = *plan.GetForce();
    const ForceGroupValues& values = *plan.GetCoreForceGroup()->GetValues();
    ScreenShares shares;
    shares.sentOut = CKepFloat(1) - held;
    // With 0.2 held and four cells, 0.8 is sent out and each cell's equal share is 0.2.
    shares.share = shares.sentOut / CKepFloat(static_cast<int32_t>(picked.size()));
    // One unit is left out of the count, so a formation of five can form at most four groups.
    const int32_t maxGroups = std::min(values.unitCount - 1, kMostScreens);
    IntelStrengthSummary all;
    force.GetSideIntel()->SumAlongPoints(picked, all, false);
    shares.total = all.Get(0);
    const int32_t extentShare = ToInt(CKepFloat(GetFormationExtent(values)) * shares.share);
    shares.radius = GetObjectiveRadius(plan);
    shares.margin = extentShare + kMargin;
    shares.duration = EstimateTaskDuration(force, values, CKepFloat(1)).GetMinutes();
    for (const GridLoc& cell : picked) {
        auto position = std::make_unique<ScreenPosition>();
        position->cell = cell;
        AssessScreenPosition(plan, objectiveEnemy, *position, held, shares);
        positions.push_back(std::move(position));
    }
    // Rejected positions must go before the group below collects raw pointers, or it would point
    // at freed ones.
    std::erase_if(positions,
                  [](const std::unique_ptr<ScreenPosition>& position) { return position->rejected; });
    if (positions.empty()) {
        held = CKepFloat(1);
        return;
    }
    CKepFloat priorities;
    for (const auto& position : positions)
        priorities += position->priority;
    // The floor keeps this usable as the divisor when priorities are compared in the grouping.
    const CKepFloat meanPriority =
        std::max(priorities / CKepFloat(static_cast<int32_t>(positions.size())), kLeastScreenPriority);
    auto group = std::make_unique<ScreenGroup>();
    for (const auto& position : positions)
        group->positions.push_back(position.get());
    groups.push_back(std::move(group));
    if (positions.size() == 1) {
        ScreenGroup& only = *groups.front();
        only.point = positions.front()->blockingPoint;
        only.settled = true;
        // With 0.8 sent out and 0.75 of the enemy on this approach, the screen takes 0.6 and 0.4
        // is held.
        held = CKepFloat(1) - shares.sentOut * positions.front()->enemyShare;
    } else {
        GroupScreenPositions(groups, maxGroups, shares.radius, extentShare, meanPriority, held,
                             shares.sentOut, force.GetCommander());
    }
    // A group that was never given a point gets no task.
    for (const auto& each : groups)
        if (each->point != kNullLocation)
            CreateScreenTask(plan, *each);
}

void PlanSecure::AssessScreenPosition(ScenMissionPlan& plan, IntelStrengthSummary& objectiveEnemy,
                                      ScreenPosition& position, CKepFloat& held,
                                      const ScreenShares& shares) const {
    // Gives up the approach: its share of the detachments returns to the objective, and its enemy
    // is added to the one the objective must face.
    const auto reject = [&] {
        position.rejected = true;
        held += shares.sentOut * position.enemyShare;
        objectiveEnemy.Add(position.enemy);
    };
    ScenRealForce& force = *plan.GetForce();
    const ForceGroupValues& values = *plan.GetCoreForceGroup()->GetValues();
    const ScenSideIntel& intel = *force.GetSideIntel();
    const KSPoint<int32_t> objective = plan.GetMissionTask()->GetLocation();
    intel.SumAtCell(position.cell, position.enemy);
    const int32_t strength = position.enemy.Get(0);
    if (strength == 0)
        return reject();
    // Set before the remaining tests because a rejection hands back the sent-out part times this
    // share.
    position.enemyShare = std::max(CKepFloat(strength) / CKepFloat(shares.total), kLeastEnemyShare);
    // An equal share of 0.2 and half the enemy give 0.2 * 0.5 * 10 = 1. The result stays within
    // 0.001 and 5.
    position.priority = std::clamp(shares.share * position.enemyShare * CKepFloat(10), kLeastScreenPriority,
                                   kMostScreenPriority);
    const CKepFloat part = std::max(shares.sentOut * position.enemyShare, kLeastEnemyShare);
    const CKepFloat swing = CommanderSwing(force.GetCommander());
    position.forceRatio = EstimateForceRatio(values, position.enemy, part, CKepFloat(1));
    // The estimate is shifted by the commander's swing before it is tested: at a swing of 0.2, a
    // ratio of 9 becomes 10.8 and needs no screen, or 7.2 and keeps one.
    position.forceRatio =
        position.forceRatio *
        (KSRandom::Next() < CKepFloat::FromRaw(2048) ? CKepFloat(1) - swing : CKepFloat(1) + swing);
    if (position.forceRatio >= kNoScreenNeeded)
        return reject();
    const KSPoint<int32_t> centre = position.cell.GetCentre();
    // An enemy this close leaves no room for a delay in front of the objective's own ground.
    if (centre == objective || (centre - objective).IsShorterThan(shares.radius + shares.margin))
        return reject();
    std::vector<ScenIntelEnemyForce*> enemies;
    force.GetSide()->FindKnownEnemiesInCells(enemies, position.cell);
    if (enemies.empty())
        return reject();
    position.centroid = GetEnemyCentroid(enemies, centre);
    position.movementKind = position.enemy.Rate();
    position.enemySpeed =
        GetMeanSpeedValue(RealForcesOf(enemies)) *
        GetEchelonScaledValue(position.enemy.Get(IntelStrengthSummary::kPersonnel), kFormationRoadColumn);
    SearchGridRoute(position.route, position.centroid, objective, position.movementKind);
    // An approach the search could not find cannot be screened.
    if (position.route.GetPointCount() == 0)
        return reject();
    if (force.GetSide()->IsRouteNearDelayTask(position.route, kRouteMargin, shares.radius))
        return reject();
    // Needs the route and the enemy's speed, so it cannot come earlier.
    position.PlaceBlockingPoint(shares.duration, shares.margin, GetRouteStep());
    // The enemy would be on the objective's ground by the time the screen is in place, so the
    // approach is left to the force there.
    if (position.blockingPoint == objective ||
        (position.blockingPoint - objective).IsShorterThan(shares.radius))
        return reject();
    // Routes up to twice the objective's radius keep full weight. Longer ones are weighted between
    // 0.3 and 1 by their excess over that length, measured against four echelon distances.
    CKepFloat weight(1);
    const int32_t length = position.route.GetLength();
    if (length > 2 * shares.radius) {
        const int32_t echelon = 4 * GetEchelonDistance(force, &values);
        weight = FixedInterpolate(CKepFloat(length - 2 * shares.radius) / CKepFloat(echelon),
                                  CKepFloat::FromRaw(1229), CKepFloat(1), 1);
    }
    position.threat = ToInt(CKepFloat(strength) * weight);
}

// Each round takes the most threatening unsettled group and settles it, splits it or drops it. The
// shortest route is walked from the objective toward the enemy until another route parts from it,
// because one screen can cover them all only where they still run together.
void PlanSecure::GroupScreenPositions(ScreenGroups& groups, int32_t maxGroups, int32_t radius,
                                      int32_t extentShare, CKepFloat meanPriority, CKepFloat& held,
                                      CKepFloat sentOut, const ScenCommander* commander) const {
    const int32_t step = GetRouteStep();
    size_t positionCount = 0;
    for (const auto& group : groups)
        positionCount += group->positions.size();
    // Three positions allow at most 48 rounds.
    const auto rounds = static_cast<int32_t>(positionCount) * kGroupingRoundsPerPosition;
    for (int32_t round = 0; round < rounds && !groups.empty(); ++round) {
        if (groups.size() >= 2)
            std::stable_sort(groups.begin(), groups.end(),
                             [](const auto& a, const auto& b) { return ScreenGroupOrder(a.get(), b.get()); });
        ScreenGroup& group = *groups.front();
        if (group.settled)
            return;
        if (group.positions.size() == 1) {
            group.point = group.positions.front()->blockingPoint;
            group.settled = true;
            continue;
        }
        const ScreenPosition& best = *group.FindShortestRoute();
        // A copy, so the walk does not depend on the group, which may be erased inside the loop.
        const KSRouteOutput route = best.route;
        const int32_t count = route.GetPointCount();
        // Starts about one radius short of the objective: 40 points, a radius of 1200 and a step
        // of 400 give index 37. A group that has already been split resumes from the point where
        // that happened.
        int32_t first = std::min(count - radius / step, count - 1);
        if (group.point != kNullLocation)
            first = route.LastIndexOf(group.point.GetX(), group.point.GetY());
        first = std::clamp(first, 0, count - 1);
        const CKepFloat priorityShare = best.priority / meanPriority;
        // A screen of higher priority covers wider ground. An extent share of 600 at 1.5 times the
        // mean priority reaches 900 + 500 = 1400 m, while 200 at the mean gives 700 and is raised
        // to 800.
        const int32_t reach =
            std::max(ToInt(CKepFloat(extentShare) * priorityShare) + kRouteMargin, kLeastGroupingReach);
        const auto& points = route.GetWayPoints();
        bool decided = false;
        for (int32_t index = first; index >= 0 && !decided; --index) {
            const KSPoint<int32_t> point = points[static_cast<size_t>(index)];
            decided = true;
            // No route parted before the blocking point of the best position, so one screen there
            // serves the whole group.
            if (point == best.blockingPoint) {
                group.point = point;
                group.settled = true;
                break;
            }
            const std::vector<ScreenPosition*> diverging =
                group.CollectDivergingPositions(best, point, reach);
            if (diverging.empty()) {
                decided = false;
                continue;
            }
            const bool strongEnough =
                std::all_of(diverging.begin(), diverging.end(),
                            [](const ScreenPosition* p) { return p->forceRatio >= kLeastSplitRatio; });
            // A split needs a free group slot and a force ratio of at least 0.3 against every
            // diverging position.
            if (static_cast<int32_t>(groups.size()) < maxGroups && strongEnough) {
                auto split = std::make_unique<ScreenGroup>();
                for (ScreenPosition* position : diverging) {
                    group.ErasePosition(position);
                    split->positions.push_back(position);
                }
                // The group stays unsettled and goes on from this point in a later round with its
                // remaining positions, while the split-off group begins its own walk.
                group.point = point;
                groups.push_back(std::move(split));
            } else if (index == first && ShouldDropScreenGroup(best, diverging, index, commander)) {
                // Only a parting at the very start of the walk can drop the group. Its whole share
                // goes back to the objective; the group is destroyed by the erase and must not be
                // used after it.
                held += sentOut * group.GetEnemyShareSum();
                groups.erase(groups.begin());
            } else {
                // Steps back one point toward the objective, away from the parting, and keeps the
                // diverging positions in the group.
                group.point = points[static_cast<size_t>(std::min(index + 1, count - 1))];
                group.settled = true;
            }
        }
        // A walk that met neither the blocking point nor a parting of the routes settles there.
        if (!decided) {
            group.point = best.blockingPoint;
            group.settled = true;
        }
    }
}

// Compares when the enemy on the best route and the earliest of the diverging ones arrive, then
// lets a random draw decide. A factor of 0.1 with boldness and caution at 1 gives 0.1 * 0.9 =
// 0.09, so only a draw up to that drops the group.
bool PlanSecure::ShouldDropScreenGroup(const ScreenPosition& best,
                                       const std::vector<ScreenPosition*>& diverging, int32_t index,
                                       const ScenCommander* commander) {
    const KSDuration lead = best.route.Measure(best.enemySpeed, index, true, false);
    KSDuration earliest(kNoLaterEnemy);
    for (const ScreenPosition* position : diverging)
        earliest = std::min(earliest, position->route.Measure(position->enemySpeed, index, true, false));
    const CKepFloat factor = GetLeadTimeFactor(lead, earliest);
    const CKepFloat swing = CommanderSwing(commander);
    const CKepFloat caution =
        KSRandom::Next() < CKepFloat::FromRaw(2048) ? CKepFloat(1) - swing : CKepFloat(1) + swing;
    return factor * BoldnessOf(commander) * caution * kDropOdds >= KSRandom::Next();
}

CKepFloat PlanSecure::GetLeadTimeFactor(KSDuration first, KSDuration second) {
    const auto a = static_cast<uint32_t>(first.GetMinutes());
    const auto b = static_cast<uint32_t>(second.GetMinutes());
    // Tested before the subtraction because the minutes are unsigned and a negative lead would
    // wrap to a huge one.
    if (b < a)
        return CKepFloat(2);
    const uint32_t lead = b - a;
    if (lead < 60)
        return CKepFloat::FromRaw(6144);
    if (lead < 120)
        return CKepFloat::FromRaw(5120);
    if (lead > 720)
        return CKepFloat::FromRaw(410);
    // Covers 2 to 12 whole hours: 400 minutes count as 6 hours and interpolate at (6 - 2) / 10 =
    // 0.4, between 0.2 and 1.
    const auto hours = static_cast<int32_t>(lead / 60);
    return FixedInterpolate(CKepFloat(hours - 2) / CKepFloat(10), CKepFloat::FromRaw(819), CKepFloat(1), 1);
}

// The group must hold at least one position, as its shortest route becomes the task's route. If no
// task can be created, the group is left without a sub-task.
void PlanSecure::CreateScreenTask(ScenMissionPlan& plan, ScreenGroup& group) {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* mission = plan.GetMissionTask();
    ScenTask* task = force->GetPlanScheduling().CreateTask(force, kTaskDelay, &plan, 0);
    if (!task)
        return;
    task->SetLocation(group.point);
    task->SetRoutePath(group.FindShortestRoute()->route);
    // A mission that has already begun cannot set the start, so the screen starts no sooner than
    // one minute from now.
    task->SetStartMinutes(KSDateTime::Later(mission->GetStartTime(), GetNow() + KSDuration(1)));
    task->SetEndMinutes(mission->GetEndTime());
    task->ShiftTimes(*mission);
    task->CopyLimitsFrom(*mission);
    // Positions merged into one screen add up their priorities: 0.5 and 0.3 give 0.8.
    task->SetPriority(group.GetPrioritySum());
    plan.AddSecondaryTask(task);
    group.subTask = task;
}
