/*
 * Holds a force template's figures, links and quantity lines, stores them, and derives answers
 * from them such as the value at a range, the longest range covered and capped speeds. Setters
 * write a member and then call Changed; those for quantity lines do so only when the line list
 * answers true. Rows, task types and nets arrive as plain integers and become array indices, and
 * the rule for a number out of range differs between them. Delete takes the template out of its
 * service and out of other templates before the object itself goes.
 */
#include "data/estab/EstabForce.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabAmmoUsers.h"
#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabLoops.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepArchive.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(EstabForce, EstabForce::kClassID, Estab::kClassID)

namespace {
// Ceilings in the km/h of Figures::speeds; GetMoveRate applies them to motorised forces only.
constexpr CKepFloat kMaxMotorisedSpeed = CKepFloat(32);
constexpr CKepFloat kNormalMotorisedSpeed = CKepFloat(24);

// Asked once per task type by the constructor; a type not listed here starts out not allowed.
bool IsAllowedToNewTemplates(int32_t taskType) {
    switch (taskType) {
    case kTaskMove:
    case kTaskFire:
    case kTaskHold:
    case kTaskDefend:
    case kTaskRest:
    case kTaskReorg:
        return true;
    default:
        return false;
    }
}

// A range beyond kMaxBandedRange answers 0 without a band lookup; a range of exactly
// kMaxBandedRange is still looked up.
int16_t ValueInRange(const EstabForce::BandValues& values, int32_t range) {
    return range > kMaxBandedRange ? 0 : values[static_cast<size_t>(RangeBand(range))];
}

// Only the unbroken run of non-zero bands from band 0 counts. With values starting 5, 3, 0, 2 the
// search stops at index 2, so the nominal range of band 1 is the answer and the 2 beyond the gap
// has no effect.
int32_t MaxRange(const EstabForce::BandValues& values) {
    const auto firstEmpty = std::find(values.begin(), values.end(), 0);
    if (firstEmpty == values.end())
        return kMaxBandedRange;
    const auto band = static_cast<int32_t>(firstEmpty - values.begin());
    // The clamp keeps the band from becoming -1 when band 0 is empty. Such a row gives the same
    // answer as one whose only value is in band 0.
    return GetRangeBandNominalRange(std::max(band - 1, 0));
}

template <class Values>
void SerializeEach(CKepArchive& archive, Values& values) {
    for (auto& value : values)
        archive.SerializeStorable(value);
}
} // namespace

EstabForce::EstabForce() {
    for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType) {
        EstabCapability& capability = m_capabilities[static_cast<size_t>(taskType)];
        capability.allowed = IsAllowedToNewTemplates(taskType) ? 1 : 0;
        // Both doctrine types start as the task type's own number, so entry 5 holds 5 in each.
        capability.planDoctrineType = taskType;
        capability.taskDoctrineType = taskType;
    }
}

// The order of the calls is the stored layout, so moving, adding or dropping one shifts what the
// later fields read. Figures is not stored as one block: the service, sub-forces, fire rows,
// capabilities and other members sit between its fields.
void EstabForce::Serialize(CKepArchive& archive) {
    Estab::Serialize(archive);
    archive.SerializeStorable(m_icon);
    archive.SerializeAsByte(m_figures.branch);
    archive.SerializeAsByte(m_figures.echelon);
    archive.SerializeAsByte(m_figures.combatClass);
    archive.SerializeAsByte(m_figures.targetClass);
    archive.SerializeStorable(m_service);
    archive.SerializeStorable(m_subForces);
    archive.SerializeLong(m_figures.storedFigure);
    archive.SerializeLong(m_figures.fullStock);
    for (int32_t& tally : m_figures.fullTallies)
        archive.SerializeLong(tally);
    for (EstabFireValueRow& row : m_fireValues)
        row.Serialize(archive);
    archive.SerializeLong(m_figures.storedValue);
    archive.SerializeShort(m_figures.combatPower);
    archive.SerializeShort(m_figures.combatValue2);
    archive.SerializeShort(m_figures.combatValue3);
    archive.SerializeShort(m_figures.engagementValue);
    archive.SerializeAsByte(m_figures.movementClass);
    for (CKepFloat& speed : m_figures.speeds)
        speed.Serialize(archive);
    SerializeEach(archive, m_figures.deploymentTimes);
    SerializeEach(archive, m_capabilities);
    archive.SerializeLong(m_figures.personnel);
    m_figures.basicsHolding.Serialize(archive);
    m_figures.storedFactor.Serialize(archive);
    m_figures.fuelHolding.Serialize(archive);
    archive.SerializeStorable(m_ammo);
    archive.SerializeStorable(m_equipment);
    archive.SerializeLong(m_figures.staffCapacity);
    archive.SerializeLong(m_figures.staffCost);
    archive.SerializeLong(m_figures.unreadFigure);
    SerializeEach(archive, m_radios);
    archive.SerializeLong(m_figures.offeredFigure);
}

void EstabForce::Delete() {
    if (EstabService* service = GetService())
        service->RemoveForce(this);
    // A template keeps no list of the templates that use it as a sub-force, so all stored ones are
    // swept. This runs before Estab::Delete because it needs this object and its database.
    ForEachStored<EstabForce>(GetDatabase(), kClassID,
                              [this](EstabForce& force) { force.SetSubForceQuantity(this, 0); });
    Estab::Delete();
}

void EstabForce::SetIcon(const EstabForceIcon& icon) {
    m_icon = icon;
    Changed();
}

void EstabForce::SetFigures(const Figures& figures) {
    m_figures = figures;
    Changed();
}

EstabService* EstabForce::GetService() const {
    return m_service.Get();
}

void EstabForce::SetService(EstabService* service) {
    m_service = service;
    Changed();
}

void EstabForce::SetSubForceQuantity(EstabForce* force, int32_t quantity) {
    if (m_subForces.SetQuantity(force, quantity))
        Changed();
}

int32_t EstabForce::GetEquipmentQuantity(const EstabEquipment* equipment) const {
    return m_equipment.GetQuantity(equipment);
}

void EstabForce::SetEquipmentQuantity(EstabEquipment* equipment, int32_t quantity) {
    if (m_equipment.SetQuantity(equipment, quantity))
        Changed();
}

int32_t EstabForce::GetAmmoQuantity(const EstabAmmo* ammo) const {
    return m_ammo.GetQuantity(ammo);
}

void EstabForce::SetAmmoQuantity(EstabAmmo* ammo, int32_t quantity) {
    if (m_ammo.SetQuantity(ammo, quantity))
        Changed();
}

void EstabForce::SetFireValues(int32_t row, const EstabFireValueRow& values) {
    // RowIndex folds every row but 0 onto row 1, so a call with row 5 overwrites row 1.
    m_fireValues[RowIndex(row)] = values;
    Changed();
}

int16_t EstabForce::GetRangeBandValue(int32_t row, int32_t range) const {
    return ValueInRange(GetFireValues(row).soft, range);
}

int16_t EstabForce::GetRangeBandValue2(int32_t row, int32_t range) const {
    return ValueInRange(GetFireValues(row).hard, range);
}

int32_t EstabForce::GetMaxRangeA(int32_t row) const {
    return MaxRange(GetFireValues(row).soft);
}

int32_t EstabForce::GetMaxRangeB(int32_t row) const {
    return MaxRange(GetFireValues(row).hard);
}

void EstabForce::CopySoftValues(int32_t row, BandValues& destination) const {
    destination = GetFireValues(row).soft;
}

void EstabForce::CopyHardValues(int32_t row, BandValues& destination) const {
    destination = GetFireValues(row).hard;
}

const EstabCapability* EstabForce::GetCapability(int32_t taskType) const {
    // The test has to come before the cast, which would turn a negative type into a huge index.
    return kTaskTypeNames.Contains(taskType) ? &m_capabilities[static_cast<size_t>(taskType)] : nullptr;
}

void EstabForce::SetCapability(int32_t taskType, const EstabCapability& capability) {
    // An unknown task type is ignored, and no change is counted.
    if (!kTaskTypeNames.Contains(taskType))
        return;
    m_capabilities[static_cast<size_t>(taskType)] = capability;
    Changed();
}

EstabRadio* EstabForce::GetRadio(int32_t net) const {
    return net >= 0 && net < kRadioCount ? GetRadioLink(net).Get() : nullptr;
}

// Does no range check, unlike GetRadio; its callers, the four numbered setters and ClearRadio,
// pass only 0 to 3.
void EstabForce::SetRadio(int32_t net, EstabRadio* radio) {
    m_radios[static_cast<size_t>(net)] = radio;
    Changed();
}

// Each matching slot is emptied through SetRadio and so counts its own change. A null radio clears
// nothing and counts nothing.
void EstabForce::ClearRadio(const EstabRadio* radio) {
    for (int32_t net = 0; net < kRadioCount; ++net)
        if (radio && m_radios[static_cast<size_t>(net)] == radio)
            SetRadio(net, nullptr);
}

bool EstabForce::IsMotorised() const {
    switch (m_figures.movementClass) {
    case kMovementHalfTracked:
    case kMovementTracked:
    case kMovementWheeled:
        return true;
    default:
        return false;
    }
}

// A wheeled force with a stored 60 at index 0 answers 32 for rate 0, while a stored 20 stays 20.
// Forces that are not motorised get their stored speed without a ceiling.
CKepFloat EstabForce::GetMoveRate(int32_t moveRate) const {
    const bool atMax = moveRate == 0;
    const CKepFloat speed = m_figures.speeds[atMax ? 0 : 1];
    if (!IsMotorised())
        return speed;
    return std::min(speed, atMax ? kMaxMotorisedSpeed : kNormalMotorisedSpeed);
}

int32_t EstabForce::CountAmmoUsers(const EstabAmmo* ammo) const {
    return CountAmmoUsersIn(m_equipment, ammo);
}

// A combat power of 90 with 4 armoured vehicles gives 22.5. The zero test avoids a division by
// zero for templates without any.
CKepFloat EstabForce::GetArmourPerAfv() const {
    const int32_t afvs = m_figures.fullTallies[0];
    return afvs == 0 ? CKepFloat() : CKepFloat(m_figures.combatPower) / CKepFloat(afvs);
}
