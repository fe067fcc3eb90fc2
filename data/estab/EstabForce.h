#pragma once

#include "data/estab/Estab.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabForceIcon.h"
#include "data/estab/EstabQuantityLine.h"
#include "data/estab/RangeBand.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/forces/TaskType.h"

#include <array>
#include <cstdint>

class EstabAmmo;
class EstabEquipment;
class EstabRadio;
class EstabService;

// The template of one kind of force (a rifle section, a battery of field guns, a divisional
// headquarters): everything about the kind that does not change during a battle. Every force on
// the map names its template.
class EstabForce : public Estab {
    KEP_DECLARE_PERSISTENT(EstabForce)

public:
    static constexpr int32_t kClassID = 48;
    static constexpr int32_t kFireRowCount = 2;
    // The internal, external, air and naval nets, in that order.
    static constexpr int32_t kRadioCount = 4;

    using BandValues = std::array<int16_t, kRangeBandCount>;

    struct Figures {
        int32_t branch = kBranchInfantry;
        int32_t echelon = kEchelonBattalion;
        int32_t combatClass = kCombatLine;
        int32_t targetClass = kTargetSoft;
        // Stored and carried.
        int32_t storedFigure = 0;
        // The full-establishment amount of the force's stock figure (its ammunition in whole
        // numbers); its level is the current amount in percent of this.
        int32_t fullStock = 0;
        // The four strength tallies at full establishment: armoured fighting vehicles, other
        // vehicles, guns and small arms.
        std::array<int32_t, 4> fullTallies{};
        // Stored and carried.
        int32_t storedValue = 0;
        // Combat power at full strength, which also serves as the force's armour value.
        int16_t combatPower = 0;
        // Summed into the values of a force group.
        int16_t combatValue2 = 0;
        int16_t combatValue3 = 0;
        int16_t engagementValue = 0;
        int32_t movementClass = kMovementFoot;
        // At move rates "Max" and "Normal", in km/h.
        std::array<CKepFloat, 2> speeds{};
        // Index 0 is the time the force needs to deploy; the others are stored and carried.
        std::array<KSDuration, 4> deploymentTimes{};
        // Head count at full establishment.
        int32_t personnel = 120;
        CKepFloat basicsHolding{};
        // Read by the force's periodic recomputation.
        CKepFloat storedFactor = CKepFloat(1);
        CKepFloat fuelHolding{};
        int32_t staffCapacity = 100;
        // Stored and carried.
        int32_t staffCost = 100;
        // Not read by the game.
        int32_t unreadFigure = 0;
        // Offered to forces by one of their accessors.
        int32_t offeredFigure = 0;

        bool operator==(const Figures&) const = default;
    };

    // Allows Move, Fire, Hold, Defend, Rest and Reorg; each task type's doctrines are its own.
    EstabForce();

    void Serialize(CKepArchive& archive) override;
    // Leaves its service's force list, and every force template drops its sub-force line for it.
    void Delete() override;

    const EstabForceIcon& GetIcon() const { return m_icon; }
    void SetIcon(const EstabForceIcon& icon);
    const Figures& GetFigures() const { return m_figures; }
    void SetFigures(const Figures& figures);

    // Null when the link is not set or names nothing the database holds.
    EstabService* GetService() const;
    const CKepIDPtr<EstabService>& GetServiceLink() const { return m_service; }
    void SetService(EstabService* service);

    const EstabQuantityLines<EstabForce>& GetSubForces() const { return m_subForces; }
    void SetSubForceQuantity(EstabForce* force, int32_t quantity);
    const EstabQuantityLines<EstabEquipment>& GetEquipment() const { return m_equipment; }
    int32_t GetEquipmentQuantity(const EstabEquipment* equipment) const;
    void SetEquipmentQuantity(EstabEquipment* equipment, int32_t quantity);
    const EstabQuantityLines<EstabAmmo>& GetAmmo() const { return m_ammo; }
    int32_t GetAmmoQuantity(const EstabAmmo* ammo) const;
    void SetAmmoQuantity(EstabAmmo* ammo, int32_t quantity);

    // Row 0 applies to a force that is not deployed, row 1 to one deployed or better; any row
    // other than 0 reads row 1.
    const EstabFireValueRow& GetFireValues(int32_t row) const { return m_fireValues[RowIndex(row)]; }
    void SetFireValues(int32_t row, const EstabFireValueRow& values);
    // The soft-target value of the row at the range's band; 0 beyond 3000 m.
    int16_t GetRangeBandValue(int32_t row, int32_t range) const;
    // The hard-target value likewise.
    int16_t GetRangeBandValue2(int32_t row, int32_t range) const;
    // The nominal range of the last band before the first band without a soft-target value: 0
    // when band 0 has none, 3000 when every band has one.
    int32_t GetMaxRangeA(int32_t row) const;
    // The same over the hard-target values.
    int32_t GetMaxRangeB(int32_t row) const;
    void CopySoftValues(int32_t row, BandValues& destination) const;
    void CopyHardValues(int32_t row, BandValues& destination) const;

    // The record of a task type; null for a type outside 0-26.
    const EstabCapability* GetCapability(int32_t taskType) const;
    void SetCapability(int32_t taskType, const EstabCapability& capability);

    // The radio of a net 0-3; null when the slot is empty or the net is outside 0-3.
    EstabRadio* GetRadio(int32_t net) const;
    // The reference of a net 0-3.
    const CKepIDPtr<EstabRadio>& GetRadioLink(int32_t net) const {
        return m_radios[static_cast<size_t>(net)];
    }
    void SetRadio1(EstabRadio* radio) { SetRadio(0, radio); }
    void SetRadio2(EstabRadio* radio) { SetRadio(1, radio); }
    void SetRadio3(EstabRadio* radio) { SetRadio(2, radio); }
    void SetRadio4(EstabRadio* radio) { SetRadio(3, radio); }
    // Empties every radio slot that names the radio.
    void ClearRadio(const EstabRadio* radio);

    // Half-tracked, tracked and wheeled forces.
    bool IsMotorised() const;
    // The speed at move rate 0 ("Max") or any other rate ("Normal"); a motorised force is held to
    // 32.0 at "Max" and 24.0 otherwise.
    CKepFloat GetMoveRate(int32_t moveRate) const;
    // The basics and the fuel holding at full establishment.
    CKepFloat GetRatingA() const { return m_figures.basicsHolding; }
    CKepFloat GetRatingB() const { return m_figures.fuelHolding; }
    // How many of the template's weapons fire the ammunition: the quantity of every equipment
    // line whose weapon fires it against armour, personnel or in bombardment, plus that quantity
    // again for every such weapon among the line's sub-equipment.
    int32_t CountAmmoUsers(const EstabAmmo* ammo) const;
    // The armour value per armoured fighting vehicle at full establishment; 0 without any.
    CKepFloat GetArmourPerAfv() const;

private:
    static size_t RowIndex(int32_t row) { return row == 0 ? 0 : 1; }
    void SetRadio(int32_t net, EstabRadio* radio);

    EstabForceIcon m_icon;
    Figures m_figures;
    CKepIDPtr<EstabService> m_service;
    EstabQuantityLines<EstabForce> m_subForces;
    std::array<EstabFireValueRow, kFireRowCount> m_fireValues{};
    std::array<EstabCapability, kTaskTypeCount> m_capabilities;
    EstabQuantityLines<EstabAmmo> m_ammo;
    EstabQuantityLines<EstabEquipment> m_equipment;
    std::array<CKepIDPtr<EstabRadio>, kRadioCount> m_radios;
};
