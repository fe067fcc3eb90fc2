#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/DirectFireRecord.h"
#include "scenario/forces/ScenCombatLists.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ScenRealForce;

// One minute of direct fire of a force at an enemy force, or at a map point: how much of the firer
// can fire, which weapons and men take part, where the two footprints lie, the fire weapon line by
// weapon line against the target's vehicles and then its men, and what it does to the target. The
// fire event runs it; its working records live for the minute only.
class FireResolution {
public:
    // What the minute of fire is: the firer under a task of the type at the rate of fire, the target
    // (null for fire at the point), the point and the event's factor of every hit probability.
    struct Orders {
        int32_t taskType = 0;
        int32_t rateOfFire = 1;
        KSPoint<int32_t> aimPoint;
        CKepFloat fireFactor = CKepFloat(1);
    };

    // How the firer turns to fire better: a new formation or a new facing, after a delay.
    struct Reaction {
        bool changeFormation = false;
        int32_t formation = 0;
        CKepFloat facing;
        KSDuration delay;
    };

    FireResolution(ScenRealForce& firer, ScenRealForce* target, const Orders& orders);

    // The minute up to the firer's look at its target: the height and rout factors, the firer's
    // engaged stamp and the share of it that can fire towards the target. Answers the side 0-3
    // the target lies at when the firer's formation lets too little of it fire that way and it is
    // free to react (a reaction is chosen before any shot is drawn).
    std::optional<int32_t> TakeAim();
    // The rest of the minute after TakeAim: the weapons and men that fire, the fire at vehicles and
    // men, and what it does to the target. False when nothing could fire: the firer stands idle.
    bool Fire();

    // Whether the firer, whose formation lets too little of it fire towards the side, changes
    // formation (on a Move task, not routing) or facing, and how soon; at most one draw. None while
    // a change is pending.
    std::optional<Reaction> ChooseReaction(int32_t side) const;

    // The distance within which firer and target are in contact: the sum of their footprint
    // extents, 99999 without a target.
    int32_t GetReach() const;
    // The face of a vehicle hit from the side (0 ahead to 3 behind) at the range: 0 front, 1 side,
    // 2 rear, by one draw.
    static int32_t ChooseHitAspect(int32_t side, int32_t range);
    // The share of a force's weight its size lets it bring to bear: all below 200 men, half from
    // 2000 on.
    static CKepFloat GetSizeFactor(int32_t men);
    // How much of a burst finds men standing so many square metres apart: all up to 30.
    static CKepFloat GetDensityFactor(int32_t areaPerMan);

    // The working records, for a look after the minute.
    const DirectFireRecord& GetRecord() const { return m_record; }
    int32_t GetVehicleFireKind() const { return m_vehicleFireKind; }
    int32_t GetPersonnelFireKind() const { return m_personnelFireKind; }
    int32_t GetFiringMen() const { return m_men; }

private:
    // Near, middle and far distance between the footprints.
    struct Span {
        int32_t nearest = 0;
        int32_t middle = 0;
        int32_t farthest = 0;
    };

    CKepFloat GetHeightFactor() const;
    void MeasureSpan(int32_t firerSide, int32_t targetSide);
    void FireAtVehicles();
    void FireAtPersonnel();
    void FireLineAtPersonnel(FiringWeaponLine& line, CKepFloat contact, int32_t& casualties);
    void MarkIncomingFire();
    void Suppress();
    void MarkEngaged();
    void HandleDestruction();
    // The rate of fire of every line: Rapid in contact.
    int32_t GetRate() const;
    CKepFloat GetVisibility(int32_t range) const;
    void ShowFiring(int32_t level, int32_t kind) const;
    void SetPersonnelFireKind(const EstabWeapon& weapon);

    ScenRealForce& m_firer;
    ScenRealForce* m_target;
    Orders m_orders;
    CKepFloat m_height = CKepFloat(1);
    CKepFloat m_share;
    int32_t m_men = 0;
    int32_t m_firerSide = 0;
    int32_t m_targetSide = 0;
    CKepFloat m_exposure;
    CKepFloat m_effectiveness;
    CKepFloat m_postureFactor;
    Span m_span;
    std::vector<FiringWeaponLine> m_weapons;
    DirectFireRecord m_record;
    int32_t m_vehicleFireKind = 2;
    int32_t m_personnelFireKind = 1;
    int32_t m_personnelKindWeaponType = -1;
};
