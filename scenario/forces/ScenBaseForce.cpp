/*
 * Keeps the state common to own units and believed enemy units, and derives from it the strengths,
 * ratings, directions and footprint that are asked of a force. Setters here store a value and call
 * Changed(); derived values are worked out anew on each call, as the template's full figure times
 * one of the force's ratios. The template is looked up each time through GetEstabForce() and may
 * be null, in which case results fall back to zero, Foot or a plain icon. Equipment and supply
 * counts come from the derived classes through virtual calls. The personnel ratio is stored by
 * SetCount(), so the template must be set before the count.
 */
#include "scenario/forces/ScenBaseForce.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/forces/ForceFireValue.h"
#include "scenario/forces/ScenRoute.h"

#include <algorithm>

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenBaseForce, ScenBaseForce::kClassID, kKepDirectPersistentParent)

namespace {
// Raw values are in 1/4096ths, so 205 is the nearest step to 0.05.
constexpr CKepFloat kLowestMorale = CKepFloat::FromRaw(205);
constexpr CKepFloat kThousand = CKepFloat(1000);
constexpr CKepFloat kMostFatiguePoints = CKepFloat(900);
// About 22.5 degrees: the directions are sectors centred on the eight points of the compass.
constexpr CKepFloat kHalfSector = CKepFloat::FromRaw(1608);
// The rows of the template's fire tables: row 1 holds the deployed values the symbol shows.
constexpr int32_t kDeployedRow = 1;

// What a force without a template is drawn as: a white box with dark red edges.
EstabForceIcon MakeDefaultIcon() {
    EstabForceIcon icon;
    icon.fillColour = KSColor(KSColor::kWhite);
    icon.lightEdgeColour = KSColor(KSColor::kDarkRed);
    icon.darkEdgeColour = KSColor(KSColor::kDarkRed);
    icon.labelColour = KSColor(KSColor::kBlack);
    return icon;
}

// Moves a footprint side towards its target by at most one step.
int32_t StepTowards(int32_t current, int32_t target) {
    // With a step of 133, a side of 300 bound for 600 goes to 433, then 566, then 600. The clamp
    // works in both directions, so a side shrinks at the same pace and never overshoots its
    // target.
    return current +
           std::clamp(target - current, -ScenBaseForce::kFootprintStep, ScenBaseForce::kFootprintStep);
}
} // namespace

// Constructor and destructor are defined here, where EstabForce is a complete type; the header
// only declares it.
ScenBaseForce::ScenBaseForce() = default;

ScenBaseForce::~ScenBaseForce() = default;

// The order and width of these calls are the stored layout. A field added, moved or widened
// changes what follows it, and the values written as bytes must stay within a byte's range.
void ScenBaseForce::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_estabForce);
    archive.SerializeAsByte(m_mapStatus);
    archive.SerializeStorable(m_location);
    m_facing.Serialize(archive);
    m_speed.Serialize(archive);
    archive.SerializeAsByte(m_deployment);
    archive.SerializeAsByte(m_formation);
    archive.SerializeLong(m_frontage);
    archive.SerializeLong(m_depth);
    archive.SerializeAsByte(m_spareState);
    archive.SerializeAsByte(m_routStatus);
    m_baseEffectiveness.Serialize(archive);
    archive.SerializeLong(m_personnel);
    // These sixteen ratios and ratings are stored one after another in the order of this list, so
    // the list is part of the layout too.
    for (CKepFloat* value :
         {&m_personnelRatio, &m_cohesion, &m_fatiguePoints, &m_morale, &m_experience, &m_training, &m_fitness,
          &m_aggro, &m_stubbornness, &m_afvRatio, &m_otherVehicleRatio, &m_gunRatio, &m_smallArmsRatio,
          &m_ammoRatio, &m_fuelLevel, &m_basicsLevel})
        value->Serialize(archive);
}

void ScenBaseForce::Delete() {
    // Observers are told first, while the force can still be queried. Leaving the database comes
    // last, and no member is touched after it.
    Notify(kForceDeleted, this);
    DeleteFromDatabase();
}

const EstabForceIcon& ScenBaseForce::GetIcon() const {
    // Built once, on the first call, and kept until exit, so the reference returned without a
    // template stays valid.
    static const EstabForceIcon defaultIcon = MakeDefaultIcon();
    const EstabForce* force = GetEstabForce();
    return force ? force->GetIcon() : defaultIcon;
}

ScenWeatherRegion* ScenBaseForce::GetWeatherRegion() const {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetWeatherRegion() : nullptr;
}

int32_t ScenBaseForce::GetEstabInt() const {
    const EstabForce* force = GetEstabForce();
    return force ? force->GetFigures().offeredFigure : 0;
}

// Changes only the link. The personnel ratio is not worked out again against the new template
// until SetCount() is called, and the location is not checked again for the new movement class.
void ScenBaseForce::SetEstabForce(EstabForce* force) {
    m_estabForce = force;
    Changed();
}

int32_t ScenBaseForce::GetEstabForceType() const {
    const EstabForce* force = GetEstabForce();
    return force ? force->GetFigures().movementClass : kMovementFoot;
}

void ScenBaseForce::SetMapStatus(int32_t status) {
    m_mapStatus = status;
    // The new status is in place before observers hear of it, so they read the new value. They are
    // told even when the status set equals the old one.
    Changed();
    if (CurrentDocumentIsEditor())
        Notify(kMapStatusChanged, this);
}

void ScenBaseForce::SetRoutStatus(int32_t status) {
    m_routStatus = status;
    Changed();
}

void ScenBaseForce::SetDeployment(int32_t deployment) {
    m_deployment = deployment;
    Changed();
}

void ScenBaseForce::SetFormation(int32_t formation) {
    m_formation = formation;
    Changed();
}

void ScenBaseForce::SetFrontage(int32_t frontage) {
    m_frontage = frontage;
    Changed();
}

void ScenBaseForce::SetBaseEffectiveness(CKepFloat effectiveness) {
    m_baseEffectiveness = effectiveness;
    Changed();
}

void ScenBaseForce::SetSpeed(CKepFloat speed) {
    m_speed = speed;
    Changed();
}

void ScenBaseForce::SetFacing(CKepFloat facing) {
    m_facing = facing;
    Changed();
}

void ScenBaseForce::SetLocation(const KSPoint<int32_t>& location) {
    m_location = location;
    // A real force may end up at another point than the one passed in, so read the location back
    // if the exact point matters. The movement class comes from the template, or is Foot without
    // one, so the template should be set first. Other kinds of force keep the point as given.
    if (IsRealForce())
        ScenRoute::MovePointToPassableCell(GetEstabForceType(), m_location);
    Changed();
}

void ScenBaseForce::SetCount(int32_t count) {
    m_personnel = std::max(count, 0);
    const EstabForce* force = GetEstabForce();
    // With a template of 120 men, a count of 60 gives a ratio of 0.5. No men or no template gives
    // 0, which also brings every measure scaled by personnel to 0.
    m_personnelRatio =
        m_personnel != 0 && force ? FixedRatio(m_personnel, force->GetFigures().personnel) : CKepFloat();
    Changed();
}

// Unlike morale, cohesion is stored without a clamp, as are experience, training, fitness and the
// strength ratios. Callers keep them in range; a value above 1 would lift the mean in
// GetEffectiveness().
void ScenBaseForce::SetCohesion(CKepFloat cohesion) {
    m_cohesion = cohesion;
    Changed();
}

void ScenBaseForce::SetMorale(CKepFloat morale) {
    m_morale = std::clamp(morale, kLowestMorale, CKepFloat(1));
    Changed();
}

void ScenBaseForce::SetExperience(CKepFloat experience) {
    m_experience = experience;
    Changed();
}

void ScenBaseForce::SetTraining(CKepFloat training) {
    m_training = training;
    Changed();
}

void ScenBaseForce::SetFitness(CKepFloat fitness) {
    m_fitness = fitness;
    Changed();
}

void ScenBaseForce::SetAggro(CKepFloat aggro) {
    m_aggro = aggro;
    Changed();
}

void ScenBaseForce::SetStubbornness(CKepFloat stubbornness) {
    m_stubbornness = stubbornness;
    Changed();
}

// A fraction of 0.25 becomes 250 points. One of 0.95 becomes 950 and is then held at 900 by
// SetFatiguePoints(), so it reads back as about 0.9.
void ScenBaseForce::SetFatigue(CKepFloat fraction) {
    SetFatiguePoints(fraction * kThousand);
}

// Points are finer than the fraction: one raw step of the fraction is worth about a quarter of a
// point, so small additions made in points are not lost.
void ScenBaseForce::SetFatiguePoints(CKepFloat points) {
    m_fatiguePoints = std::clamp(points, CKepFloat(), kMostFatiguePoints);
    Changed();
}

CKepFloat ScenBaseForce::GetFatigueFraction() const {
    return m_fatiguePoints / kThousand;
}

void ScenBaseForce::SetAfvRatio(CKepFloat ratio) {
    m_afvRatio = ratio;
    Changed();
}

void ScenBaseForce::SetOtherVehicleRatio(CKepFloat ratio) {
    m_otherVehicleRatio = ratio;
    Changed();
}

void ScenBaseForce::SetGunRatio(CKepFloat ratio) {
    m_gunRatio = ratio;
    Changed();
}

void ScenBaseForce::SetSmallArmsRatio(CKepFloat ratio) {
    m_smallArmsRatio = ratio;
    Changed();
}

void ScenBaseForce::SetAmmoRatio(CKepFloat ratio) {
    m_ammoRatio = ratio;
    Changed();
}

void ScenBaseForce::SetFuelLevel(CKepFloat level) {
    m_fuelLevel = level;
    Changed();
}

void ScenBaseForce::SetBasicsLevel(CKepFloat level) {
    m_basicsLevel = level;
    Changed();
}

// 25 at a ratio of 0.5 gives 12, not 13. The product must fit 16 bits, so a scaled figure may not
// exceed 32767.
int16_t ScenBaseForce::Scaled(int32_t value, CKepFloat ratio) {
    return static_cast<int16_t>(ToInt(CKepFloat(value) * ratio));
}

// Each measure falls with the part of the force that provides it: this one and the armour with the
// AFV ratio, bombardment with the gun ratio, and the soft, engineering and direct fire values with
// the personnel ratio.
int16_t ScenBaseForce::GetStrengthA() const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetFigures().combatPower, m_afvRatio) : 0;
}

CKepFloat ScenBaseForce::GetArmourPerAfv() const {
    const EstabForce* force = GetEstabForce();
    return force ? force->GetArmourPerAfv() * m_afvRatio : CKepFloat();
}

int16_t ScenBaseForce::GetSoftValueA() const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetFigures().combatValue2, m_personnelRatio) : 0;
}

CKepFloat ScenBaseForce::GetSoftValueB() const {
    const EstabForce* force = GetEstabForce();
    return force ? CKepFloat(force->GetFigures().combatValue3) * m_personnelRatio : CKepFloat();
}

int16_t ScenBaseForce::GetStrengthC() const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetFigures().engagementValue, m_personnelRatio) : 0;
}

int16_t ScenBaseForce::GetWeaponValueA(int32_t targetKind, int32_t range) const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetRangeBandValue(targetKind, range), m_personnelRatio) : 0;
}

int16_t ScenBaseForce::GetWeaponValueB(int32_t targetKind, int32_t range) const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetRangeBandValue2(targetKind, range), m_personnelRatio) : 0;
}

void ScenBaseForce::ScaleBandValues(const BandValues& full, BandValues& values) const {
    std::transform(full.begin(), full.end(), values.begin(),
                   [this](int16_t value) { return Scaled(value, m_personnelRatio); });
}

void ScenBaseForce::GetWeaponValuesA(int32_t targetKind, BandValues& values) const {
    // Zeroed first, so that without a template the caller gets zeros and not what the array held
    // before.
    values.fill(0);
    if (const EstabForce* force = GetEstabForce())
        ScaleBandValues(force->GetFireValues(targetKind).soft, values);
}

void ScenBaseForce::GetWeaponValuesB(int32_t targetKind, BandValues& values) const {
    values.fill(0);
    if (const EstabForce* force = GetEstabForce())
        ScaleBandValues(force->GetFireValues(targetKind).hard, values);
}

int16_t ScenBaseForce::GetValueByIndex(int32_t index) const {
    const EstabForce* force = GetEstabForce();
    return force ? Scaled(force->GetFireValues(index).bombardValue, m_gunRatio) : 0;
}

// Adds men, guns, AFVs and other vehicles one for one; small arms are left out.
int32_t ScenBaseForce::GetTotalCount() const {
    return m_personnel + GetGunCount() + GetOtherVehicleCount() + GetAfvCount();
}

CKepFloat ScenBaseForce::GetEffectiveness() const {
    // Fatigue counts against the force, so it enters as 1 minus the fraction. A new force has
    // cohesion, freshness and morale of 1 and experience and training of 0.5, which gives 4 / 5 =
    // 0.8. The stored fields are read directly, so a derived class that overrides GetCohesion() or
    // GetMorale() does not alter this result.
    const CKepFloat freshness = CKepFloat(1) - GetFatigueFraction();
    return (m_cohesion + freshness + m_morale + m_experience + m_training) / CKepFloat(5);
}

CKepFloat ScenBaseForce::GetEstabValue() const {
    const EstabForce* force = GetEstabForce();
    if (!force)
        return {};
    const auto& full = force->GetFigures().fullTallies;
    // Every item weighs the same whatever its kind: 10 of 10 vehicles and 45 of 90 small arms make
    // 55 / 100 = 0.55.
    const int32_t held = GetAfvCount() + GetOtherVehicleCount() + GetGunCount() + GetSmallArmsCount();
    return FixedRatioSaturated(held, full[0] + full[1] + full[2] + full[3]);
}

CKepFloat ScenBaseForce::GetEstabRating() const {
    const EstabForce* force = GetEstabForce();
    if (!force)
        return {};
    // Fuel and basics are cut to whole numbers before the sum, on the held side and the full side
    // alike, so that both are added up in the same way.
    const int32_t held = ToInt(GetFuel()) + GetAmmoTotal() + ToInt(GetBasics());
    const int32_t full =
        ToInt(force->GetRatingB()) + ToInt(force->GetRatingA()) + force->GetFigures().fullStock;
    return FixedRatioSaturated(held, full);
}

int32_t ScenBaseForce::ComputeValues() const {
    const EstabForce* force = GetEstabForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!force || !scenario)
        return 0;
    const EstabForce::Figures& figures = force->GetFigures();
    // Takes direct fire at range 0 from the deployed row, so the symbol's class does not change
    // with the force's present deployment. Losses still lower it, because each input is already
    // scaled by its ratio.
    const CKepFloat value = ComputeFireValue(GetWeaponValueA(kDeployedRow, 0),
                                             GetWeaponValueB(kDeployedRow, 0), GetValueByIndex(kDeployedRow),
                                             Scaled(figures.combatPower, m_afvRatio), figures.combatClass);
    return scenario->GetFireValueLevel(ToInt(value));
}

int32_t ScenBaseForce::GetRelativeSide(const ScenBaseForce& other) const {
    const CKepFloat dx(other.m_location.GetX() - m_location.GetX());
    const CKepFloat dy(other.m_location.GetY() - m_location.GetY());
    // Turns the offset into the force's own frame, where +y is straight ahead. With a facing whose
    // sine is 1 and cosine 0, an offset of (100, 0) becomes (0, 100). The table then joins the
    // eight sectors in pairs into four sides.
    const CKepFloat sine = FixedSin(m_facing);
    const CKepFloat cosine = FixedCos(m_facing);
    const CKepFloat x = dx * cosine - dy * sine;
    const CKepFloat y = dx * sine + dy * cosine;
    // Sectors 0 and 1 ahead, 2 and 3 one flank, 4 and 5 behind, 6 and 7 the other flank.
    static constexpr int32_t kSideOfOctant[] = {0, 0, 2, 2, 3, 3, 1, 1};
    return kSideOfOctant[FixedOctant(x, y)];
}

int32_t ScenBaseForce::OctantOfAngle(CKepFloat angle) {
    const KSPolarCoord<CKepFloat> unit(angle, CKepFloat(1));
    return FixedOctant(unit.ToPointX(), unit.ToPointY());
}

int32_t ScenBaseForce::HeadingOctant(const KSPoint<int32_t>& start, const KSPoint<int32_t>& destination,
                                     const ScenEvent* currentEvent, CKepFloat facing) {
    // The cast gives null both for no event and for an event that is not fire, so one test covers
    // both cases.
    const auto* fire = dynamic_cast<const ScenFireEvent*>(currentEvent);
    CKepFloat heading = facing;
    if (start != destination)
        heading = start.BearingTo(destination);
    else if (fire && fire->GetAimPoint() != start)
        heading = start.BearingTo(fire->GetAimPoint());
    // Adding 7 modulo 8 steps one sector back without going negative: 3 becomes 2 and 0 becomes 7.
    // FacingOctant() does not take this step, so for the same angle the two results differ by one.
    return (OctantOfAngle(heading - kHalfSector) + 7) % 8;
}

int32_t ScenBaseForce::FacingOctant(CKepFloat facing) {
    return OctantOfAngle(facing - kHalfSector);
}

KSColor ScenBaseForce::CommandColour(const ScenCommand* command, bool primary) {
    if (!command)
        return KSColor(primary ? KSColor::kWhite : KSColor::kBlack);
    return primary ? command->GetFirstColour() : command->GetSecondColour();
}

int32_t ScenBaseForce::GetDirectionOctantTo(const ScenBaseForce& other) const {
    return GetDirectionOctantTo(other.m_location);
}

int32_t ScenBaseForce::GetDirectionOctantTo(const KSPoint<int32_t>& point) const {
    // A point has no bearing to itself. The 0 returned here cannot be told from a real sector 0,
    // so callers that care must compare the points themselves.
    if (m_location == point)
        return 0;
    return OctantOfAngle(m_location.BearingTo(point));
}

int32_t ScenBaseForce::GetFootprintExtent() const {
    // Outside a road column this is the mean of half the frontage and half the depth: 300 by 300
    // gives 150. In a road column the frontage plays no part, so a depth of 900 gives 300.
    return m_formation == kFormationRoadColumn ? m_depth / 3 : (m_frontage + m_depth) / 4;
}

KSRect<int32_t> ScenBaseForce::GetFootprintBounds() const {
    const int32_t x = m_location.GetX();
    const int32_t y = m_location.GetY();
    // The rectangle stays parallel to the map axes, so the facing is snapped to the nearer one; on
    // an exact tie the depth lies along x.
    const bool facingAlongY = FixedAbs(FixedCos(m_facing)) > FixedAbs(FixedSin(m_facing));
    // Half the size in x, with the next line giving half the size in y. A frontage of 400 and
    // depth of 200 facing along y reach 200 either side in x and 100 in y. An odd metre is dropped
    // by the halving.
    const int32_t across = (facingAlongY ? m_frontage : m_depth) / 2;
    const int32_t along = (facingAlongY ? m_depth : m_frontage) / 2;
    return {x - across, y - along, x + across, y + along};
}

void ScenBaseForce::UpdateFootprint(int32_t formation, bool inTheOpen) {
    // Formations in this range are sized as a Vee. The test relies on the order of the
    // enumeration, so a value inserted between these two would be treated the same way. Only the
    // local copy changes; the force's stored formation is left alone.
    if (formation >= kFormationInSitu && formation <= kFormationNone)
        formation = kFormationVee;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formation) : nullptr;
    if (!effects)
        return;
    // The scenario needs no further test, since the effects can only be non-null when it is.
    const MapTerrainTable* terrain = scenario->GetTerrainTable();
    // A road column skips the cover test and keeps the flag as passed in.
    if (inTheOpen && formation != kFormationRoadColumn && terrain &&
        terrain->IsCoverArea(m_location, GetGridCellSize()))
        inTheOpen = false;
    // Each call moves a side by one step at most, so a large change of formation takes several
    // updates: 300 to 900 needs five.
    const int32_t frontage =
        StepTowards(m_frontage, ToInt(effects->GetTotalFrontage(m_personnel, inTheOpen)));
    const int32_t depth = StepTowards(m_depth, ToInt(effects->GetTotalDepth(m_personnel, inTheOpen)));
    // Once both sides have reached their targets, further updates end here without marking the
    // force as changed.
    if (frontage == m_frontage && depth == m_depth)
        return;
    m_frontage = frontage;
    m_depth = depth;
    Changed();
}

EstabForce* ScenBaseForce::GetEstabForce() const {
    return m_estabForce.Get();
}
