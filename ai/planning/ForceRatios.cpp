/*
 * Weighs one side's strength against another's, and prices the fire a force would face at a point.
 * The ratio functions share one path: the figures of both sides become a firepower quotient, which
 * is then scaled by the root of a numbers ratio and, for a group, by its weapons per man. A group
 * is measured straight against an enemy summary, while lists of forces are first added up into
 * summaries. The point estimates read two fire layers from the intelligence of the force's side
 * and turn them into a loss figure according to the force's target class.
 */
#include "ai/planning/ForceRatios.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/CKepFloat.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"

#include <algorithm>

namespace {
constexpr CKepFloat kMostMenPerVehicle = CKepFloat(10);
constexpr CKepFloat kOverwhelming = CKepFloat(20);
// Raw values count 4096ths: 41 is about 0.01, 1024 is 0.25, 10240 is 2.5 and 1229 is about 0.3.
constexpr CKepFloat kHopeless = CKepFloat::FromRaw(41);
constexpr CKepFloat kNoFirepower = CKepFloat::FromRaw(4);
constexpr CKepFloat kLeastRoot = CKepFloat::FromRaw(1024);
constexpr CKepFloat kMostRoot = CKepFloat(4);
constexpr CKepFloat kWeaponShareScale = CKepFloat::FromRaw(10240);
constexpr CKepFloat kLeastWeaponFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostWeaponFactor = CKepFloat::FromRaw(5120);
constexpr CKepFloat kAssumedShare = CKepFloat::FromRaw(1229);
// Has to agree with the total that DefaultEnemySummary fills in, because the choice of an assumed
// enemy compares against this number and not against the summary itself.
constexpr CKepFloat kAssumedEnemyTotal = CKepFloat(80);
// Personnel count a tenth as much as the fire they carry.
constexpr CKepFloat kPersonnelShare = CKepFloat(10);
// Forces smaller than this count as this many men against a threat.
constexpr int32_t kLeastThreatenedMen = 100;
// Gaps up to this count as contact.
constexpr int32_t kContactRange = 100;
// The row and range the firepower comparisons read.
constexpr int32_t kFireRow = 1;
constexpr int32_t kFireRange = 100;

CKepFloat Sum(const IntelStrengthSummary& summary, int32_t slot) {
    return CKepFloat(summary.Get(slot));
}

// Armour outweighed by the other side's anti-armour fire counts as nothing, so it can't eat into
// the rest of its side's firepower.
CKepFloat Positive(CKepFloat value) {
    return std::max(value, CKepFloat());
}

// Attack over defence, where a side without firepower decides the matter outright.
CKepFloat FirepowerQuotient(CKepFloat attack, CKepFloat defence) {
    // Testing the defence first keeps a zero divisor out of the division below. Two sides without
    // firepower come out even at 1. The quotient itself isn't held between 0.01 and 20, so 100
    // against 2 gives 50.
    if (defence <= CKepFloat())
        return attack <= CKepFloat() ? CKepFloat(1) : kOverwhelming;
    if (attack <= CKepFloat())
        return kHopeless;
    return attack / defence;
}

// The firepower ratio weighed by the root of the numbers ratio s and the weapon share w.
CKepFloat WeighForceRatio(CKepFloat x, CKepFloat s, CKepFloat w) {
    if (x <= CKepFloat())
        return kNoFirepower;
    // The share times 2.5 is the position between 0.75 and 1.25, so a share of 0.2 lies halfway
    // and 0.4 reaches the top. A share of zero means a neutral factor of 1 and not the low end,
    // which is how the summary comparisons leave weapons out.
    const CKepFloat weapons =
        w > CKepFloat() ? FixedInterpolate(w * kWeaponShareScale, kLeastWeaponFactor, kMostWeaponFactor)
                        : CKepFloat(1);
    // With the root held to 0.25 to 4, numbers can at most quarter or quadruple the firepower
    // ratio, however lopsided they are.
    return x * std::clamp(s, kLeastRoot, kMostRoot) * weapons;
}

// The group at three tenths of its size, as an enemy summary.
IntelStrengthSummary MirrorGroup(const ForceGroupValues& values, CKepFloat fa) {
    // Scales by the own factor and then by 0.3: 200 men at a factor of 1 become 60.
    const auto scaled = [fa](int32_t value) {
        return static_cast<uint16_t>(ToInt(CKepFloat(value) * fa * kAssumedShare));
    };
    IntelStrengthSummary mirror;
    // The slots go by position: fire A, fire B, armour, AFVs, other vehicles, guns, personnel,
    // total. Reordering the values changes what the ratio functions read from them.
    mirror.Set({scaled(values.GetRangeValueA(kFireRow, kFireRange)),
                scaled(values.GetRangeValueB(kFireRow, kFireRange)), scaled(values.armour),
                scaled(values.afvHeld), scaled(values.otherVehicleHeld), scaled(values.gunHeld),
                scaled(values.personnel), scaled(values.SumFourCounts())});
    return mirror;
}

// The group's firepower ratio weighed by its men and vehicles against the enemy's total over the
// divisor, and by its weapons per man.
CKepFloat WeighGroupRatio(const ForceGroupValues& values, const IntelStrengthSummary& enemy, CKepFloat fa,
                          CKepFloat fd, CKepFloat enemyTotal) {
    // The enemy total is a divisor here, so callers must pass it above zero: one returns early
    // when it is below one, the other raises it to at least 1. For example, 100 men and 20
    // vehicles against a total of 60 give a numbers ratio of 2.
    const CKepFloat x = GetGroupFirepowerRatio(values, enemy, fa, fd);
    // Held to at least one man because the weapon share divides by it.
    const int32_t men = ToInt(std::max(CKepFloat(values.personnel) * fa, CKepFloat(1)));
    const int32_t vehicles =
        ToInt(CKepFloat(values.afvHeld) * fa) + ToInt(CKepFloat(values.otherVehicleHeld) * fa);
    const int32_t weapons = ToInt(CKepFloat(values.softValueB) * fa);
    return CombineForceRatio(x, CKepFloat(men + vehicles) / enemyTotal, CKepFloat(weapons) / CKepFloat(men));
}

// Which layers price the force's losses, and whether the losses stop at the force's armour.
struct PowerLayers {
    int32_t personnelFire;
    int32_t armourFire;
    bool capped;
};

// Soft forces lose what the anti-personnel layer shows, and a target class that is neither soft,
// mixed nor hard gives 0. Hard and mixed forces turn anti-armour fire into vehicles lost and then
// into men. A force without side intelligence or an establishment also gives 0, which callers
// can't tell apart from a point free of fire.
int32_t EstimatePowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force,
                        const PowerLayers& layers) {
    const ScenSideIntel* intel = force.GetSideIntel();
    const EstabForce* estab = force.GetEstabForce();
    if (!intel || !estab)
        return 0;
    const GridLoc cell(point);
    const CKepFloat personnelFire(intel->GetLayerAt(layers.personnelFire, cell));
    const CKepFloat armourFire(intel->GetLayerAt(layers.armourFire, cell));
    const int32_t targetClass = estab->GetFigures().targetClass;
    if (targetClass != kTargetHard && targetClass != kTargetMixed)
        return targetClass == kTargetSoft ? ToInt(personnelFire) : 0;
    const CKepFloat armourPerAfv = force.GetArmourPerAfv();
    const int32_t afvs = force.GetAfvCount();
    const int32_t vehicles = targetClass == kTargetHard ? afvs : afvs + force.GetOtherVehicleCount();
    // Must come before the men per vehicle are worked out, as that divides by the vehicle count. A
    // hard force counts its AFVs alone, a mixed one its other vehicles as well, so a hard force
    // without AFVs ends here too.
    if (vehicles == 0 || static_cast<uint16_t>(force.GetStrengthA()) == 0)
        return ToInt(personnelFire);
    // Without armour to a vehicle any anti-armour fire at all takes every vehicle.
    CKepFloat armourLost = armourPerAfv > CKepFloat() ? armourFire / armourPerAfv
                           : armourFire > CKepFloat() ? CKepFloat(afvs)
                                                      : CKepFloat();
    if (layers.capped)
        armourLost = std::min(armourLost, CKepFloat(afvs));
    // Uses the establishment's men, not those present: 100 men on 20 vehicles make 5 a vehicle, so
    // 3 vehicles lost cost 15 men however depleted the force is.
    const CKepFloat menPerVehicle = CKepFloat(estab->GetFigures().personnel) / CKepFloat(vehicles);
    // A mixed force at exactly its own location is priced like a hard one, without the
    // anti-personnel layer.
    if (targetClass == kTargetHard || point == force.GetLocation())
        return ToInt(armourLost *
                     (layers.capped ? std::min(menPerVehicle, kMostMenPerVehicle) : menPerVehicle));
    const CKepFloat menMissing(estab->GetFigures().personnel - force.GetCount());
    return ToInt(armourLost * menMissing / CKepFloat(vehicles) + personnelFire);
}

// Takes both footprints off the distance between the centres, and turns a remainder of up to 100
// into 0. With extents of 250 and 300, a distance of 700 leaves a gap of 150, while 640 leaves 90
// and so counts as contact. An enemy record without a real force behind it has no extent to take
// off.
int32_t GapBetween(const ScenRealForce& firer, const ScenIntelEnemyForce& target) {
    const KSPoint<int32_t> from = firer.GetLocation();
    const KSPoint<int32_t> to = target.GetLocation();
    const ScenRealForce* real = target.GetRealForce();
    const int32_t distance = KSSize<int32_t>(to.GetX() - from.GetX(), to.GetY() - from.GetY()).GetLength();
    const int32_t gap =
        std::max(distance - (real ? real->GetFootprintExtent() : 0) - firer.GetFootprintExtent(), 0);
    return gap > kContactRange ? gap : 0;
}

// Which of the firer's fire tells against the target: anti-armour against an armoured one,
// anti-personnel against a soft one, and against a mixed one anti-personnel once it has deployed.
enum class FireKind { kNone, kPersonnel, kArmour };

FireKind FireAgainst(const ScenIntelEnemyForce& target) {
    const EstabForce* estab = target.GetEstabForce();
    switch (estab ? estab->GetFigures().targetClass : -1) {
    case kTargetHard:
        return FireKind::kArmour;
    case kTargetSoft:
        return FireKind::kPersonnel;
    case kTargetMixed:
        return target.GetDeployment() != 0 ? FireKind::kPersonnel : FireKind::kArmour;
    default:
        return FireKind::kNone;
    }
}
} // namespace

// Built once on first use and then shared, so the returned reference stays valid for callers that
// keep it.
const IntelStrengthSummary& DefaultEnemySummary() {
    static const IntelStrengthSummary summary = [] {
        IntelStrengthSummary platoon;
        platoon.Set({25, 1, 0, 0, 0, 0, 80, 80});
        return platoon;
    }();
    return summary;
}

CKepFloat GetGroupFirepowerRatio(const ForceGroupValues& values, const IntelStrengthSummary& enemy,
                                 CKepFloat fa, CKepFloat fd) {
    const CKepFloat own = values.effectiveness * fa;
    const CKepFloat fire = CKepFloat(values.GetRangeValueA(kFireRow, kFireRange) + values.bombardment) * own;
    const CKepFloat antiArmour = CKepFloat(values.GetRangeValueB(kFireRow, kFireRange)) * own;
    const CKepFloat armour = CKepFloat(values.armour) * own;
    using S = IntelStrengthSummary;
    // Own armour counts as far as it exceeds the enemy's anti-armour fire, and enemy armour
    // likewise below. Against the default enemy at full scale, a group with fire 60 and armour 7
    // attacks with 60 + 6 = 66; the defence is 25 + 80 / 10 = 33, so the ratio is 2.
    const CKepFloat attack = fire + Positive(armour - Sum(enemy, S::kFireB) * fd);
    const CKepFloat defence = Sum(enemy, S::kFireA) * fd + Sum(enemy, S::kPersonnel) * fd / kPersonnelShare +
                              Positive(Sum(enemy, S::kArmour) * fd - antiArmour);
    return FirepowerQuotient(attack, defence);
}

CKepFloat GetSummaryFirepowerRatio(const IntelStrengthSummary& own, const IntelStrengthSummary& enemy) {
    using S = IntelStrengthSummary;
    // Unlike the group comparison, this adds a tenth of the personnel on both sides, so swapping
    // the summaries swaps attack and defence exactly.
    const auto side = [](const IntelStrengthSummary& a, const IntelStrengthSummary& b) {
        return Sum(a, S::kFireA) + Sum(a, S::kPersonnel) / kPersonnelShare +
               Positive(Sum(a, S::kArmour) - Sum(b, S::kFireB));
    };
    return FirepowerQuotient(side(own, enemy), side(enemy, own));
}

// Because the root is taken of n / x and then multiplied by x, the result within the limits is the
// root of n times x: x = 4 and n = 1 give 4 * 0.5 = 2. Numbers thus pull the firepower ratio
// towards n.
CKepFloat CombineForceRatio(CKepFloat x, CKepFloat n, CKepFloat w) {
    return WeighForceRatio(x, FixedSqrt(n / x), w);
}

CKepFloat EstimateForceRatio(const ForceGroupValues& values, const IntelStrengthSummary& enemy, CKepFloat fa,
                             CKepFloat fd) {
    const CKepFloat enemyTotal = Sum(enemy, IntelStrengthSummary::kTotal) * fd;
    // An enemy scaled down to less than one counts as unknown, which also keeps zero out of the
    // numbers ratio.
    if (ToInt(enemyTotal) <= 0)
        return kOverwhelming;
    return WeighGroupRatio(values, enemy, fa, fd, enemyTotal);
}

CKepFloat EstimateForceRatioAssumed(const ForceGroupValues& values, const IntelStrengthSummary& enemy,
                                    CKepFloat fa, CKepFloat fd) {
    IntelStrengthSummary assumed = enemy;
    // Takes the default enemy when its total of 80 is below three tenths of the group's counts,
    // and the scaled copy otherwise. At fd = 1, a group of 400 (120 against 80) meets the default,
    // and one of 200 (60 against 80) meets its own copy. The own factor has no part in this test,
    // though it does scale the copy.
    if (Sum(enemy, IntelStrengthSummary::kTotal) * fd < CKepFloat(1))
        assumed = kAssumedEnemyTotal * fd < kAssumedShare * CKepFloat(values.SumFourCounts())
                      ? DefaultEnemySummary()
                      : MirrorGroup(values, fa);
    const CKepFloat enemyTotal = std::max(Sum(assumed, IntelStrengthSummary::kTotal) * fd, CKepFloat(1));
    return WeighGroupRatio(values, assumed, fa, fd, enemyTotal);
}

// Adds each side up into one summary and leaves the comparison to EstimateSummaryRatio. Null
// entries are skipped, and an empty list gives an empty summary, which that function handles.
CKepFloat EstimateForceListRatio(const std::vector<const ScenRealForce*>& own,
                                 const std::vector<const ScenRealForce*>& enemy) {
    const auto summarise = [](const std::vector<const ScenRealForce*>& forces) {
        IntelStrengthSummary summary;
        for (const ScenRealForce* force : forces) {
            if (!force)
                continue;
            using S = IntelStrengthSummary;
            // Negative figures are raised to zero first, since the cast to unsigned would turn
            // them into huge ones.
            const auto add = [&summary](int32_t slot, int32_t value) {
                summary.AddToSlot(slot, static_cast<uint32_t>(std::max(value, 0)));
            };
            add(S::kFireA, force->GetWeaponValueA(kFireRow, kFireRange));
            add(S::kFireB, force->GetWeaponValueB(kFireRow, kFireRange));
            add(S::kArmour, force->GetStrengthA());
            add(S::kAfvs, force->GetAfvCount());
            add(S::kOtherVehicles, force->GetOtherVehicleCount());
            add(S::kGuns, force->GetGunCount());
            add(S::kPersonnel, force->GetCount());
            add(S::kTotal, force->GetTotalCount());
        }
        return summary;
    };
    return EstimateSummaryRatio(summarise(own), summarise(enemy));
}

// Without enemy men the numbers ratio has no bound, and the root takes its limit.
CKepFloat EstimateSummaryRatio(const IntelStrengthSummary& own, const IntelStrengthSummary& enemy) {
    using S = IntelStrengthSummary;
    const CKepFloat x = GetSummaryFirepowerRatio(own, enemy);
    const CKepFloat ownTotal = Sum(own, S::kTotal);
    if (Sum(enemy, S::kTotal) == CKepFloat())
        return CombineForceRatio(x, ownTotal > CKepFloat() ? std::max(ownTotal, kOverwhelming) : CKepFloat(1),
                                 CKepFloat());
    if (ownTotal == CKepFloat())
        return CombineForceRatio(x, kHopeless, CKepFloat());
    // Equipment without men would put zero under the division below. Going straight to the
    // weighing step skips the root, so a firepower ratio of 2 gives 2 * 4 = 8.
    if (enemy.Get(S::kPersonnel) == 0)
        return WeighForceRatio(x, kMostRoot, CKepFloat());
    return CombineForceRatio(x, std::max(Sum(own, S::kPersonnel) / Sum(enemy, S::kPersonnel), kOverwhelming),
                             CKepFloat());
}

int32_t EstimateCombatPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force) {
    return EstimatePowerAt(point, force, {ScenSideIntel::kReachFireA, ScenSideIntel::kReachFireB, true});
}

int32_t EstimateEnemyPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force) {
    return EstimatePowerAt(point, force, {ScenSideIntel::kEnemyFireA, ScenSideIntel::kEnemyFireB, false});
}

CKepFloat EstimateThreatAt(const KSPoint<int32_t>& point, const ScenRealForce& force) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const CKepFloat cover =
        table ? table->GetTerrainFactor(0, point, force.GetDeployment(), force.GetFormation()) : CKepFloat(1);
    // Keeps the low 16 bits of the power. Without a terrain table the cover factor is 1; 600 men
    // facing a power of 150 are then threatened at 0.25.
    const CKepFloat power = CKepFloat(static_cast<uint16_t>(EstimateCombatPowerAt(point, force))) * cover;
    return std::clamp(power / CKepFloat(std::max(force.GetCount(), kLeastThreatenedMen)), CKepFloat(),
                      CKepFloat(1));
}

// Fire at 100 m of nothing while some reaches the gap counts the gap's fire as all there is.
CKepFloat GetRangeEffectAgainst(const ScenRealForce& firer, const ScenIntelEnemyForce& target) {
    const FireKind kind = FireAgainst(target);
    if (kind == FireKind::kNone)
        return CKepFloat();
    // The firer's deployment picks the table row for both ranges, so the quotient compares like
    // with like.
    const int32_t row = firer.GetDeployment() > 1 ? 1 : 0;
    const auto fire = [&firer, kind, row](int32_t range) {
        return kind == FireKind::kArmour ? firer.GetWeaponValueB(row, range)
                                         : firer.GetWeaponValueA(row, range);
    };
    const CKepFloat effectiveness = firer.GetStrengthRatio();
    // Both figures carry the firer's effectiveness, which largely cancels in the quotient but
    // decides whether a weak firer falls below the one-unit limit. Fire of 10 at the gap against
    // 40 close up gives 0.25. The result has no upper limit, so it passes 1 where the gap's fire
    // is the stronger.
    const int32_t close = ToInt(CKepFloat(fire(kFireRange)) * effectiveness);
    const CKepFloat there = CKepFloat(fire(GapBetween(firer, target))) * effectiveness;
    if (there < CKepFloat(1))
        return CKepFloat();
    if (close <= 0)
        return CKepFloat(1);
    return std::max(there / CKepFloat(close), CKepFloat());
}
