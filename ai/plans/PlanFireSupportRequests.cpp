#include "ai/planning/FireSupportCalls.h"
#include "ai/plans/PlanDoctrine.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/TargetedSuperGridCache.h"

#include <algorithm>

namespace {
// Strong intelligence on the target's cell makes fire on it likelier, weak intelligence less so.
constexpr int32_t kFaintTotal = 30;
constexpr int32_t kFaintArmour = 4;
constexpr int32_t kClearTotal = 130;
constexpr int32_t kClearArmour = 15;
constexpr int32_t kStrongTotal = 300;
constexpr int32_t kStrongArmour = 30;
constexpr CKepFloat kIntelStep = CKepFloat::FromRaw(819);        // 0.2
constexpr CKepFloat kStrongIntelStep = CKepFloat::FromRaw(1638); // 0.4
// The staff's fire missions count at most 15 minutes of flight and last at most 20.
constexpr FireMissionLimits kStaffFireMission{15, 20};

// The chance that fire is called on a target so far from the formation within the threat list's
// radius, raised or lowered by what the side knows of the target's cell.
CKepFloat GetFireChance(const ScenSideIntel* intel, const GridLoc& cell, int32_t distance, int32_t radius) {
    CKepFloat chance = CKepFloat(1) - CKepFloat(distance) / CKepFloat(radius);
    if (!intel)
        return chance;
    const int32_t total = intel->GetLayer12At(cell);
    const int32_t armour = intel->GetLayer8At(cell);
    if (total < kFaintTotal && armour < kFaintArmour)
        chance -= kIntelStep;
    if (total > kClearTotal && armour > kClearArmour)
        chance += kIntelStep;
    if (total > kStrongTotal && armour > kStrongArmour)
        chance += kStrongIntelStep;
    return chance;
}

// Gives each free fire unit within range whose draw passes a fire mission on the target; answers
// how many were tasked.
int32_t TaskFireUnits(std::vector<SupportUnitEntry>& fireUnits, const ScenIntelEnemyForce& target,
                      CKepFloat chance) {
    int32_t tasked = 0;
    for (SupportUnitEntry& entry : fireUnits) {
        ScenRealForce* unit = entry.force.Get();
        if (entry.allocated || !unit)
            continue;
        if (KSRandom::Next() > chance || !IsInFireRange(*unit, target.GetLocation()))
            continue;
        ScenRealForce* real = target.GetRealForce();
        AssignFireMission(*unit, real, real ? real->GetLocation() : target.GetLocation(), kStaffFireMission);
        entry.allocated = true;
        ++tasked;
    }
    return tasked;
}

// Asks for strikes on the target while strikes are left and their draws pass; answers how many
// were requested.
int32_t RequestStrikes(ScenSide& side, CKepDatabase* database, const ScenIntelEnemyForce& target,
                       CKepFloat chance, int32_t strikes) {
    int32_t requested = 0;
    for (int32_t attempt = 0; attempt < strikes - requested; ++attempt) {
        if (KSRandom::Next() > chance)
            continue;
        const KSPoint<int32_t> aim = LeadStrikeAim(side, target);
        if (!database || !HasStrikeSpotter(side, aim))
            continue;
        RequestStrike(*database, side, aim, PlanDoctrine::GetNow() + side.GetStrikeDelay());
        ++requested;
    }
    return requested;
}
} // namespace

bool PlanDoctrine::RequestFireSupport(ScenMissionPlan& plan, const TargetedSuperGridCache& threats,
                                      std::vector<SupportUnitEntry>& fireUnits, int32_t strikesAvailable) {
    ScenRealForce* force = plan.GetForce();
    ScenSide* side = force ? force->GetSide() : nullptr;
    auto units = static_cast<int32_t>(std::count_if(
        fireUnits.begin(), fireUnits.end(), [](const SupportUnitEntry& entry) { return !entry.allocated; }));
    if (!side)
        return units > 0;
    const KSPoint<int32_t> here = force->GetLocation();
    if (fireUnits.size() >= 2)
        std::stable_sort(
            fireUnits.begin(), fireUnits.end(),
            [order = ForceNearerOrder{here}](const SupportUnitEntry& a, const SupportUnitEntry& b) {
                return a.force && b.force && order(a.force.Get(), b.force.Get());
            });
    const int32_t radius = threats.GetReach();
    const ScenSideIntel* intel = force->GetSideIntel();
    int32_t strikes = strikesAvailable;
    for (const GridLoc& cell : threats.GetCells()) {
        if (units <= 0 && strikes <= 0)
            break;
        std::vector<ScenIntelEnemyForce*> enemies;
        side->FindKnownEnemiesInCells(enemies, cell);
        if (enemies.empty())
            continue;
        const ScenIntelEnemyForce& target =
            *enemies[static_cast<size_t>(RandomInt(static_cast<int32_t>(enemies.size()) - 1))];
        const int32_t distance = (target.GetLocation() - here).GetLength();
        // Without a radius no target is near enough to call fire on.
        if (radius <= 0 || distance >= radius + 1)
            continue;
        const CKepFloat chance = GetFireChance(intel, GridLoc(target.GetLocation()), distance, radius);
        units -= TaskFireUnits(fireUnits, target, chance);
        strikes -= RequestStrikes(*side, force->GetDatabase(), target, chance, strikes);
    }
    return units > 0;
}

void PlanDoctrine::RequestFireSupportForPlan(ScenMissionPlan& plan, const TargetedSuperGridCache& threats) {
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    const ScenRealForce* force = plan.GetForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (threats.GetCells().empty() || !core || !side)
        return;
    std::vector<SupportUnitEntry> fireUnits;
    CollectOnCallSupportUnits(*core, fireUnits, true);
    const int32_t strikes = CountStaffAirStrikes(*side);
    if (!fireUnits.empty() || strikes > 0)
        RequestFireSupport(plan, threats, fireUnits, strikes);
}
