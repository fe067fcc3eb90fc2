#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FireSupportCalls.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <optional>

// Why a situational attack was not made, beside the common reasons.
namespace {
constexpr int32_t kNoUnitsInReach = 20;
constexpr int32_t kBusy = 21;

// Staff-support settings under which a human player plans for his forces himself.
constexpr int32_t kPlayerPlansFirst = 2;
constexpr int32_t kPlayerPlansLast = 3;

constexpr CKepFloat kFiveQuarters = CKepFloat::FromRaw(5120);
constexpr CKepFloat kThreeHalves = CKepFloat::FromRaw(6144);
// Work goes on at this rate outside clear daylight.
constexpr CKepFloat kWeatherRate = CKepFloat::FromRaw(1638); // 0.4
// So close to its H-hour, or past it, the weather weighs a fifth as much.
constexpr int32_t kHHourApproach = 30;
constexpr CKepFloat kLeastHHourWeight = CKepFloat::FromRaw(819); // 0.2
// A target threatens a route within 1.33 grid cells of it, or when it overlooks its first 1500 m.
constexpr CKepFloat kRouteThreatCells = CKepFloat::FromRaw(5448);
constexpr int32_t kOverlookedRoute = 1500;
// Nearer threats weigh up to 1.3, farther ones down to 0.7.
constexpr CKepFloat kFarThreatWeight = CKepFloat::FromRaw(2867);
constexpr CKepFloat kNearThreatWeight = CKepFloat::FromRaw(5325);
// A strong attacker may pass a weak target over, and a shaken formation does so less.
constexpr CKepFloat kOverwhelming = CKepFloat(10);
constexpr CKepFloat kPassOverScale = CKepFloat(20);
constexpr CKepFloat kLeastShareFactor = CKepFloat::FromRaw(410); // 0.1
constexpr CKepFloat kMostShareFactor = CKepFloat::FromRaw(2867); // 0.7
// The schedule status of an advance that has fallen behind its times.
constexpr int32_t kBehindSchedule = 2;
// Units reach a point in time within the formation's spread, or within 2 km of a small one.
constexpr int32_t kSmallSpread = 1000;
constexpr int32_t kSmallSpreadReach = 2000;
// The priority from which a secondary task's share of the force is taken.
constexpr CKepFloat kMaxSharedPriority = CKepFloat(5);
// An enemy with a friendly attack within 0.71 of a grid cell is left to that attack.
constexpr CKepFloat kAttackNearCells = CKepFloat::FromRaw(2908);

int32_t CellsToMetres(CKepFloat cells) {
    return ToInt(cells * CKepFloat(GetGridCellSize()));
}

bool IsLineUnit(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab && estab->GetFigures().combatClass == kCombatLine;
}

// A human player who plans for the force himself, and has no plan of his own for it now.
bool IsLeftToItsPlayer(const ScenRealForce& force) {
    const ScenHumanPlayer* player = force.GetHumanPlayer();
    if (!player || player->GetPlayerPlan())
        return false;
    const int32_t support = player->GetStaffSupport();
    return support >= kPlayerPlansFirst && support <= kPlayerPlansLast;
}

// Whether the work must be done by the objective's H-hour.
bool IsBoundByHHour(const ScenTask& objective) {
    return objective.GetTaskType() != kTaskSecure && objective.HasHHourWindow() &&
           objective.GetTaskClass() != ScenTask::kClassPlayer;
}

KSDateTime ScenarioStart() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetStartTime() : KSDateTime();
}

KSDateTime ScenarioEnd() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : KSDateTime();
}
} // namespace

struct PlanDoctrine::Engagement {
    ScenMissionPlan& plan;
    ScenTask& task;
    KSRouteOutput& route;
    SlipRecords& timing;
    bool probe;
    bool flagB;
    CKepFloat factor;
    ScenRealForce& force;
    ScenTask& mission;
    const ScenTask& objective;
    ScenForceGroup& core;
    // The latest time the attack may end: the objective's H-hour when bound by it, else the end
    // of the scenario.
    KSDateTime deadline;
    // The threat cells, nearest the force first, and the distance they were gathered over.
    TargetedSuperGridCache threats{};
    KSPoint<int32_t> point = kNullLocation;
    ScenForceGroup attackers{};
};

int32_t PlanDoctrine::ReplanMission(ScenMissionPlan& plan, ScenTask& task, KSRouteOutput& route,
                                    SlipRecords& timing, bool flagA, bool flagB) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    if (!force || !mission)
        return kAbandonNoCapability;
    if (force->GetRoutStatus() > kRoutHalted)
        return kAbandonMoraleFailure;
    const ForceGroupValues* values = mission->GetForceGroupValues(false);
    if (!values || !values->canAssault)
        return kAbandonNoCapability;
    if (force->IsActivityStateOne())
        return kBusy;
    if (mission->GetTaskType() == kTaskMove && route.GetPointCount() == 0)
        route = mission->GetRoute().GetPath(true);
    return PlanMissionFromSituation(plan, task, route, timing, flagA, flagB, nullptr, CKepFloat(1));
}

namespace {
// How much the weather weighs against the time to the objective's H-hour: fully from half an hour
// before, down to a fifth at it and after.
CKepFloat GetHHourUrgency(const ScenTask& objective, const KSDateTime& now) {
    const KSDateTime hHour = objective.GetObjectiveTime();
    if (hHour < now)
        return kLeastHHourWeight;
    const CKepFloat approach =
        CKepFloat(((hHour + KSDuration(1)) - now).GetMinutes()) / CKepFloat(kHHourApproach);
    return FixedInterpolate(std::min(approach, CKepFloat(1)), kLeastHHourWeight, CKepFloat(1));
}

// The threat cells nearest the force's cell first.
std::vector<GridLoc> OrderThreatCells(const std::vector<GridLoc>& threats, const ScenRealForce& force) {
    std::vector<GridLoc> cells = threats;
    if (cells.size() >= 2) {
        const CellNearerOrder order{GridLoc(force.GetLocation()).GetCentre()};
        std::stable_sort(cells.begin(), cells.end(), [&order](const GridLoc& a, const GridLoc& b) {
            return order(a.GetCentre(), b.GetCentre());
        });
    }
    return cells;
}
} // namespace

std::optional<int32_t> PlanDoctrine::WeighTimeAndWeather(const Engagement& engagement,
                                                         bool boundByHHour) const {
    ForceGroupValues* values = engagement.core.GetValues();
    const KSDateTime now = GetNow();
    const KSDuration work = EstimateTaskCompletionTime(
        engagement.force, *values, engagement.factor, now, nullptr, engagement.flagB,
        engagement.force.GetLocation(), kNullLocation, kNullLocation);
    KSDateTime workEnd;
    const KSDuration elapsed = GetWeatherDelay(work.GetMinutes(), now, workEnd, kWeatherRate, false);
    if (elapsed < work && !(workEnd > ScenarioEnd())) {
        // The scenario ends before the work is done: the less of it fits, the likelier the staff
        // gives up, and it always does when half of it or less fits.
        const CKepFloat done = CKepFloat(elapsed.GetMinutes()) / CKepFloat(work.GetMinutes());
        if (done <= kFixedHalf || KSRandom::Next() > (done - kFixedHalf) / kFixedHalf)
            return kAbandonLackOfTime;
    } else if (elapsed > work) {
        CKepFloat stretch = CKepFloat((elapsed - work).GetMinutes()) / CKepFloat(elapsed.GetMinutes());
        if (engagement.probe)
            stretch = stretch * kFixedHalf;
        const CKepFloat commander = ScaleByCommander(engagement.force, *values);
        const CKepFloat urgency = boundByHHour ? GetHHourUrgency(engagement.objective, now) : CKepFloat(1);
        if (KSRandom::Next() <= stretch * commander * urgency)
            return kAbandonResting;
    }
    return std::nullopt;
}

int32_t PlanDoctrine::PlanMissionFromSituation(ScenMissionPlan& plan, ScenTask& task, KSRouteOutput& route,
                                               SlipRecords& timing, bool flagA, bool flagB,
                                               TargetedSuperGridCache* threats, CKepFloat factor) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !mission || !objective || !core || !core->GetValues())
        return kNoPlan;
    if (IsLeftToItsPlayer(*force))
        return kAbandonNoEnemy;
    if (core->GetDirectSubUnits().empty() && !IsLineUnit(*force))
        return kAbandonNoCapability;
    const bool boundByHHour = IsBoundByHHour(*objective);
    Engagement engagement{.plan = plan,
                          .task = task,
                          .route = route,
                          .timing = timing,
                          .probe = flagA,
                          .flagB = flagB,
                          .factor = factor,
                          .force = *force,
                          .mission = *mission,
                          .objective = *objective,
                          .core = *core,
                          .deadline = boundByHHour ? objective->GetObjectiveTime() : ScenarioEnd()};
    std::optional<int32_t> result = WeighTimeAndWeather(engagement, boundByHHour);
    const TargetedSuperGridCache& source = threats ? *threats : task.GetTargetedSuperGrids(false);
    if (source.GetCells().empty())
        return kAbandonNoEnemy;
    engagement.threats.SetCells(OrderThreatCells(source.GetCells(), *force));
    engagement.threats.SetReach(source.GetReach());
    if (!result)
        result = BuildMissionTasks(engagement);
    if (*result != 0)
        RequestFireSupportForPlan(plan, engagement.threats);
    return *result;
}

int32_t PlanDoctrine::BuildMissionTasks(Engagement& engagement) const {
    const int32_t attackType = engagement.probe ? kTaskProbe : kTaskAttack;
    if (ChooseEngagement(engagement) != 0)
        return kAbandonScared;
    ScenMissionPlan& plan = engagement.plan;
    ScenRealForce& force = engagement.force;
    const ForceGroupValues* values = engagement.attackers.GetValues();
    if (!values)
        return kAbandonNotInterested;
    const KSDateTime now = GetNow();
    const KSDateTime start = now + KSDuration(1);
    const KSDuration duration =
        EstimateTaskCompletionTime(force, *values, engagement.factor, now, nullptr, engagement.probe,
                                   force.GetLocation(), kNullLocation, engagement.point);
    // The attack is a part of the plan for its order, so it ends with the order at the latest: the
    // attack's own planning finds whether it fits. An order that ends now leaves it no time.
    const KSDateTime end = KSDateTime::Earlier(now + duration, engagement.objective.GetEndTime());
    if (end < start)
        return kAbandonLackOfTime;
    if (end > engagement.deadline) {
        const KSDuration late = end - engagement.deadline;
        if (force.GetPlanSlippage().ComputeSlip(&engagement.mission, late, engagement.timing) < late)
            return start > engagement.mission.GetEndTime() ? kAbandonBossReplanning : kAbandonLackOfTime;
        force.GetPlanSlippage().ShiftTaskTimes(false, engagement.timing, &force);
    }
    if (engagement.factor == CKepFloat(1)) {
        if (!(engagement.attackers == engagement.core)) {
            ScenForceGroup rest;
            engagement.core.CopyTo(rest);
            if (rest.Remove(engagement.attackers) != 2)
                AddSecondaryTask(plan, rest);
        }
        return StartGroupTask(plan, attackType, engagement.point, end, engagement.probe, engagement.route,
                              engagement.attackers);
    }
    ScenTask* attack = CreatePlanTask(plan, force, attackType, ScenTask::kClassStanding, ScenForceGroup());
    if (!attack)
        return kAbandonNotInterested;
    attack->SetLocation(engagement.point);
    attack->SetEndTime(end);
    attack->SetHHourMinutes(attack->GetStartTime());
    attack->CopyLimitsFrom(engagement.objective);
    attack->SetPriority(kMaxSharedPriority * engagement.factor);
    plan.AddSecondaryTask(attack);
    SplitForceBetweenTasks(plan, *attack);
    if (attack->GetForceGroup()->GetSubject())
        return force.GetPlanScheduling().StartTask(&plan, attack, 1);
    plan.RemoveSecondaryTask(attack);
    attack->Delete();
    return kAbandonNotInterested;
}

namespace {
// What the examination of the threat cells came upon short of an engagement.
struct EngagementMisses {
    bool targetFound = false;
    bool rejected = false;
    bool noUnits = false;

    int32_t GetReason() const {
        if (!targetFound)
            return kAbandonEnemyUnderAttack;
        if (rejected)
            return kAbandonScared;
        return noUnits ? kNoUnitsInReach : kAbandonNotInterested;
    }
};

// Whether the target threatens the route: near one of its points, or overlooking its start.
bool ThreatensRoute(const KSPoint<int32_t>& target, const KSRouteOutput& route) {
    return route.PassesNear(target, CellsToMetres(kRouteThreatCells)) ||
           PlanDoctrine::IsRouteVisibleFrom(target, route, kOverlookedRoute);
}

// The odds and the ratio weigh more for a probe and with the second flag.
CKepFloat ScaleByFlags(CKepFloat value, bool probe, bool flagB) {
    if (probe)
        value = value * kFiveQuarters;
    if (flagB)
        value = value * kThreeHalves;
    return value;
}

// A Move behind its times, and one under way, is less inclined to turn aside. The situation keeps
// no record of a recent change, so under way counts from the scenario's start.
CKepFloat GetAppetite(const ScenTask& mission, const ScenForceSituation& situation) {
    CKepFloat appetite = CKepFloat(1);
    if (mission.GetTaskType() == kTaskMove) {
        if (situation.scheduleStatus == kBehindSchedule)
            appetite = appetite * kFixedThreeQuarters;
        if (PlanDoctrine::GetNow() > ScenarioStart())
            appetite = appetite * kFixedThreeQuarters;
    }
    return appetite;
}

// A shaken formation passes targets over less: 0.1 to 0.7 by the share of it that is not
// disordered, 1.0 when none is.
CKepFloat GetShareFactor(const ScenForceSituation& situation) {
    const CKepFloat share = situation.GetWeightedShare();
    return share > CKepFloat() ? FixedInterpolate(CKepFloat(1) - share, kLeastShareFactor, kMostShareFactor)
                               : CKepFloat(1);
}

// Whether a formation this much stronger than the target leaves it for a worthier one: one draw
// when above 10.0.
bool PassesOver(CKepFloat strength, CKepFloat shareFactor) {
    if (strength <= kOverwhelming)
        return false;
    const CKepFloat draw = KSRandom::Next();
    return draw <= strength / kPassOverScale && draw <= shareFactor;
}

// Whether the target lies beyond half the frontage of a Secure objective.
bool IsBeyondSecuredGround(const ScenTask& objective, const KSPoint<int32_t>& target) {
    return objective.GetTaskType() == kTaskSecure &&
           DistanceBetween(objective.GetLocation(), target) > objective.GetFrontage() / 2;
}

// The attackers of the target: with the whole force's share and sub-units to choose from, the
// formation with those in reach, else the whole core group. False when none is in reach and the
// formation cannot attack by itself.
bool GatherAttackers(const ScenMissionPlan& plan, CKepFloat factor, const KSPoint<int32_t>& target,
                     ScenForceGroup& attackers) {
    ScenForceGroup& core = *plan.GetCoreForceGroup();
    attackers.Clear();
    if (factor != CKepFloat(1) || core.GetDirectSubUnits().empty()) {
        core.CopyTo(attackers);
        return true;
    }
    PlanDoctrine::GatherUnitsInReach(plan, target, attackers);
    return !attackers.GetDirectSubUnits().empty() || IsLineUnit(*plan.GetForce());
}
} // namespace

int32_t PlanDoctrine::ChooseEngagement(Engagement& engagement) {
    ForceGroupValues* values = engagement.core.GetValues();
    const ScenSideIntel* intel = engagement.force.GetSideIntel();
    const ScenSide* side = engagement.force.GetSide();
    if (!values || !intel || !side)
        return kAbandonNotInterested;
    if (CKepFloat(values->GetRangeValueA(1, 100)) * engagement.factor < CKepFloat(1) &&
        CKepFloat(values->GetRangeValueB(1, 100)) * engagement.factor < CKepFloat(1))
        return kAbandonScared;

    const ScenForceSituation& situation = engagement.mission.GetSituation(false);
    const CKepFloat base = FixedInterpolate(
        RatioToChance(ScaleByFlags(situation.forceRatioA * CKepFloat(2), engagement.probe, engagement.flagB)),
        kFixedHalf, CKepFloat(1));
    const CKepFloat appetite = GetAppetite(engagement.mission, situation);
    const CKepFloat shareFactor = GetShareFactor(situation);
    const KSRouteOutput& route =
        engagement.route.GetPointCount() > 0 ? engagement.route : engagement.mission.GetRoute().GetPath(true);
    const KSPoint<int32_t> here = engagement.force.GetLocation();
    const int32_t radius = engagement.threats.GetReach();
    EngagementMisses misses;
    for (const GridLoc& cell : engagement.threats.GetCells()) {
        IntelStrengthSummary present;
        intel->SumAtCell(cell, present);
        if (present.Get(IntelStrengthSummary::kTotal) == 0)
            continue;
        std::vector<ScenIntelEnemyForce*> enemies;
        side->FindKnownEnemiesInCells(enemies, cell);
        const ScenIntelEnemyForce* target = enemies.empty() ? nullptr : ChooseTarget(enemies);
        if (!target)
            continue;
        misses.targetFound = true;
        const KSPoint<int32_t> at = target->GetLocation();
        if (!ThreatensRoute(at, route))
            continue;
        const CKepFloat routeFactor = here != at && IsRouteBlocked(here, at) ? kFixedQuarter : CKepFloat(1);
        if (!GatherAttackers(engagement.plan, engagement.factor, at, engagement.attackers)) {
            misses.noUnits = true;
            continue;
        }
        const ForceGroupValues* attackers = engagement.attackers.GetValues();
        if (!attackers)
            continue;

        IntelStrengthSummary enemy;
        intel->SumAtCell(GridLoc(at), enemy);
        const CKepFloat ratio = EstimateForceRatio(*attackers, enemy, engagement.factor, CKepFloat(1));
        CKepFloat chance =
            RatioToChance(ScaleByFlags(ratio * base, engagement.probe, engagement.flagB) * routeFactor);
        const CKepFloat nearness =
            radius > 0
                ? CKepFloat(DistanceBetween(GridLoc(here).GetCentre(), cell.GetCentre())) / CKepFloat(radius)
                : CKepFloat(1);
        chance = chance * FixedInterpolate(nearness, kFarThreatWeight, kNearThreatWeight, 1);
        if (IsBeyondSecuredGround(engagement.objective, at))
            chance = chance * kFixedQuarter;
        if (KSRandom::Next() > std::clamp(chance, CKepFloat(), CKepFloat(1))) {
            misses.rejected = true;
            continue;
        }
        if (PassesOver(ratio * base * appetite * shareFactor, shareFactor))
            continue;
        engagement.point = at;
        return 0;
    }
    return misses.GetReason();
}

ScenIntelEnemyForce* PlanDoctrine::ChooseTarget(const std::vector<ScenIntelEnemyForce*>& enemies) {
    ScenIntelEnemyForce* target = nullptr;
    const int32_t near = CellsToMetres(kAttackNearCells);
    for (ScenIntelEnemyForce* enemy : enemies) {
        const ScenSide* side = enemy->GetObservingSide();
        if (side && side->HasAttackTaskNear(enemy->GetLocation(), near))
            return nullptr;
        if (!target || enemy->GetCount() > target->GetCount())
            target = enemy;
    }
    return target;
}

void PlanDoctrine::GatherUnitsInReach(const ScenMissionPlan& plan, const KSPoint<int32_t>& point,
                                      ScenForceGroup& result) {
    ScenRealForce* force = plan.GetForce();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !core)
        return;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    const int32_t personnel = GetCorePersonnel(plan);
    const int32_t spread =
        vee ? (ToInt(vee->GetTotalDepth(personnel, true)) + ToInt(vee->GetTotalFrontage(personnel, true))) / 4
            : 0;
    const int32_t distance = DistanceBetween(force->GetLocation(), point);
    const int32_t reach = spread < kSmallSpread ? distance + kSmallSpreadReach : distance + 2 * spread;
    result.SetForceAlone(force);
    for (const auto& entry : core->GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        if (!unit)
            continue;
        const EstabForce* estab = unit->GetEstabForce();
        const bool support = estab && estab->GetFigures().combatClass == kCombatSupport;
        if (DistanceBetween(unit->GetLocation(), point) >= reach + (support ? GetFireRange(*unit) : 0))
            continue;
        ScenForceGroup part;
        core->ExtractSubGroup(unit, part);
        result.Merge(part);
    }
}

void PlanDoctrine::SplitForceBetweenTasks(ScenMissionPlan& plan, ScenTask& secondary) {
    ScenTask* mission = plan.GetMissionTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!mission || !core)
        return;
    TaskAllocation whole;
    whole.InitFromGroup(core);
    std::array<TaskAllocation, 2> parts;
    parts[0].InitForTask(*mission, plan.GetForce());
    parts[0].weight = kMaxSharedPriority - secondary.GetPriority();
    parts[1].InitForTask(secondary, plan.GetForce());
    parts[1].weight = secondary.GetPriority();
    AllocateByWeight(parts, whole, kTaskSecure, false);
}
