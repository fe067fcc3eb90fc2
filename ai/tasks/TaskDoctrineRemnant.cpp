/*
 * Decides whether a force worn down to a remnant is given up, and how. CheckRemnant first turns
 * away forces that must stay or are not weak enough, then lets a random draw against the force
 * rating spare some. The rest merge into a nearby partner or, without one, face a surrender check
 * when under enemy fire and are written off otherwise. On a true result ReassessTask stops at once
 * and schedules no further look.
 */
#include "ai/planning/ForceRating.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <vector>

namespace {
// In 4096ths: 410 is just over 0.1, so a strength of exactly a tenth still qualifies.
constexpr CKepFloat kRemnantStrength = CKepFloat::FromRaw(410);
constexpr CKepFloat kBrokenMorale = CKepFloat::FromRaw(819);
constexpr int32_t kRemnantMen = 25;
constexpr int32_t kPartnerDistance = 3000;

int32_t CombatClassOf(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab ? estab->GetFigures().combatClass : EstabForce::Figures().combatClass;
}

// The side's command force, a static force and a headquarters that still commands units are never
// given up.
bool MayBeGivenUp(const ScenRealForce& force) {
    const ScenSide* side = force.GetSide();
    if (!side || side->GetTopForceOfFirstCommand() == &force)
        return false;
    const int32_t combatClass = CombatClassOf(force);
    if (combatClass == kCombatStatic)
        return false;
    if (combatClass != kCombatHQ)
        return true;
    const ScenOpPlan* opPlan = force.GetOpPlan();
    const ScenForceGroup* group = opPlan ? opPlan->GetForceGroup() : nullptr;
    // A headquarters without an operation plan or force group counts as commanding nobody, so it
    // may be given up.
    return !group || group->GetDirectSubUnits().empty();
}

// Without armour or guns, at a tenth of its men or less, and either a handful or broken.
bool IsRemnant(const ScenRealForce& force) {
    if (force.GetAfvCount() > 0 || force.GetGunCount() > 0 || force.GetPersonnelStrength() > kRemnantStrength)
        return false;
    return force.GetCount() <= kRemnantMen || force.GetMorale() <= kBrokenMorale;
}

// The last line force of the same service nearby that is no armoured target; null when none.
ScenRealForce* FindMergePartner(const ScenRealForce& force, const std::vector<CKepPtr<ScenRealForce>>& near) {
    const EstabForce* estab = force.GetEstabForce();
    ScenRealForce* partner = nullptr;
    for (const CKepPtr<ScenRealForce>& entry : near) {
        ScenRealForce* other = entry.Get();
        const EstabForce* otherEstab = other ? other->GetEstabForce() : nullptr;
        if (!otherEstab || other == &force || otherEstab->GetFigures().combatClass != kCombatLine ||
            otherEstab->GetFigures().targetClass == kTargetHard)
            continue;
        // The loop runs on after a match, so a later one replaces it; a force without its own
        // estab matches nobody.
        if (estab && otherEstab->GetService() == estab->GetService())
            partner = other;
    }
    return partner;
}

bool IsUnderEnemyFire(const ScenRealForce& force) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel && intel->GetLayer13At(GridLoc(force.GetLocation())) != 0;
}
} // namespace

bool TaskDoctrine::CheckRemnant(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force || !MayBeGivenUp(*force) || !IsRemnant(*force))
        return false;
    const CKepFloat rating = GetForceRating(&task);
    // The higher the rating, the likelier the force is spared: at 0.75 a draw of 0.5 keeps it, one
    // of 0.8 does not.
    if (KSRandom::Next() < rating)
        return false;
    std::vector<CKepPtr<ScenRealForce>> near;
    // The side cannot be null here, since MayBeGivenUp turns away a force without one.
    if (!force->GetSide()->FindForcesNearPoint(near, force->GetLocation(), kPartnerDistance))
        return false;
    if (ScenRealForce* partner = FindMergePartner(*force, near)) {
        force->MergeInto(*partner);
        return true;
    }
    if (IsUnderEnemyFire(*force)) {
        // All men but one are passed as casualties, 24 of 25, ahead of the surrender check.
        force->ApplyCasualties(force->GetCount() - 1);
        force->CheckSurrender(CKepFloat(1));
        return true;
    }
    force->ApplyCasualties(force->GetCount());
    force->Reorganise();
    ReportForceDestroyed(force);
    return true;
}
