/*
 * Keeps one side's picture of an enemy force in step with what that side has seen of it. A
 * sighting enters through UpdateFromObservation, which moves the believed position, judges the
 * task, and raises the quality if the sighting is clearly better. It then writes the real force's
 * strengths, scaled by a random error, into the base-class fields. Refresh works the other way: it
 * lets the quality decay, ages the belief and ends it through Forget. The getters answer from the
 * real force when the belief is good enough, and otherwise from the chosen template times the
 * believed ratios. Position, quality, last sighting and time-out are shared by both paths, so the
 * order of steps within each matters.
 */
#include "scenario/forces/ScenIntelEnemyForce.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/KSAnimationObjects.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstring>

KEP_IMPLEMENT_PERSISTENT(ScenIntelEnemyForce, ScenIntelEnemyForce::kClassID, ScenBaseForce::kClassID)

namespace {
// About 0.01, as raw 4096 stands for 1. Refresh takes it off once per call, so a belief at
// kGoodQuality (3277) reaches kQualityFloor (410) after 70 decaying refreshes.
constexpr CKepFloat kDecayStep = CKepFloat::FromRaw(41);
// A sighting must beat the belief by more than this.
constexpr CKepFloat kSightingMargin = CKepFloat::FromRaw(205);
// A vague sighting still tells a force on the move.
constexpr CKepFloat kActivityQuality = CKepFloat::FromRaw(1024);
// Further than this from the real force, the believed force jumps rather than moves.
constexpr int32_t kJumpDistance = 1000;
// Both time-outs are in minutes. PeekAgeState calls a belief stale at the time-out and expired at
// twice that, so with 120 it is fresh below 120, stale from 120 and expired from 240.
const KSDuration kMovingTimeout(120);
const KSDuration kStandingTimeout(360);
// A force seen within this many minutes counts as seen now.
constexpr int32_t kCurrentMinutes = 5;
constexpr int32_t kMoveEventClassID = 130;

// What a side can tell of a task from a good sighting.
int32_t ApparentTaskType(int32_t taskType) {
    // Offensive and withdrawing tasks look like plain movement, and the firing and holding tasks
    // look like a defence. A task not listed, such as an assault, is reported as it is.
    switch (taskType) {
    case kTaskProbe:
    case kTaskAttack:
    case kTaskWithdraw:
        return kTaskMove;
    case kTaskSecure:
    case kTaskSecureBridge:
    case kTaskDestroy:
    case kTaskBombard:
    case kTaskOnCallSupport:
    case kTaskFire:
    case kTaskHold:
    case kTaskDelay:
    case kTaskDenyBridge:
        return kTaskDefend;
    default:
        return taskType;
    }
}

CKepFloat Unit(CKepFloat value) {
    return std::clamp(value, CKepFloat(), CKepFloat(1));
}
} // namespace

// The same sequence of calls serves storing and loading, so changing the order or width of a field
// changes the layout of the stored record.
void ScenIntelEnemyForce::Serialize(CKepArchive& archive) {
    ScenBaseForce::Serialize(archive);
    archive.SerializeStorable(m_realForce);
    archive.SerializeStorable(m_observingSide);
    archive.SerializeByte(m_identified);
    archive.SerializeAsByte(m_apparentTaskType);
    m_quality.Serialize(archive);
    m_estimateError.Serialize(archive);
    m_lastSeen.Serialize(archive);
    m_timeout.Serialize(archive);
    archive.SerializeStorable(m_previousLocation);
    if (archive.IsStoring())
        return;
    // Reached on loading, since storing has returned above. The task has just an upper bound here,
    // while the quality is held in 0 to 1 and the error between its two limits.
    m_apparentTaskType = std::min<int32_t>(m_apparentTaskType, kTaskBlank);
    m_quality = Unit(m_quality);
    m_estimateError = std::clamp(m_estimateError, kLeastError, kMostError);
}

char* ScenIntelEnemyForce::CopyName(char* buffer, size_t size) const {
    if (const ScenRealForce* force = m_identified ? GetRealForce() : nullptr)
        return force->CopyName(buffer, size);
    // A zero size leaves no room even for the terminator, so the buffer is then left untouched.
    if (size > 0)
        buffer[0] = '\0';
    return buffer;
}

std::string ScenIntelEnemyForce::GetName() const {
    const ScenRealForce* force = m_identified ? GetRealForce() : nullptr;
    return force ? force->GetName() : std::string();
}

std::string ScenIntelEnemyForce::GetFullName() const {
    if (const ScenRealForce* force = m_identified ? GetRealForce() : nullptr)
        return force->GetFullName();
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return {};
    return std::string(kUnitTypeNames[estab->GetIcon().unitType]) + " " +
           kEchelonNames[estab->GetFigures().echelon];
}

std::string ScenIntelEnemyForce::GetHistory() const {
    const ScenRealForce* force = m_identified ? GetRealForce() : nullptr;
    return force ? force->GetHistory() : std::string();
}

ScenCommander* ScenIntelEnemyForce::GetCommander() const {
    const ScenRealForce* force = m_identified ? GetRealForce() : nullptr;
    return force ? force->GetCommander() : nullptr;
}

EstabService* ScenIntelEnemyForce::GetService() const {
    // Depends on the quality and not on identification, so an unidentified force can still show
    // its service, as it can its nation and command.
    const ScenRealForce* force = m_quality >= kPoorQuality ? GetRealForce() : nullptr;
    return force ? force->GetService() : nullptr;
}

EstabNation* ScenIntelEnemyForce::GetNation() const {
    const ScenRealForce* force = m_quality >= kPoorQuality ? GetRealForce() : nullptr;
    return force ? force->GetNation() : nullptr;
}

ScenSide* ScenIntelEnemyForce::GetSide() const {
    const ScenRealForce* force = GetRealForce();
    return force ? force->GetSide() : nullptr;
}

ScenCommand* ScenIntelEnemyForce::GetCommand() const {
    const ScenRealForce* force = m_quality >= kGoodQuality ? GetRealForce() : nullptr;
    return force ? force->GetCommand() : nullptr;
}

CKepFloat ScenIntelEnemyForce::GetLevelValue() const {
    const ScenRealForce* force = m_quality >= kGoodQuality ? GetRealForce() : nullptr;
    return force ? force->GetLevelValue() : CKepFloat();
}

// Any strength above zero shows as at least 1: 3 vehicles at a ratio of 0.1 come to 0.3 and are
// given as 1, so a weak force does not look empty.
int32_t ScenIntelEnemyForce::Estimate(int32_t full, CKepFloat ratio) {
    if (full == 0 || ratio == CKepFloat())
        return 0;
    return std::max(ToInt(CKepFloat(full) * ratio), 1);
}

int32_t ScenIntelEnemyForce::EstimateEquipment(const EstabEquipment* item, int32_t full) const {
    // Stays zero for an item that is neither vehicle nor weapon, or for a null item, because both
    // casts then fail. Unlike Estimate, the result has no lower bound of 1, so a single line can
    // read 0 while the tally for its kind reads 1.
    CKepFloat ratio;
    if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(item))
        ratio = vehicle->IsCombatVehicleType() ? GetAfvRatio() : GetOtherVehicleRatio();
    else if (const auto* weapon = dynamic_cast<const EstabWeapon*>(item))
        ratio = weapon->IsIndirectFireType() ? GetGunRatio() : GetSmallArmsRatio();
    return ToInt(CKepFloat(full) * ratio);
}

int32_t ScenIntelEnemyForce::GetEquipmentQuantity(const EstabEquipment* item) const {
    const EstabForce* estab = GetEstabForce();
    return estab && item ? EstimateEquipment(item, estab->GetEquipment().GetQuantity(item)) : 0;
}

void ScenIntelEnemyForce::ListEquipment(std::vector<ScenUnitEquipment>& lines) const {
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    for (const EstabUnitEquipment& line : estab->GetEquipment()) {
        EstabEquipment* item = line.item.Get();
        // A line whose item is null is still listed, with a quantity of 0, so the list keeps one
        // entry for each template line.
        lines.emplace_back(item, item ? EstimateEquipment(item, line.quantity) : 0);
    }
}

namespace {
// The tally index follows the callers below: 0 for AFVs, 1 for other vehicles, 2 for guns and 3
// for small arms. Without a template the figure is 0, which Estimate passes on as 0.
int32_t FullTally(const EstabForce* estab, size_t tally) {
    return estab ? estab->GetFigures().fullTallies[tally] : 0;
}
} // namespace

int32_t ScenIntelEnemyForce::GetAfvCount() const {
    return Estimate(FullTally(GetEstabForce(), 0), GetAfvRatio());
}

int32_t ScenIntelEnemyForce::GetOtherVehicleCount() const {
    return Estimate(FullTally(GetEstabForce(), 1), GetOtherVehicleRatio());
}

int32_t ScenIntelEnemyForce::GetGunCount() const {
    return Estimate(FullTally(GetEstabForce(), 2), GetGunRatio());
}

int32_t ScenIntelEnemyForce::GetSmallArmsCount() const {
    return Estimate(FullTally(GetEstabForce(), 3), GetSmallArmsRatio());
}

int32_t ScenIntelEnemyForce::GetAmmoTotal() const {
    const EstabForce* estab = GetEstabForce();
    return Estimate(estab ? estab->GetFigures().fullStock : 0, GetAmmoLevel());
}

int32_t ScenIntelEnemyForce::GetAmmoQuantity(const EstabAmmo* item) const {
    const EstabForce* estab = GetEstabForce();
    return estab ? ToInt(CKepFloat(estab->GetAmmo().GetQuantity(item)) * GetAmmoLevel()) : 0;
}

void ScenIntelEnemyForce::ListAmmo(std::vector<ScenUnitAmmo>& lines) const {
    const EstabForce* estab = GetEstabForce();
    if (!estab)
        return;
    for (const EstabUnitAmmo& line : estab->GetAmmo())
        lines.emplace_back(line.item.Get(), ToInt(CKepFloat(line.quantity) * GetAmmoLevel()));
}

CKepFloat ScenIntelEnemyForce::GetBasics() const {
    const EstabForce* estab = GetEstabForce();
    return estab ? estab->GetFigures().basicsHolding * GetBasicsLevel() : CKepFloat();
}

CKepFloat ScenIntelEnemyForce::GetFuel() const {
    const EstabForce* estab = GetEstabForce();
    return estab ? estab->GetFigures().fuelHolding * GetFuelLevel() : CKepFloat();
}

int32_t ScenIntelEnemyForce::GetActivity() const {
    // Movement is tested first, so a force that changed place since the last refresh counts as
    // moving even while it fires. Refresh must therefore ask for the activity before it levels the
    // two locations.
    if (GetLocation() != m_previousLocation)
        return 0;
    const ScenRealForce* force = GetRealForce();
    const ScenEvent* event = force ? force->GetCurrentEvent() : nullptr;
    // The event is read from the real force as it is now, so it is used just while the last
    // sighting is at most kCurrentMinutes old. An older belief gives 2 whatever the force is
    // doing.
    if (!event || m_lastSeen + KSDuration(kCurrentMinutes) < ScenScenario::NowOrStart())
        return 2;
    const int32_t type = event->GetEventType();
    return type == 0 || type == ScenEvent::kTypeBombard || type == ScenEvent::kTypeFire ? 1 : 2;
}

int32_t ScenIntelEnemyForce::GetHeadingDirection() const {
    const ScenRealForce* force = GetRealForce();
    return HeadingOctant(m_previousLocation, GetLocation(), force ? force->GetCurrentEvent() : nullptr,
                         GetFacing());
}

int32_t ScenIntelEnemyForce::GetRecentEventTaskType() const {
    const ScenRealForce* force = GetRealForce();
    const ScenTask* task = force ? force->GetCurrentTask() : nullptr;
    const ScenEvent* event = task ? task->GetTaskEvent() : nullptr;
    // Without an event the value is -1, which falls to the default, where a change of place since
    // the last refresh decides between moving and defending.
    switch (event ? event->GetEventType() : -1) {
    case 0:
    case ScenEvent::kTypeFire:
        return kTaskFire;
    case ScenEvent::kTypeBombard:
        return kTaskBombard;
    case ScenEvent::kTypeMove:
        return kTaskMove;
    case 21:
    case 22:
        return kTaskWithdraw;
    default:
        return GetLocation() == m_previousLocation ? kTaskDefend : kTaskMove;
    }
}

ScenRealForce* ScenIntelEnemyForce::GetRealForce() const {
    return m_realForce.Get();
}

ScenSide* ScenIntelEnemyForce::GetObservingSide() const {
    return m_observingSide.Get();
}

void ScenIntelEnemyForce::SetRealForce(ScenRealForce* force) {
    m_realForce = force;
    Changed();
}

void ScenIntelEnemyForce::SetObservingSide(ScenSide* side) {
    m_observingSide = side;
    Changed();
}

void ScenIntelEnemyForce::SetIdentified(bool identified) {
    m_identified = identified;
    // Taking the identification away leaves the template as it is; callers that want a vaguer one
    // pick it themselves.
    if (const ScenRealForce* force = identified ? GetRealForce() : nullptr)
        SetEstabForce(force->GetEstabForce());
    Changed();
}

// Ends the belief but keeps the links to the real force and the observing side, so a later
// sighting can revive the same record. The zero time and time-out make PeekAgeState answer
// Expired, and the zero quality lets the next sighting in whatever its strength. Calling it twice
// in a row does no harm.
void ScenIntelEnemyForce::Forget() {
    m_identified = false;
    m_quality = CKepFloat();
    m_lastSeen = KSDateTime::FromMinutes(0);
    m_timeout = KSDuration(0);
    // A record already marked destroyed keeps that status.
    if (GetMapStatus() != kMapStatusInactive && GetMapStatus() != kMapStatusDestroyed)
        SetMapStatus(kMapStatusInactive);
    SetDisplayChanged(true);
    Changed();
}

// The enemy force's own side makes the choice, not the observing side, and it is handed this
// record to choose by. Without a real force or a side the current template stays.
void ScenIntelEnemyForce::PickTemplate() {
    const ScenRealForce* force = GetRealForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (side)
        SetEstabForce(side->PickIntelEstabForce(*this));
}

void ScenIntelEnemyForce::UpdateFromObservation(CKepFloat quality) {
    const ScenRealForce* force = GetRealForce();
    if (!force)
        return;
    if (quality <= CKepFloat()) {
        Forget();
        return;
    }
    const KSPoint<int32_t> destination = force->GetDestination();
    // A jump sets the previous location too, so the force does not count as moving. A shorter
    // change leaves the previous location behind until the next Refresh, and that difference is
    // what marks the force as moving. A distance of exactly kJumpDistance counts as a jump.
    if (!(GetLocation() - destination).IsShorterThan(kJumpDistance)) {
        m_previousLocation = destination;
        SetLocation(destination);
    } else if (GetLocation() != destination) {
        SetLocation(destination);
    }
    SetFacing(force->GetFacing());
    SetSpeed(force->GetSpeed());
    // Must follow the change of location, because it compares the new place with the previous one.
    ApplyActivity(*force, quality);
    const ScenEvent* event = force->GetCurrentEvent();
    // A current event of another class than the move event gives the longer time-out. A moving
    // force, or one with no event, goes stale sooner.
    m_timeout = event && event->GetClassID() != kMoveEventClassID ? kStandingTimeout : kMovingTimeout;
    // An equal or slightly better sighting leaves quality and error alone, so the shown figures do
    // not jitter. With a belief of 0.60, a sighting of 0.63 changes neither, while one of 0.66 is
    // taken. The position, strengths and time of the sighting are renewed in either case.
    if (m_quality == CKepFloat() || quality == CKepFloat(1) || quality > m_quality + kSightingMargin) {
        ApplyQuality(quality);
        ApplyEstimateError(quality);
    }
    // Uses the stored quality, so it has to come after ApplyQuality. A force that moved, or is
    // believed in below kPoorQuality, is shown undeployed.
    SetDeployment(m_previousLocation == GetLocation() && m_quality >= kPoorQuality ? force->GetDeployment()
                                                                                   : kDeploymentUndeployed);
    ApplyStrengths(*force);
    UpdateFootprint(kFormationVee, false);
    // Taking the record off the map here lets the next Refresh find a destroyed force with a
    // record that is not on the map, and forget it.
    if (force->GetMapStatus() == kMapStatusDestroyed && IsOnMap())
        SetMapStatus(kMapStatusInactive);
    // Set last, because ApplyQuality may ask for the age of the belief and has to measure it from
    // the sighting before this one.
    m_lastSeen = ScenScenario::NowOrStart();
    Changed();
}

// Judges by the quality of this sighting and not by the stored one, which is updated afterwards.
void ScenIntelEnemyForce::ApplyActivity(const ScenRealForce& force, CKepFloat quality) {
    const int32_t taskType = force.GetTaskType();
    const int32_t routStatus = force.GetRoutStatus();
    if (quality >= kPoorQuality) {
        m_apparentTaskType = ApparentTaskType(taskType);
        // From kPoorQuality up, a force recovering from a retreat looks merely halted, while a
        // rout recovery shows as it is. In the weaker branch below, both recoveries look normal.
        SetRoutStatus(routStatus == kRoutRetreatRecovery ? kRoutHalted : routStatus);
        SetFormation(force.GetFormation());
    } else {
        // When this does not hold, the task believed so far is kept, since so weak a sighting says
        // nothing new about it.
        if (quality >= kActivityQuality && (taskType == kTaskMove || taskType == kTaskAssault))
            m_apparentTaskType = kTaskMove;
        SetFormation(kFormationUnspecified);
        SetRoutStatus(routStatus == kRoutRetreating || routStatus == kRoutRouting ? routStatus : kRoutNormal);
    }
    if (m_apparentTaskType == kTaskHold || m_apparentTaskType == kTaskBlank)
        m_apparentTaskType = kTaskDefend;
    // A force that has just changed place cannot look like a defender.
    if (m_apparentTaskType == kTaskDefend && m_previousLocation != GetLocation())
        m_apparentTaskType = kTaskMove;
}

// Picks a new template just when the belief climbs into a higher band, at kQualityFloor,
// kPoorQuality or kGoodQuality. Going from 0.55 to 0.70 keeps the template, and going from 0.55 to
// 0.85 picks one. A belief that was already good keeps what it has.
void ScenIntelEnemyForce::ApplyQuality(CKepFloat quality) {
    const CKepFloat old = m_quality;
    m_quality = quality;
    if (old >= kGoodQuality)
        return;
    if (old >= kPoorQuality) {
        if (quality >= kGoodQuality)
            PickTemplate();
    } else if (old >= kQualityFloor) {
        if (quality >= kPoorQuality)
            PickTemplate();
    } else if (quality >= kQualityFloor) {
        PickTemplate();
    } else {
        // A weak sighting of a forgotten force: asking the age forgets it again.
        if (GetAgeState() == IntelAgeState::Expired) {
            PickTemplate();
            m_identified = false;
        }
        // Needed again because the age query sets the quality to zero when it forgets an expired
        // belief.
        m_quality = quality;
    }
}

// Moves the error by a random step that shrinks as the sighting improves. At a quality of 0.4 the
// spread is 0.6 / 3 = 0.2, so a draw between 0 and 1 shifts the error by -0.2 to +0.2. Steps add
// up over sightings, hence the clamp, and a perfect sighting clears the error.
void ScenIntelEnemyForce::ApplyEstimateError(CKepFloat quality) {
    if (quality >= CKepFloat(1)) {
        m_estimateError = CKepFloat();
        return;
    }
    const CKepFloat spread = (CKepFloat(1) - quality) / CKepFloat(3);
    const CKepFloat change = CKepFloat(2) * spread * KSRandom::Next() - spread;
    m_estimateError = std::clamp(m_estimateError + change, kLeastError, kMostError);
}

void ScenIntelEnemyForce::ApplyStrengths(const ScenRealForce& force) {
    // One factor serves all figures, so a force is overrated or underrated as a whole. With 100 in
    // the template, a strength of 0.8 and an error of 0.1, the count is 100 * 0.8 * 1.1 = 88.
    const CKepFloat factor = CKepFloat(1) + m_estimateError;
    const EstabForce* estab = GetEstabForce();
    const int32_t full = estab ? estab->GetFigures().personnel : 0;
    const int32_t personnel = ToInt(CKepFloat(full) * force.GetPersonnelStrength() * factor);
    // The test on the full figure also protects the clamp, whose lower bound must not exceed its
    // upper one. With a template of at least one man, the believed count is at least 1 and at most
    // full.
    SetCount(full >= 1 ? std::clamp(personnel, 1, full) : 0);
    const auto scaled = [factor](CKepFloat value) { return Unit(value * factor); };
    SetCohesion(scaled(force.ReadCohesion()));
    SetMorale(scaled(force.ReadMorale()));
    SetExperience(scaled(force.ReadExperience()));
    SetTraining(scaled(force.ReadTraining()));
    SetFitness(scaled(force.ReadFitness()));
    SetAggro(scaled(force.ReadAggro()));
    SetStubbornness(scaled(force.GetStubbornness()));
    SetAfvRatio(scaled(force.GetAfvRatio()));
    SetOtherVehicleRatio(scaled(force.GetOtherVehicleRatio()));
    SetGunRatio(scaled(force.GetGunRatio()));
    SetSmallArmsRatio(scaled(force.GetSmallArmsRatio()));
    SetAmmoRatio(scaled(force.GetAmmoLevel()));
    SetFuelLevel(scaled(force.GetFuelLevel()));
    SetBasicsLevel(scaled(force.GetBasicsLevel()));
    SetFatigue(scaled(force.GetFatigueFraction()));
}

void ScenIntelEnemyForce::Refresh() {
    const ScenRealForce* force = GetRealForce();
    if (!force)
        return;
    // Has to come before the map status is restored below, or the record of a destroyed force
    // would be put back on the map.
    if (force->GetMapStatus() == kMapStatusDestroyed && !IsOnMap()) {
        Forget();
        return;
    }
    SetDisplayChanged(true);
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    // Null whenever there is no display, so testing the icon is enough before using either.
    GameAnimForce* icon = display ? GetAnimationObject() : nullptr;
    if (icon) {
        display->SetDisplayState(*icon, GetActivity());
        display->SyncAdvanceGuard(*icon);
    }
    // Closes the movement of this round. It follows the display update, because GetActivity
    // recognises movement by the two locations being different.
    m_previousLocation = GetLocation();
    if (m_lastSeen < ScenScenario::NowOrStart() - kOneMinute) {
        // The floor means that decay alone does not end a belief; age does that. A sighting within
        // the last minute holds off the decay.
        const CKepFloat decayed = std::max(m_quality - kDecayStep, kQualityFloor);
        const bool lostGoodSight = m_quality > kPoorQuality && decayed <= kPoorQuality;
        const bool reachedFloor = m_quality > kQualityFloor && decayed == kQualityFloor;
        // Crossing down through kPoorQuality or arriving at the floor costs the identification and
        // picks a vaguer template, once per crossing. From 2065, one step gives 2024, which passes
        // 2048 and triggers it; the step after that does not.
        if (lostGoodSight || reachedFloor) {
            m_identified = false;
            PickTemplate();
        }
        m_quality = decayed;
    }
    // The age query already forgets an expired belief, and repeating it is harmless. The quality
    // test catches a belief at zero that skipped the decay above.
    if (GetAgeState() == IntelAgeState::Expired || m_quality <= CKepFloat()) {
        Forget();
    } else if (!IsOnMap()) {
        SetMapStatus(kMapStatusOnMap);
        if (icon) {
            display->UpdateFromForce(*icon);
            display->SyncAdvanceGuard(*icon);
        }
    }
    Changed();
}

int32_t ScenIntelEnemyForce::GetAgeMinutes() const {
    const KSDateTime now = ScenScenario::NowOrStart();
    return m_lastSeen < now ? (now - m_lastSeen).GetMinutes() : 0;
}

// Changes nothing, so it can be asked at any time. With a zero time-out, as Forget leaves it,
// neither comparison can hold and the answer is Expired.
IntelAgeState ScenIntelEnemyForce::PeekAgeState() const {
    const KSDuration age(GetAgeMinutes());
    if (age < m_timeout)
        return IntelAgeState::Fresh;
    if (age < m_timeout * CKepFloat(2))
        return IntelAgeState::Stale;
    return IntelAgeState::Expired;
}

IntelAgeState ScenIntelEnemyForce::GetAgeState() {
    const IntelAgeState state = PeekAgeState();
    // The state was worked out before this call, so the caller still learns that the belief had
    // expired, though the record is already cleared.
    if (state == IntelAgeState::Expired)
        Forget();
    return state;
}

std::string ScenIntelEnemyForce::GetAgeText() const {
    const int32_t age = (ScenScenario::NowOrStart() - m_lastSeen).GetMinutes();
    // A last sighting that lies ahead gives a negative age and also reads as current.
    if (age <= kCurrentMinutes)
        return "Current";
    // Whole hours, rounded down: 59 minutes is still recent, 119 minutes is one hour and 120
    // minutes is two.
    const int32_t hours = age / kOneHour.GetMinutes();
    if (hours == 0)
        return "Recent";
    if (hours == 1)
        return "1 Hour";
    return std::to_string(hours) + " Hours";
}

std::string ScenIntelEnemyForce::GetQualityText() const {
    // Identification outranks the quality, so an identified force reads as excellent even after
    // its quality has slipped.
    if (m_identified)
        return "Excellent";
    if (m_quality >= kGoodQuality)
        return "Good";
    return m_quality >= kPoorQuality ? "Poor" : "Vague";
}

// Copies the values without the error factor and without the disguises of ApplyActivity, so the
// true task and rout status show. Both locations are set to the same point, so the force does not
// count as moving.
void ScenIntelEnemyForce::CopyFromRealForce() {
    const ScenRealForce* force = GetRealForce();
    if (!force)
        return;
    const KSPoint<int32_t> destination = force->GetDestination();
    m_quality = CKepFloat(1);
    m_timeout = kStandingTimeout;
    m_estimateError = CKepFloat();
    m_lastSeen = ScenScenario::NowOrStart();
    m_previousLocation = destination;
    m_apparentTaskType = force->GetTaskType();
    SetEstabForce(force->GetEstabForce());
    SetMapStatus(kMapStatusOnMap);
    SetLocation(destination);
    SetFacing(force->GetFacing());
    SetSpeed(force->GetSpeed());
    SetRoutStatus(force->GetRoutStatus());
    SetFormation(force->GetFormation());
    // Set directly, as the real force's template has already been taken over above.
    m_identified = true;
    SetDeployment(force->GetDeployment());
    SetCount(force->GetCount());
    SetCohesion(force->ReadCohesion());
    SetMorale(force->ReadMorale());
    SetExperience(force->ReadExperience());
    SetTraining(force->ReadTraining());
    SetFitness(force->ReadFitness());
    SetAggro(force->ReadAggro());
    SetStubbornness(force->GetStubbornness());
    SetAfvRatio(force->GetAfvRatio());
    SetOtherVehicleRatio(force->GetOtherVehicleRatio());
    SetGunRatio(force->GetGunRatio());
    SetSmallArmsRatio(force->GetSmallArmsRatio());
    SetAmmoRatio(force->GetAmmoLevel());
    SetFuelLevel(force->GetFuelLevel());
    SetBasicsLevel(force->GetBasicsLevel());
    SetFatigue(force->GetFatigueFraction());
    // Uses the real formation, where a sighting lays out the footprint as a vee whatever the
    // formation is.
    UpdateFootprint(force->GetFormation(), false);
    Changed();
}
