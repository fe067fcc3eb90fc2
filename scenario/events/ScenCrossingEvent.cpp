/*
 * Runs the contest over preparing a crossing for demolition, one step a minute. Each step first
 * lets the plans that deny the crossing try to blow it, and only if that does not succeed moves
 * the preparation up by the defenders' work and down by the interference of the plans that secure
 * it. The preparation is kept on the crossing point, not in the event, and carries the contest
 * from one step to the next. The event schedules its successor for as long as a mission plan
 * remains on the crossing.
 */
#include "scenario/events/ScenCrossingEvent.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <vector>

KEP_IMPLEMENT_PERSISTENT(ScenCrossingEvent, ScenCrossingEvent::kClassID, ScenEvent::kClassID)

namespace {
// Raw values count 4096 as one, so 41 is about 0.01, 410 about 0.1, 1352 about 0.33, 3072 is 0.75,
// 3277 about 0.8, 3686 about 0.9 and 4506 about 1.1.
constexpr CKepFloat kLeastPreparedChance = CKepFloat::FromRaw(41);
constexpr CKepFloat kLowPriorityFactor = CKepFloat::FromRaw(3277);
constexpr CKepFloat kTopPriority = CKepFloat(5);
constexpr CKepFloat kWeakUnitFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kSuppressedFactor = CKepFloat::FromRaw(410);
constexpr CKepFloat kPoorCommander = CKepFloat::FromRaw(3686);
constexpr CKepFloat kGoodCommander = CKepFloat::FromRaw(4506);
constexpr CKepFloat kStaticFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kUnsecuredFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kWorkPerWeightOfInterference = CKepFloat(3);
constexpr CKepFloat kPoorVisibilityWork = CKepFloat::FromRaw(1352);
constexpr CKepFloat kSupportInterference = CKepFloat::FromRaw(1352);
constexpr CKepFloat kMenPerInterference = CKepFloat(36);

bool IsCurrent(const ScenMissionPlan& plan) {
    return plan.GetStatus() == ScenMissionPlan::kCurrent;
}

int32_t GetCombatClass(const ScenRealForce& unit) {
    const EstabForce* estab = unit.GetEstabForce();
    // A unit without an establishment counts as line, so neither the demolition nor the
    // interference factor reduces it.
    return estab ? estab->GetFigures().combatClass : kCombatLine;
}

bool IsLineOrHQ(const ScenRealForce& unit) {
    const int32_t combatClass = GetCombatClass(unit);
    return combatClass == kCombatLine || combatClass == kCombatHQ;
}

// A routing or rallying unit works at half its strength.
CKepFloat RoutFactor(const ScenRealForce& unit) {
    return IsRoutedStatus(unit.GetRoutStatus()) ? kFixedHalf : kFixedOne;
}

// Line and headquarters units blow a crossing at full chance, static units at 0.75 of it and the
// other classes at half.
CKepFloat DemolitionClassFactor(const ScenRealForce& unit) {
    if (IsLineOrHQ(unit))
        return kFixedOne;
    return GetCombatClass(unit) == kCombatStatic ? kStaticFactor : kFixedHalf;
}

// The commander's skill and, drawn either way, a touch of luck that the steadier commander keeps
// smaller.
CKepFloat CommanderTerm(const ScenRealForce* force, CKepFloat chance) {
    // Without a commander the ratings are zero, which gives the worst skill, 0.9 * 0.9 = 0.81, and
    // the widest luck, 0.1 either way. A chance of 0.5 then becomes about 0.3 or 0.5, with nothing
    // in between, as the draw decides only the sign.
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    const CKepFloat second = commander ? commander->GetRating2() : CKepFloat();
    const CKepFloat third = commander ? commander->GetRating3() : CKepFloat();
    const CKepFloat fifth = commander ? commander->GetRating5() : CKepFloat();
    const CKepFloat skill = FixedInterpolate(second, kPoorCommander, kGoodCommander) *
                            FixedInterpolate(third, kPoorCommander, kGoodCommander);
    CKepFloat luck = (kFixedOne - fifth) / CKepFloat(10);
    if (KSRandom::Next() < kFixedHalf)
        luck = -luck;
    return std::clamp(chance * skill + luck, CKepFloat(), kFixedOne);
}

// Whether the plan's defenders are close enough and the enemy near enough to blow the crossing;
// the unit nearest the crossing is the one to do it.
ScenRealForce* FindDemolitionUnit(const ScenMissionPlan& plan, const ScenCrossingPoint& crossing) {
    ScenTask* mission = plan.GetMissionTask();
    if (!IsCurrent(plan) || !mission)
        return nullptr;
    ScenRealForce* unit = plan.GetClosestUnitToCrossing(ScenCrossingEvent::kNearCrossing);
    const ScenRealForce* force = plan.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (!unit || !side)
        return nullptr;
    const KSPoint<int32_t> middle = crossing.GetMidPoint();
    const ScenIntelEnemyForce* enemy = side->FindNearestSeenEnemy(middle, ScenCrossingEvent::kNearCrossing);
    if (!enemy)
        return nullptr;
    // An enemy merely seen near the crossing is not enough: it must be right at the crossing, or
    // the mission must already be in contact. Otherwise the unit holds back and the charges stay
    // in place for a later minute.
    if ((enemy->GetLocation() - middle).IsShorterThan(ScenCrossingEvent::kEnemyAtCrossing) ||
        mission->GetSituation(false).IsInContactHere())
        return unit;
    return nullptr;
}

CKepFloat GetVisibilityWorkFactor() {
    const ScenScenario* scenario = ScenScenario::Get();
    const CKepFloat visibility = scenario ? scenario->GetVisibilityFactor() : kFixedOne;
    return FixedInterpolate(visibility, kPoorVisibilityWork, kFixedOne);
}

// The defenders' work of the minute, up to the weight of the crossing.
CKepFloat DefendersWork(const ScenCrossingPoint& crossing, CKepFloat visibility, CKepFloat weight) {
    CKepFloat work;
    for (const CKepIDPtr<ScenMissionPlan>& entry : crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans)) {
        // The sum is capped at the weight, so once it is reached further plans cannot change the
        // result and the loop stops. Plans that are not current add nothing.
        if (!(work < weight))
            break;
        const ScenMissionPlan* plan = entry.Get();
        if (plan && IsCurrent(*plan))
            work = std::min(
                work + visibility * plan->GetEngValueNearCrossing(ScenCrossingEvent::kNearCrossing), weight);
    }
    return work;
}

// Only those securing the crossing without fighting power there pull the charges, by their men.
CKepFloat SecuringInterference(const ScenMissionPlan& plan, CKepFloat visibility) {
    const CKepFloat engagement = visibility * plan.GetEngValueNearCrossing(ScenCrossingEvent::kNearCrossing);
    if (engagement > CKepFloat())
        return {};
    const ScenRealForce* unit = plan.GetClosestUnitToCrossing(ScenCrossingEvent::kNearCrossing);
    if (!unit)
        return engagement;
    // A line unit of 72 men at full strength ratio and in full visibility undoes 72 / 36 = 2
    // points a minute; one of a support class undoes about 0.66, and routing halves either figure.
    const CKepFloat classFactor = IsLineOrHQ(*unit) ? kFixedOne : kSupportInterference;
    const CKepFloat men = CKepFloat(unit->GetCount()) / kMenPerInterference;
    return visibility * (((men * unit->GetStrengthRatio()) * RoutFactor(*unit)) * classFactor);
}

CKepFloat Interference(const ScenCrossingPoint& crossing, CKepFloat visibility, CKepFloat limit) {
    CKepFloat interference;
    for (const CKepIDPtr<ScenMissionPlan>& entry :
         crossing.GetMissionPlans(ScenCrossingPoint::kSecurePlans)) {
        // The same cap as for the defenders' work, but with the caller's limit of three times the
        // crossing's weight, so charges can be pulled faster than they are laid.
        if (!(interference < limit))
            break;
        const ScenMissionPlan* plan = entry.Get();
        if (plan && IsCurrent(*plan))
            interference = std::min(interference + SecuringInterference(*plan, visibility), limit);
    }
    return interference;
}
} // namespace

void ScenCrossingEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_crossingPoint);
}

void ScenCrossingEvent::Remove() {
    // The crossing's pointer is cleared only while it still names this event, so removing an old
    // event does not cut the crossing off from one scheduled since.
    if (ScenCrossingPoint* crossing = GetCrossingPoint(); crossing && crossing->GetCrossingEvent() == this)
        crossing->SetCrossingEvent(nullptr);
    ScenEvent::Remove();
}

void ScenCrossingEvent::SetCrossingPoint(ScenCrossingPoint* crossing) {
    StoreField(m_crossingPoint, crossing);
}

void ScenCrossingEvent::Execute() {
    ScenCrossingPoint* crossing = GetCrossingPoint();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!crossing || !scenario)
        return;
    // A failed attempt also returns false, so the defenders start again in the same minute from a
    // preparation of zero.
    if (!TryDemolition(*crossing))
        WorkOnCrossing(*crossing);
    // Asked after the demolition, because blowing the crossing takes plans off it; with no plan
    // left no further event is scheduled and the steps end.
    if (crossing->HasAnyMissionPlan())
        crossing->ScheduleCrossingEvent(scenario->GetCurrentTime() + KSDuration(1));
}

// A crossing that needs no work has nothing to blow.
bool ScenCrossingEvent::TryDemolition(ScenCrossingPoint& crossing) const {
    const int32_t needed = crossing.GetDemolitionWork();
    const auto& plans = crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans);
    // An attempt needs at least half of the work done: with 100 needed, 50 is enough and 49 is
    // not. The test for work above zero also keeps the division in AttemptDemolition from having a
    // zero divisor.
    if (needed <= 0 || plans.empty() || CKepFloat(crossing.GetPreparation()) < CKepFloat(needed) * kFixedHalf)
        return false;
    // The first plan in this order that has a unit ready makes the only attempt of the minute, so
    // the shuffle decides between several that could.
    crossing.ShuffleDenyPlans();
    // Blowing the crossing empties the list.
    const std::vector<CKepIDPtr<ScenMissionPlan>> order(plans.begin(), plans.end());
    for (const CKepIDPtr<ScenMissionPlan>& entry : order) {
        const ScenMissionPlan* plan = entry.Get();
        if (ScenRealForce* unit = plan ? FindDemolitionUnit(*plan, crossing) : nullptr)
            return AttemptDemolition(crossing, *plan, *unit);
    }
    return false;
}

bool ScenCrossingEvent::AttemptDemolition(ScenCrossingPoint& crossing, const ScenMissionPlan& plan,
                                          ScenRealForce& unit) {
    const CKepFloat needed(crossing.GetDemolitionWork());
    const CKepFloat half = needed * kFixedHalf;
    // Rescales the second half of the work to 0 to 1. With 100 needed and 75 done it is (75 - 50)
    // / 50 = 0.5, which gives a readiness of about 0.5 before priority; at exactly half it is only
    // 0.01. TryDemolition has to have checked the lower bound, or the value would be negative.
    const CKepFloat prepared = (CKepFloat(crossing.GetPreparation()) - half) / (needed - half);
    const ScenTask* objective = plan.GetObjectiveTask();
    const CKepFloat priority = objective ? objective->GetPriority() : CKepFloat();
    // Priority matters less than preparation: a plan without an objective task counts as priority
    // 0 and still keeps 0.8 of its chance, while priority 5 keeps all of it.
    const CKepFloat readiness = FixedInterpolate(prepared, kLeastPreparedChance, kFixedOne) *
                                FixedInterpolate(priority / kTopPriority, kLowPriorityFactor, kFixedOne);
    // The factors multiply, so each weakness lowers the chance further: a routing unit of a
    // support class has at most 0.5 * 0.5 = 0.25 before the commander's part.
    const CKepFloat unitFactor = ((FixedInterpolate(unit.GetStrengthRatio(), kWeakUnitFactor, kFixedOne) *
                                   FixedInterpolate(unit.GetSuppression(), kSuppressedFactor, kFixedOne, 1)) *
                                  RoutFactor(unit)) *
                                 DemolitionClassFactor(unit);
    CKepFloat chance = CommanderTerm(plan.GetForce(), readiness * unitFactor);
    // Applied after CommanderTerm has clamped the chance to 1, so a plan with no fighting power
    // near the crossing never gets above 0.75, whatever its commander's skill or luck.
    if (!(plan.GetEngValueNearCrossing(kNearCrossing) > CKepFloat()))
        chance = chance * kUnsecuredFactor;
    if (KSRandom::Next() > chance) {
        // Failure costs all the preparation, so the next attempt has to wait until half of the
        // work has been done again.
        crossing.SetPreparation(0);
        ReportCrossingBlowFailed(&unit, &crossing);
        return false;
    }
    ReportCrossingBlown(&unit, &crossing);
    crossing.ResolveDemolition();
    return true;
}

void ScenCrossingEvent::WorkOnCrossing(ScenCrossingPoint& crossing) {
    const CKepFloat weight(crossing.GetKindWeight());
    const CKepFloat interferenceLimit = weight * kWorkPerWeightOfInterference;
    const CKepFloat visibility = GetVisibilityWorkFactor();
    const int32_t prepared = crossing.GetPreparation();
    const int32_t needed = crossing.GetDemolitionWork();
    CKepFloat work;
    // Work counts only while some is still to do, and interference below only while there is
    // something to undo, so a finished crossing can lose preparation but not gain it.
    if (prepared < needed)
        work = DefendersWork(crossing, visibility, weight);
    CKepFloat interference;
    if (prepared > 0)
        interference = Interference(crossing, visibility, interferenceLimit);
    // With a weight of 10 the change lies between -30 and 10. Work of 6 against interference of 12
    // takes a preparation of 20 down to 14.
    const CKepFloat change = std::clamp(work - interference, -interferenceLimit, weight);
    // Keeps the stored preparation between nothing and the work needed; where no work is needed,
    // any preparation left over drops to zero.
    const CKepFloat result = std::clamp(CKepFloat(prepared) + change, CKepFloat(), CKepFloat(needed));
    crossing.SetPreparation(ToInt(result));
}
