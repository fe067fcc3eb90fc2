/*
 * Resolves one firing by a force at another force or at a bare point, from ammunition spent to
 * casualties, suppression and reports. TakeAim has to run before Fire, because it drops a target
 * that is off the map and sets the height factor, the firer's side and the share of men that Fire
 * builds on. Fire then engages vehicles first and men second, both drawing on one pool of men and
 * one record, and the closing steps read that record. ChooseReaction stands apart: it only
 * proposes a new formation or facing with a delay.
 */
#include "scenario/events/FireResolution.h"

#include "ai/planning/ForceRating.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/CombatLosses.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int32_t kNoTargetReach = 99999;
// Fire at a point is taken as fire at a company's footprint there.
constexpr int32_t kPointTargetSize = 300;
// What one shot at vehicles adds to the fire weight that later drives suppression.
constexpr int32_t kVehicleShotWeight = 20;
constexpr int32_t kCloseRange = 25;
constexpr int32_t kEngagedDistance = 500;
const KSDuration kRecentSighting(5);
// The factor of the minute's men that takes part by the force's size.
constexpr int32_t kLargeForce = 2000;
constexpr int32_t kSmallForce = 200;
constexpr int32_t kCrowdedArea = 30;

const ScenScenario* Scenario() {
    return ScenScenario::Get();
}

const EstabFormationEffects* EffectsOf(const ScenRealForce& force) {
    return Scenario() ? Scenario()->GetFormationEffects(force.GetFormation()) : nullptr;
}

// Without a scenario or a terrain table the factor is one, so cover then changes nothing.
CKepFloat CoverAt(const ScenRealForce& force) {
    const MapTerrainTable* table = Scenario() ? Scenario()->GetTerrainTable() : nullptr;
    return table
               ? table->GetTerrainFactor(0, force.GetLocation(), force.GetDeployment(), force.GetFormation())
               : kFixedOne;
}

// Fire of an undeployed force is halved, of one taking cover cut by a quarter.
CKepFloat PostureFactor(int32_t deployment) {
    switch (deployment) {
    case kDeploymentUndeployed:
        return FixedRaw(2048);
    case kDeploymentTakingCover:
        return FixedRaw(3072);
    default:
        return kFixedOne;
    }
}

// Sides 1 and 2 are the flanks; 0 and 3 are the two ends of the force's depth.
bool IsFlank(int32_t side) {
    return side == 1 || side == 2;
}

int32_t Distance(const ScenRealForce& a, const ScenRealForce& b) {
    return (b.GetLocation() - a.GetLocation()).GetLength();
}

// A weapon that is its own ammunition is spent as it fires.
bool IsUsedUpByFiring(const EstabWeapon& weapon) {
    return weapon.GetWeaponFigures().weaponCode2 != 0;
}

int32_t MenNeeded(const EstabWeapon& weapon) {
    return weapon.GetFigures().crew;
}

// The area a burst of the weapon's fire at men covers, pi x r squared.
CKepFloat BlastArea(const EstabWeapon& weapon) {
    const int32_t radius = weapon.GetFireEntry(kFireAntiPersonnel).burstRadius;
    return kFixedPi * CKepFloat(radius * radius);
}

// Limits before narrowing to 16 bits, where 40000 would otherwise come out negative; it is held at
// 32767.
int16_t AsCounterAmount(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<int16_t>::max()));
}

// With bounds 5 and 15, a value of 4 gives 0, 5 gives 1 and 15 gives 2.
int32_t FireLevel(int32_t value, int32_t first, int32_t second) {
    return value < first ? 0 : value < second ? 1 : 2;
}

void LoseWeapons(ScenRealForce& force, const EstabWeapon& weapon, int32_t used) {
    if (IsUsedUpByFiring(weapon))
        force.SetEquipmentValue(&weapon, std::max(force.GetEquipmentQuantity(&weapon) - used, 0));
}
} // namespace

// Large forces bring a smaller part of their men to bear: half from 2000 men up, all below 200,
// and a value interpolated between 0.67 and 1 in the range between.
CKepFloat FireResolution::GetSizeFactor(int32_t men) {
    if (men >= kLargeForce)
        return FixedRaw(2048);
    if (men >= kSmallForce)
        return FixedInterpolate(FixedRatio(men, kLargeForce), FixedRaw(2744), kFixedOne, 1);
    return kFixedOne;
}

// Full effect up to 30 units of area per man. Beyond that the ratio, 0.25 for 120 per man, places
// the factor between 0.25 and 1.
CKepFloat FireResolution::GetDensityFactor(int32_t areaPerMan) {
    return areaPerMan <= kCrowdedArea
               ? kFixedOne
               : FixedInterpolate(FixedRatio(kCrowdedArea, areaPerMan), FixedRaw(1024), kFixedOne);
}

FireResolution::FireResolution(ScenRealForce& firer, ScenRealForce* target, const Orders& orders)
    : m_firer(firer), m_target(target), m_orders(orders) {}

// The distance below which the two footprints meet. With no target it is a figure larger than any
// expected distance, not a measurement.
int32_t FireResolution::GetReach() const {
    return m_target ? m_firer.GetFootprintExtent() + m_target->GetFootprintExtent() : kNoTargetReach;
}

// Close contact overrides the ordered rate: with extents of 200 and 150, a target nearer than 350
// is fired on rapidly whatever the orders say.
int32_t FireResolution::GetRate() const {
    return m_target && Distance(m_firer, *m_target) < GetReach() ? kRateOfFireRapid : m_orders.rateOfFire;
}

CKepFloat FireResolution::GetHeightFactor() const {
    const MapTerrainTable* table = Scenario() ? Scenario()->GetTerrainTable() : nullptr;
    if (!table)
        return kFixedOne;
    const int32_t own = table->GetTerrainCodeAt(m_firer.GetLocation());
    const int32_t aimed = table->GetTerrainCodeAt(m_orders.aimPoint);
    // Firing from a higher terrain code than the aim point's gives 1.2, from a lower one 0.8. The
    // ordered aim point is used even when there is a target.
    return own > aimed ? FixedRaw(4915) : own < aimed ? FixedRaw(3277) : kFixedOne;
}

// Answers the firer's side only when it is badly placed: less than half its fire bears that way,
// it is not falling back or recovering, and its task is not an assault. Otherwise the answer is
// empty.
std::optional<int32_t> FireResolution::TakeAim() {
    m_height = GetHeightFactor();
    // Done before anything reads the target, so the rest of the resolution treats this as fire at
    // the aim point.
    if (m_target && !m_target->IsOnMap())
        m_target = nullptr;
    // The target's rout is folded into the height factor, and so reaches the hit chances against
    // both vehicles and men.
    if (m_target)
        m_height *= RoutFactor(m_target->GetRoutStatus());
    m_firer.SetLastEngagedTime();
    m_firerSide = m_target ? m_firer.GetRelativeSide(*m_target) : 0;
    const EstabFormationEffects* effects = EffectsOf(m_firer);
    m_share = effects ? effects->GetFiringShareToSide(m_firerSide) : kFixedOne;
    const int32_t status = m_firer.GetRoutStatus();
    if (m_share < FixedRaw(2048) && status != kRoutRetreating && status != kRoutRouting &&
        status != kRoutRoutRecovery && m_orders.taskType != kTaskAssault)
        return m_firerSide;
    return std::nullopt;
}

bool FireResolution::Fire() {
    const int32_t men = m_firer.GetCount();
    // Scales the share in place, so a second Fire without a new TakeAim would apply the size
    // factor twice.
    m_share *= GetSizeFactor(men);
    m_firer.BuildFiringWeaponList(m_weapons, m_share);
    m_men = ToInt(CKepFloat(men) * m_share);
    // Leaves before any ammunition is spent or the target touched, and the false answer tells the
    // caller so.
    if (m_weapons.empty() || m_men == 0)
        return false;
    m_effectiveness = static_cast<const ScenBaseForce&>(m_firer).GetEffectiveness();
    m_postureFactor = PostureFactor(m_firer.GetDeployment());
    if (m_target) {
        m_targetSide = m_target->GetRelativeSide(m_firer);
        const EstabFormationEffects* targetEffects = EffectsOf(*m_target);
        // The part of the target open to fire: what its formation shows on that side, cut by the
        // same size rule as the firer's share.
        m_exposure = (targetEffects ? targetEffects->GetExposureToSide(m_targetSide) : kFixedOne) *
                     GetSizeFactor(m_target->GetCount());
        // Needs both sides known, since they decide whether frontage or depth lies along the line
        // of fire.
        MeasureSpan(m_firerSide, m_targetSide);
        m_target->FillDirectFireRecord(m_record);
    } else {
        MeasureSpan(0, 0);
    }
    int32_t vehicleRange = 0;
    int32_t personnelRange = 0;
    // The longest ranges screen out a whole kind of fire when even the best weapon cannot reach
    // the near edge.
    for (const FiringWeaponLine& line : m_weapons) {
        vehicleRange = std::max(vehicleRange, line.vehicleRange);
        personnelRange = std::max(personnelRange, line.personnelRange);
    }
    if (m_target && m_record.openTopVehicles + m_record.closedVehicles >= 1 && vehicleRange != 0 &&
        vehicleRange >= m_span.nearest)
        FireAtVehicles();
    // Runs on the men left over from the fire at vehicles. A bare point is fired at without any
    // men counted there.
    if (m_men > 0 && (m_record.menOnFoot > 0 || !m_target) && personnelRange != 0 &&
        personnelRange >= m_span.nearest)
        FireAtPersonnel();
    if (m_target) {
        m_target->UpdateState();
        const EstabForce* estab = m_target->GetEstabForce();
        // Losses are weighed against the larger of present and establishment strength: 10 men lost
        // from an establishment of 100 count as 0.1 even when only 30 remain.
        const int32_t against = std::max(m_target->GetCount(), estab ? estab->GetFigures().personnel : 0);
        m_target->ApplyCombatStress(FixedRatio(m_record.menLost, against), false, false);
    }
    MarkIncomingFire();
    if (m_target) {
        Suppress();
        MarkEngaged();
        // Destruction comes last because it can take the target off the map, while the steps
        // before still work on it as it stood.
        HandleDestruction();
    }
    return true;
}

void FireResolution::MeasureSpan(int32_t firerSide, int32_t targetSide) {
    const int32_t firerExtent = IsFlank(firerSide) ? m_firer.GetFrontage() : m_firer.GetDepth();
    int32_t targetExtent = kPointTargetSize;
    int32_t distance = (m_orders.aimPoint - m_firer.GetLocation()).GetLength();
    if (m_target) {
        targetExtent = IsFlank(targetSide) ? m_target->GetFrontage() : m_target->GetDepth();
        distance = Distance(m_firer, *m_target);
    }
    // Half of each extent lies between the centres: at distance 500 with extents 100 and 200 the
    // span is 350, 500 and 650. Overlapping forces have their near edge held at 0.
    const int32_t reach = targetExtent / 2 + firerExtent / 2;
    m_span = {std::max(0, distance - reach), distance, distance + reach};
}

// Beyond the target's visibility, or with no target, the factor is the floor of 0.25; within it,
// the factor is interpolated between 0.25 and 1.
CKepFloat FireResolution::GetVisibility(int32_t range) const {
    const int32_t visible = m_target ? m_target->GetWeatherVisibilityFactor() : 0;
    if (visible > 0 && range <= visible)
        return FixedInterpolate(FixedRatio(range, visible), FixedRaw(1024), kFixedOne, 1);
    return FixedRaw(1024);
}

// Picks which face is struck, 1 being the side, with one draw in every case. Close in, the
// target's facing is ignored and the odds are 25, 50 and 25%. Farther off, fire at side 0 strikes
// face 0 in 75% of cases, a flank strikes the side in 70%, and side 3 strikes face 2 in 75%.
int32_t FireResolution::ChooseHitAspect(int32_t side, int32_t range) {
    const CKepFloat u = KSRandom::Next();
    const auto pick = [u](int32_t frontAbove, int32_t sideAbove) {
        return u > FixedRaw(frontAbove) ? 0 : u > FixedRaw(sideAbove) ? 1 : 2;
    };
    if (range < kCloseRange)
        return pick(3072, 1024);
    switch (side) {
    case 0:
        return pick(1024, 41);
    case 1:
    case 2:
        return pick(3482, 614);
    case 3:
        return u <= FixedRaw(410) ? 0 : u <= FixedRaw(1024) ? 1 : 2;
    default:
        return 0;
    }
}

// Random rounding can leave no vehicle exposed while the target has some: then nothing fires at
// vehicles and no vehicle is picked.
void FireResolution::FireAtVehicles() {
    std::vector<SingleVehicle> exposed;
    m_target->ListExposedVehicles(exposed, m_exposure);
    if (exposed.empty())
        return;
    const int32_t rate = GetRate();
    const CKepFloat cover = CoverAt(*m_target);
    // The extra one lets the drawn range run over the whole span; each shooter draws its own.
    const int32_t span = m_span.farthest - m_span.nearest + 1;
    for (FiringWeaponLine& line : m_weapons) {
        // Weapon lines take men in list order, so a shortage falls on the later ones.
        if (m_men <= 0)
            break;
        const EstabWeapon& weapon = *line.weapon;
        const EstabAmmo* ammo = weapon.GetFireEntry(kFireAntiArmour).ammo.Get();
        // Read afresh for each line, because an earlier line may have used the same ammunition and
        // written back less.
        int32_t rounds = ammo ? m_firer.GetAmmoQuantity(ammo) : 0;
        if (rounds <= 0)
            continue;
        const CKepFloat shotsPerWeapon = weapon.GetRateOfFire(kFireAntiArmour, rate);
        int32_t used = 0;
        for (int32_t shooter = 0; shooter < line.count && m_men > 0 && rounds > 0; ++shooter) {
            // Vehicles already marked stay in the list, so later shooters can waste fire on a
            // wreck.
            SingleVehicle& vehicle =
                exposed[static_cast<size_t>(RandomInt(static_cast<int32_t>(exposed.size()) - 1))];
            const int32_t range = std::max(m_span.nearest + ToInt(KSRandom::Next() * CKepFloat(span)), 0);
            // Skipped before men are taken from the pool, so a weapon out of range costs no crew.
            if (range > line.vehicleRange)
                continue;
            const int32_t needed = MenNeeded(weapon);
            CKepFloat share = kFixedOne;
            // A short crew still fires at a reduced rate: 3 men left for a weapon needing 5 give a
            // share of 0.6 and empty the pool.
            if (needed > 0 && m_men >= needed) {
                m_men -= needed;
            } else if (needed > 0) {
                share = std::min(kFixedOne, FixedRatio(m_men, needed));
                m_men = 0;
            }
            // Rounded at random, so a slow weapon fires now and then rather than never. A result
            // of 0 shots has still used its men.
            int32_t shots = RandomRound((share * shotsPerWeapon) * m_effectiveness);
            if (shots == 0)
                continue;
            shots = std::min(shots, rounds);
            rounds -= shots;
            used += shots;
            const int32_t aspect = ChooseHitAspect(m_targetSide, range);
            const EstabEquipmentSize& size = vehicle.vehicle->GetFigures().size;
            const int32_t area = ToInt(aspect == 1 ? size.length * size.height : size.width * size.height);
            // An area of 8 leaves the weapon's effect as it is and a larger one raises it in
            // proportion. The factors are multiplied in a fixed nesting; in fixed point,
            // regrouping them can change the last digits.
            const CKepFloat chance = std::clamp(
                (((((((weapon.GetEffectAtRange(kFireAntiArmour, range) * CKepFloat(area)) / CKepFloat(8)) *
                     GetVisibility(range)) *
                    m_postureFactor) *
                   m_orders.fireFactor) *
                  cover) *
                 m_height) *
                    m_effectiveness,
                CKepFloat(), kFixedOne);
            if (chance <= CKepFloat())
                continue;
            bool hit = false;
            // The draw stands before "|| hit" so that every shot takes one. With the operands
            // swapped, shots after the first hit would draw nothing and shift the random sequence.
            for (int32_t shot = 0; shot < shots; ++shot)
                hit = KSRandom::Next() <= chance || hit;
            const CKepFloat armour = vehicle.vehicle->GetVehicleFigures().armour[static_cast<size_t>(aspect)];
            // Several hits count as one test, and armour equal to the penetration holds.
            if (hit && armour < weapon.GetPenetrationAtRange(kFireAntiArmour, range))
                vehicle.destroyed = 1;
        }
        if (used == 0)
            continue;
        m_firer.SetAmmoValue(ammo, rounds);
        LoseWeapons(m_firer, weapon, used);
        // A non-zero figure also marks the line as spent, which keeps FireAtPersonnel from using
        // it again. Lines that fired nothing here remain free.
        line.shotsUsed = CKepFloat(used);
        if (weapon.GetWeaponFigures().weaponType == kWeaponGun)
            m_vehicleFireKind = 3;
        m_record.fireWeight += kVehicleShotWeight * used;
        m_record.firedAtVehicles = true;
    }
    // Applied once after all lines have fired, so a vehicle hit by several of them is lost only
    // once.
    m_record.menLost += LoseMarkedVehicles(*m_target, exposed, m_record.menInOpenTopVehicles);
}

void FireResolution::FireAtPersonnel() {
    // Fire between touching footprints is a fifth more effective, by the same distance that makes
    // the rate rapid.
    const CKepFloat contact = m_target && Distance(m_firer, *m_target) <
                                              m_firer.GetFootprintExtent() + m_target->GetFootprintExtent()
                                  ? FixedRaw(4915)
                                  : kFixedOne;
    int32_t hits = 0;
    for (FiringWeaponLine& line : m_weapons)
        if (line.shotsUsed == CKepFloat())
            FireLineAtPersonnel(line, contact, hits);
    // Fire at a bare point ends here: ammunition is gone, but there is nobody to lose.
    if (hits <= 0 || !m_target)
        return;
    // The present count matters as well as the record, since vehicle losses may just have reduced
    // it.
    const int32_t lost = std::min({hits, m_record.menOnFoot, m_target->GetCount()});
    m_target->ApplyCasualties(lost);
    m_record.menLost += lost;
    m_target->ApplyRandomEquipmentLosses(lost);
}

// The line's weapons stand in three range groups, a quarter near and a quarter far; groups that
// cannot reach their distance drop out.
void FireResolution::FireLineAtPersonnel(FiringWeaponLine& line, CKepFloat contact, int32_t& casualties) {
    const EstabWeapon& weapon = *line.weapon;
    const int32_t total = line.count;
    // Eight weapons split 2, 4 and 2. Since the rounding is random, the far group is capped at
    // what the near one leaves; a single weapon could otherwise stand in both.
    const int32_t nearGroup = RandomRound(CKepFloat(total) * FixedRaw(1024));
    const int32_t farGroup = std::min(RandomRound(CKepFloat(total) * FixedRaw(1024)), total - nearGroup);
    const int32_t middleGroup = total - farGroup - nearGroup;
    const int32_t range = line.personnelRange;
    std::array<int32_t, 3> groups{nearGroup, middleGroup, farGroup};
    // With a span of 350, 500 and 650, a range of 550 loses only the far group; below 500 the
    // middle one goes too.
    if (range < m_span.farthest) {
        groups[2] = 0;
        if (range < m_span.middle)
            groups[1] = 0;
        if (range < m_span.nearest)
            groups[0] = 0;
    }
    int32_t firing = groups[0] + groups[1] + groups[2];
    if (firing <= 0)
        return;
    // Fixed before the men are counted, so a shortage of crews thins the groups in proportion.
    std::array<CKepFloat, 3> shares{};
    for (size_t group = 0; group < shares.size(); ++group)
        shares[group] = FixedRatio(groups[group], firing);
    const int32_t needed = MenNeeded(weapon);
    // Six weapons of 5 men need 30. With only 12 left, 12 / 5 = 2.4 is rounded at random to 2 or 3
    // weapons, and the pool is empty.
    if (needed > 0 && firing * needed <= m_men) {
        m_men -= firing * needed;
    } else if (needed > 0) {
        firing = RandomRound(FixedRatio(m_men, needed));
        m_men = 0;
    }
    if (firing <= 0)
        return;
    const EstabAmmo* ammo = weapon.GetFireEntry(kFireAntiPersonnel).ammo.Get();
    const int32_t rounds = ammo ? m_firer.GetAmmoQuantity(ammo) : 0;
    const int32_t shots = std::min(
        rounds, RandomRound((CKepFloat(firing) * weapon.GetRateOfFire(kFireAntiPersonnel, GetRate())) *
                            m_effectiveness));
    if (shots <= 0)
        return;
    // Spent before the target is looked at, so fire at a bare point costs ammunition too.
    m_firer.SetAmmoValue(ammo, rounds - shots);
    LoseWeapons(m_firer, weapon, shots);
    line.shotsUsed = CKepFloat(shots);
    SetPersonnelFireKind(weapon);
    m_record.firedAtPersonnel = true;
    if (!m_target)
        return;
    const CKepFloat cover = CoverAt(*m_target);
    // Fire comes here with a target only when it has men on foot, so the divisor is above zero.
    // The floor of one does the same for the divisions that follow.
    const int32_t areaPerMan =
        std::max(1, m_target->GetFrontage() * m_target->GetDepth() / m_record.menOnFoot);
    // The same rule as GetDensityFactor, so the two belong together in any change.
    const CKepFloat density =
        areaPerMan <= kCrowdedArea
            ? kFixedOne
            : FixedInterpolate(FixedRatio(kCrowdedArea, areaPerMan), FixedRaw(1024), kFixedOne);
    // Three quarters of the blast area count. A radius of 10 gives about 235, which at 100 per man
    // makes roughly 2.35 men per hit; a hit is never worth less than one.
    const int32_t blast = ToInt(BlastArea(weapon) * FixedRaw(3072));
    const CKepFloat perHit = blast == 0 ? kFixedOne : std::max(kFixedOne, FixedRatio(blast, areaPerMan));
    m_record.fireWeight += RandomRound(CKepFloat(shots) * perHit);
    const std::array<int32_t, 3> distances{m_span.nearest, m_span.middle, m_span.farthest};
    // A group that dropped out has share 0 and adds no casualties, yet its spread is still drawn.
    for (size_t group = 0; group < distances.size(); ++group) {
        const int32_t distance = distances[group];
        const CKepFloat chance =
            std::clamp((((((((((weapon.GetEffectAtRange(kFireAntiPersonnel, distance) / CKepFloat(5)) *
                               GetVisibility(distance)) *
                              m_postureFactor) *
                             m_orders.fireFactor) *
                            density) *
                           cover) *
                          m_effectiveness) *
                         m_exposure) *
                        m_height) *
                           contact,
                       CKepFloat(), kFixedOne);
        // Varies the result by up to about 15% either way.
        const CKepFloat spread = FixedInterpolate(KSRandom::Next(), FixedRaw(-613), FixedRaw(614));
        // A chance of 0.1, 20 shots, a share of 0.5, no spread and 2 men per hit make 0.1 x 10 x 2
        // = 2 casualties.
        casualties +=
            RandomRound(((chance * (CKepFloat(shots) * shares[group])) * (kFixedOne + spread)) * perHit);
    }
}

// Weapons of a later kind take over the display of the fire: guns by their calibre in millimetres.
void FireResolution::SetPersonnelFireKind(const EstabWeapon& weapon) {
    const int32_t type = weapon.GetWeaponFigures().weaponType;
    // The highest weapon type wins whatever the order of the lines. Among equals the first one
    // stays, so the first gun's calibre decides.
    if (type < kWeaponRPG || type > kWeaponOther || type <= m_personnelKindWeaponType)
        return;
    m_personnelKindWeaponType = type;
    const int32_t calibre = weapon.GetWeaponFigures().weaponValue1;
    switch (type) {
    case kWeaponRPG:
        m_personnelFireKind = 2;
        break;
    case kWeaponMortar:
        m_personnelFireKind = 4;
        break;
    case kWeaponGun:
        // Calibres of 50 and 88 still belong to the lower step: 50 gives 5, 75 and 88 give 3, 105
        // gives 7.
        m_personnelFireKind = calibre <= 50 ? 5 : calibre <= 88 ? 3 : 7;
        break;
    case kWeaponRocketLauncher:
        m_personnelFireKind = 8;
        break;
    default:
        m_personnelFireKind = 9;
        break;
    }
}

void FireResolution::MarkIncomingFire() {
    const int32_t targetKind = m_firer.GetDeployment() >= kDeploymentDeployed ? 1 : 0;
    const int32_t direction = m_target ? m_target->GetDirectionOctantTo(m_firer) : 0;
    if (m_record.firedAtVehicles) {
        const int32_t value = ToInt(CKepFloat(m_firer.GetWeaponValueB(targetKind, m_span.middle)) * m_share);
        if (m_target) {
            m_target->SetLastFireTimeA();
            m_target->AddIncomingFireByDirection2(direction, AsCounterAmount(value));
        }
        ShowFiring(FireLevel(value, 5, 15), m_vehicleFireKind);
    }
    if (m_record.firedAtPersonnel) {
        const int32_t value = ToInt(CKepFloat(m_firer.GetWeaponValueA(targetKind, m_span.middle)) *
                                    (m_effectiveness * m_share));
        if (m_target) {
            m_target->SetLastFireTimeB();
            m_target->AddIncomingFireByDirection(direction, AsCounterAmount(value));
        }
        // One display per firing: fire at vehicles takes precedence, though the target is still
        // told of both kinds.
        if (!m_record.firedAtVehicles)
            ShowFiring(FireLevel(value, 10, 20), m_personnelFireKind);
    }
    // A force that had weapons but fired no shot is shown at the lowest level.
    if (!m_record.firedAtVehicles && !m_record.firedAtPersonnel)
        ShowFiring(0, m_personnelFireKind);
}

void FireResolution::ShowFiring(int32_t level, int32_t kind) const {
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    if (display && m_firer.GetAnimationObject())
        display->AddFiring(m_firer.GetAnimationObject(), m_orders.aimPoint, level, kind);
}

// A target with no exposed men takes no suppression.
void FireResolution::Suppress() {
    // Men in vehicles weigh more and so are harder to suppress: 10 on foot, 5 in open and 5 in
    // closed vehicles make 10 + 20 + 30 = 60. A fire weight of 120 then gives an intensity of 0.25
    // x 120 / 60 = 0.5.
    const int32_t weight =
        m_record.menOnFoot + 4 * m_record.menInOpenTopVehicles + 6 * m_record.menInClosedVehicles;
    if (weight <= 0)
        return;
    const CKepFloat intensity = (FixedRaw(1024) * CKepFloat(m_record.fireWeight)) / CKepFloat(weight);
    const CKepFloat resistance =
        FixedInterpolate(GetForceRating(m_target->GetCurrentTask()), FixedRaw(3072), FixedRaw(5120), 1);
    // Adds to the suppression already there, so repeated fire builds up, and the result is held
    // between 0 and 1.
    const CKepFloat raised = m_target->GetSuppression() + intensity * (resistance * CoverAt(*m_target));
    m_target->SetCombatState(std::min(kFixedOne, std::max(CKepFloat(), raised)));
}

void FireResolution::MarkEngaged() {
    if (m_target->GetSide() == m_firer.GetSide())
        return;
    ScenIntelEnemyForce* record = m_target->GetIntelRecord();
    if (!record)
        return;
    // Measured from where the intelligence record places the target, not from where it really is.
    if (record->GetAgeState() == IntelAgeState::Expired ||
        (record->GetLocation() - m_firer.GetLocation()).GetLength() >= kEngagedDistance)
        m_target->SetEngagedFlag(1);
}

void FireResolution::HandleDestruction() {
    if (m_target->GetCount() >= 1 || !m_target->IsOnMap())
        return;
    ScenIntelEnemyForce* record = m_target->GetIntelRecord();
    // Settled before Reorganise, which may move the target or remove it, so that both updates and
    // the report rest on what was known at the moment of destruction.
    const bool recentlySeen = record && m_target->GetSide() != m_firer.GetSide() &&
                              record->GetLastSeenTime() > ScenScenario::Now() - kRecentSighting;
    if (recentlySeen) {
        record->UpdateFromObservation(kFixedOne);
        ReportEnemyDestroyed(&m_firer, record);
    }
    m_target->Reorganise();
    // Reorganise may leave the force on the map, and that alone decides whether it is reported as
    // reformed or destroyed.
    if (m_target->IsOnMap())
        ReportForceReformed(m_target);
    else
        ReportForceDestroyed(m_target);
    if (recentlySeen)
        record->UpdateFromObservation(kFixedOne);
}

// A suppressed force reacts less readily and more slowly; a green, shaken one more slowly too.
std::optional<FireResolution::Reaction> FireResolution::ChooseReaction(int32_t side) const {
    // A change already under way is left to finish; no draw is made for it.
    if (m_firer.FindChangeFormationEvent() || m_firer.FindChangeFacingEvent())
        return std::nullopt;
    const CKepFloat suppression = m_firer.GetSuppression();
    const ScenCommander* commander = m_firer.GetCommander();
    // A force without a commander is given a rating of 0.5; the factor itself runs from 0.5 to
    // 1.5.
    const CKepFloat leadership = FixedInterpolate(commander ? commander->GetRating5() : FixedRaw(2048),
                                                  FixedRaw(2048), FixedRaw(6144));
    // Training and cohesion each scale the time by 0.75 to 1.25, and suppression stretches it up
    // to threefold: 10 minutes at suppression 0.5 with both factors at one become 20.
    const auto delayOf = [&](KSDuration time) {
        return KSDuration(
            ToInt(((CKepFloat(time.GetMinutes()) *
                    FixedInterpolate(m_firer.ReadTraining(), FixedRaw(3072), FixedRaw(5120), 1)) *
                   FixedInterpolate(m_firer.ReadCohesion(), FixedRaw(3072), FixedRaw(5120), 1)) *
                  (kFixedOne + CKepFloat(2) * suppression)));
    };
    Reaction reaction;
    if (m_orders.taskType == kTaskMove && m_firer.GetRoutStatus() == kRoutNormal) {
        // Suppression of 0.2 already brings the chance to zero; at 0.1 with average leadership it
        // is 0.5.
        const CKepFloat chance = (kFixedOne - std::min(kFixedOne, CKepFloat(5) * suppression)) * leadership;
        if (KSRandom::Next() > chance)
            return std::nullopt;
        const EstabForce* estab = m_firer.GetEstabForce();
        reaction.changeFormation = true;
        const PlanDoctrine* doctrine = PlanDoctrine::ForEstabTaskType(m_orders.taskType, estab);
        const ScenTask* current = m_firer.GetCurrentTask();
        reaction.formation = doctrine && current ? doctrine->ChooseFormationByDirection(*current, side, false)
                                                 : m_firer.GetFormation();
        // With no doctrine or no current task the formation stays as it is, and this turns that
        // into no reaction.
        if (reaction.formation == m_firer.GetFormation())
            return std::nullopt;
        reaction.delay = delayOf(m_firer.GetReorgDuration());
        return reaction;
    }
    // Turning is a little easier under fire than changing formation: the chance reaches zero at
    // 0.25.
    const CKepFloat chance = (kFixedOne - std::min(kFixedOne, CKepFloat(4) * suppression)) * leadership;
    if (KSRandom::Next() > chance)
        return std::nullopt;
    const KSPoint<int32_t> towards = m_target ? m_target->GetLocation() : m_orders.aimPoint;
    const KSPoint<int32_t> own = m_firer.GetLocation();
    // A point under the force itself gives no direction to turn to.
    if (!m_target && towards == own)
        return std::nullopt;
    // Two forces on the same spot have no bearing between them, so the firer turns about instead.
    reaction.facing = towards == own ? m_firer.GetFacing() - kFixedPi : own.BearingTo(towards);
    if (reaction.facing == m_firer.GetFacing())
        return std::nullopt;
    reaction.delay = delayOf(m_firer.GetRestDuration());
    return reaction;
}
