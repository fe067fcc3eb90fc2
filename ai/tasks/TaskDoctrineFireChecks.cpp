#include "ai/planning/DeploymentState.h"
#include "ai/tasks/FireCheckReason.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <vector>

namespace {
// How far back a force's last engagement can hold up its guns: an engagement before the
// scenario began counts as this long before it.
const KSDuration kEarliestEngagement(180);

// What the direct fire is aimed at: an enemy record of one target kind, or a bare point, which is
// fired on as a soft target with whatever the force has.
enum class Aim { kHard, kMixed, kSoft, kPoint, kUnknown };

Aim AimAt(const ScenIntelEnemyForce* record) {
    if (!record)
        return Aim::kPoint;
    const EstabForce* estab = record->GetEstabForce();
    switch (estab ? estab->GetFigures().targetClass : -1) {
    case kTargetHard:
        return Aim::kHard;
    case kTargetMixed:
        return Aim::kMixed;
    case kTargetSoft:
        return Aim::kSoft;
    default:
        return Aim::kUnknown;
    }
}

bool FiresAtArmour(Aim aim) {
    return aim == Aim::kHard || aim == Aim::kMixed;
}

bool FiresAtPersonnel(Aim aim) {
    return aim != Aim::kHard;
}

// How long the force must wait after its last engagement before it acts on the task again.
KSDuration ReadyInterval(const ScenRealForce& force, const ScenTask& task) {
    const EstabForce* estab = force.GetEstabForce();
    const EstabCapability* capability = estab ? estab->GetCapability(task.GetTaskType()) : nullptr;
    return capability ? capability->readyTime : KSDuration();
}

bool IsDeployed(const ScenRealForce& force) {
    return force.GetDeployment() >= kDeploymentDeployed;
}

bool ShowsOwnTroopsAt(const ScenRealForce& force, const KSPoint<int32_t>& point) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel && intel->GetLayer4At(GridLoc(point)) != 0;
}

bool ShowsEnemyAt(const ScenRealForce& force, const KSPoint<int32_t>& point) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel && intel->GetLayer12At(GridLoc(point)) != 0;
}

// Whether the template's fire values, in the row of the force's deployment, engage the aim at all.
bool CanEngage(const EstabForce* estab, Aim aim, bool deployed) {
    if (!estab || aim == Aim::kUnknown)
        return false;
    const int32_t row = deployed ? 1 : 0;
    const bool soft = estab->GetRangeBandValue(row, 0) != 0;
    const bool hard = estab->GetRangeBandValue2(row, 0) != 0;
    switch (aim) {
    case Aim::kHard:
        return hard;
    case Aim::kSoft:
        return soft;
    default:
        return soft || hard;
    }
}

// Whether one of the force's weapons that serve the aim reaches the target with ammunition.
bool AnyWeaponReaches(const ScenRealForce& force, Aim aim, int32_t distance) {
    std::vector<WeaponQuantity> weapons;
    if (aim != Aim::kSoft)
        force.CollectWeapons(kFireAntiArmour, weapons);
    if (aim != Aim::kHard)
        force.CollectWeapons(kFireAntiPersonnel, weapons);
    for (const WeaponQuantity& line : weapons) {
        const EstabWeapon* weapon = line.weapon.Get();
        if (!weapon)
            continue;
        if (FiresAtArmour(aim) && TaskDoctrine::CheckWeaponReach(force, *weapon, kFireAntiArmour, distance))
            return true;
        if (FiresAtPersonnel(aim) &&
            TaskDoctrine::CheckWeaponReach(force, *weapon, kFireAntiPersonnel, distance))
            return true;
    }
    return false;
}

// Where the guns would land: the task's location for a bombardment, the called-for object for
// support on call; nowhere to look for any other task.
KSPoint<int32_t> BombardTarget(const ScenTask& task) {
    if (task.GetTaskType() == kTaskBombard)
        return task.GetLocation();
    if (task.GetTaskType() == kTaskOnCallSupport)
        if (const auto* object = dynamic_cast<const ScenBaseForce*>(task.GetObjectiveObject()))
            return object->GetLocation();
    return kNullLocation;
}

// A force is ready to bombard once the task's interval has run from its last engagement; an
// interval of 0 leaves it always ready.
bool IsReadyToBombard(const ScenRealForce& force, const ScenTask& task) {
    const KSDuration interval = ReadyInterval(force, task);
    if (interval <= KSDuration(0))
        return true;
    const ScenScenario* scenario = ScenScenario::Get();
    const KSDateTime earliest = scenario ? scenario->GetStartTime() - kEarliestEngagement : KSDateTime();
    const KSDateTime base = KSDateTime::Later(force.GetLastEngagedTime(), earliest);
    return !(ScenScenario::Now() < base + interval);
}

int32_t SumPasses(const std::vector<WeaponEffect>& guns) {
    int32_t passes = 0;
    for (const WeaponEffect& line : guns)
        passes += line.passes;
    return passes;
}

// Why none of the guns can bombard, in the order the causes are told.
int32_t BombardRefusal(bool ammunition, bool inRange, bool deployed, bool ready) {
    if (!ammunition)
        return kFireNoAmmunition;
    if (!inRange)
        return kFireOutOfRange;
    if (deployed)
        return ready ? kFireCallRunning : kFireNotReady;
    return ready ? kFireNotDeployed : kFireNotReady;
}
} // namespace

bool TaskDoctrine::CheckWeaponReach(const ScenRealForce& force, const EstabWeapon& weapon, int32_t kind,
                                    int32_t distance) {
    const int32_t stock = force.GetAmmoQuantity(weapon.GetFireEntry(kind).ammo.Get());
    return distance < weapon.GetMaxRange(kind) && stock > 0;
}

bool TaskDoctrine::CanFireAt(ScenTask& task, int32_t& reason, const ScenIntelEnemyForce* record,
                             const KSPoint<int32_t>& point) const {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force) {
        reason = kFireNoCapability;
        return false;
    }
    if (task.GetTaskType() == kTaskFire && ShowsOwnTroopsAt(*force, point) && !ShowsEnemyAt(*force, point)) {
        reason = kFireOwnTroopsAtTarget;
        return false;
    }
    if (!force->CanSeePoint(point)) {
        reason = kFireNotSeen;
        return false;
    }
    const bool ready = ScenScenario::Now() > force->GetLastEngagedTime() + ReadyInterval(*force, task);
    const Aim aim = AimAt(record);
    if (!CanEngage(force->GetEstabForce(), aim, IsDeployed(*force))) {
        reason = kFireNoCapability;
        return false;
    }
    const KSPoint<int32_t> target = record ? record->GetLocation() : point;
    const int32_t distance = (target - force->GetLocation()).GetLength();
    // A force that is not ready fires no weapon; which weapons would reach only matters once it is.
    if (ready && AnyWeaponReaches(*force, aim, distance))
        return true;
    reason = ready ? kFireNoAmmunition : kFireNotReady;
    return false;
}

bool TaskDoctrine::CanBombard(ScenTask& task, int32_t& reason) {
    const ScenRealForce* force = task.GetSubjectForce();
    std::vector<WeaponEffect> guns;
    if (force)
        force->BuildBombardWeaponList(guns);
    if (SumPasses(guns) == 0) {
        reason = kFireNoGuns;
        return false;
    }
    const KSPoint<int32_t> target = BombardTarget(task);
    if (target != kNullLocation && ShowsOwnTroopsAt(*force, target)) {
        reason = kFireOwnTroopsAtTarget;
        return false;
    }
    const bool deployed = IsDeployed(*force);
    const bool idle = task.GetFireMissionTime() == KSDuration(0);
    const bool ready = IsReadyToBombard(*force, task);
    if (force->GetValueByIndex(1) == 0) {
        reason = kFireNoCapability;
        return false;
    }
    std::vector<WeaponQuantity> weapons;
    force->CollectWeapons(kFireBombard, weapons);
    const KSSize<int32_t> offset = task.GetLocation() - force->GetLocation();
    bool ammunition = false;
    bool inRange = false;
    for (const WeaponQuantity& line : weapons) {
        const EstabWeapon* weapon = line.weapon.Get();
        if (!weapon)
            continue;
        inRange = inRange || offset.IsShorterThan(weapon->GetMaxRange(kFireBombard));
        ammunition = ammunition || force->GetAmmoQuantity(weapon->GetFireEntry(kFireBombard).ammo.Get()) > 0;
        if (ammunition && inRange && deployed && ready && idle) {
            reason = kFireCleared;
            return true;
        }
    }
    reason = BombardRefusal(ammunition, inRange, deployed, ready);
    return false;
}
