#pragma once

#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "data/estab/RangeBand.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "persistence/CKepPersistent.h"
#include "scenario/core/ScenEstabPtr.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenUnitHoldings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class EstabAmmo;
class EstabEquipment;
class EstabForce;
class EstabForceIcon;
class EstabNation;
class EstabService;
class GameAnimForce;
class ScenCommand;
class ScenCommander;
class ScenEvent;
class ScenRealForce;
class ScenSide;
class ScenWeatherRegion;

// What every force on the map has, whether it is an own unit (ScenRealForce) or what a side
// believes of an enemy unit (ScenIntelEnemyForce): the template, position and posture, footprint,
// personnel and the condition and strength ratios. Both kinds answer the same operations, so that
// display, sighting, fire and planning treat an own unit and a believed enemy unit alike.
//
// All ratios and ratings are 20.12 values; points and lengths are metres; angles are radians.
class ScenBaseForce : public CKepPersistent, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenBaseForce)

public:
    static constexpr int32_t kClassID = 91;
    // Told to the force's observers, with the force, as it is deleted.
    static constexpr int32_t kForceDeleted = 91001;
    // Told to the force's observers, with the force, when the editor changes its map status.
    static constexpr int32_t kMapStatusChanged = 91003;
    static constexpr int32_t kDefaultFootprint = 300;
    // The most a footprint side moves towards its formation's in one update.
    static constexpr int32_t kFootprintStep = 133;

    using BandValues = std::array<int16_t, kRangeBandCount>;

    ~ScenBaseForce() override;

    // The part every force kind stores first. The animation object and the display-changed flag
    // are not stored.
    void Serialize(CKepArchive& archive) override;
    // Tells the observers, then leaves the database.
    virtual void Delete();
    virtual bool IsRealForce() const { return false; }
    virtual bool IsIntelForce() const { return false; }
    // The symbol of the template; a plain default without one.
    virtual const EstabForceIcon& GetIcon() const;
    // The symbol and the name as the unit icons ask for them.
    const EstabForceIcon& GetForceIcon() const { return GetIcon(); }
    std::string GetShortName() const { return GetName(); }

    // Copies the name, cut to the buffer, always terminated; returns the buffer.
    virtual char* CopyName(char* buffer, size_t size) const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetFullName() const = 0;
    virtual std::string GetHistory() const = 0;
    virtual ScenCommander* GetCommander() const = 0;
    virtual EstabService* GetService() const = 0;
    virtual EstabNation* GetNation() const = 0;
    virtual ScenSide* GetSide() const = 0;
    virtual ScenCommand* GetCommand() const = 0;
    // The region in force of the current scenario.
    virtual ScenWeatherRegion* GetWeatherRegion() const;
    // Blank (26) without a task.
    virtual int32_t GetTaskType() const = 0;
    virtual CKepFloat GetLevelValue() const = 0;

    virtual int32_t GetEquipmentQuantity(const EstabEquipment* item) const = 0;
    virtual void ListEquipment(std::vector<ScenUnitEquipment>& lines) const = 0;
    virtual int32_t GetAfvCount() const = 0;
    virtual int32_t GetOtherVehicleCount() const = 0;
    virtual int32_t GetGunCount() const = 0;
    virtual int32_t GetSmallArmsCount() const = 0;
    virtual int32_t GetAmmoTotal() const = 0;
    virtual int32_t GetAmmoQuantity(const EstabAmmo* item) const = 0;
    virtual void ListAmmo(std::vector<ScenUnitAmmo>& lines) const = 0;
    virtual CKepFloat GetBasics() const = 0;
    virtual CKepFloat GetFuel() const = 0;

    // Neighbours in the chain of command; null when there is none.
    virtual ScenRealForce* GetFirstSibling() const = 0;
    virtual ScenRealForce* GetPreviousSibling() const = 0;
    virtual ScenRealForce* GetNextSibling() const = 0;
    virtual ScenRealForce* GetLastSibling() const = 0;
    virtual ScenRealForce* GetSuperiorInCommand() const = 0;
    virtual ScenRealForce* GetFirstSubordinate() const = 0;

    // The last value the template stores; 0 without a template.
    virtual int32_t GetEstabInt() const;
    // 1 firing, 0 moving, 2 otherwise.
    virtual int32_t GetActivity() const = 0;
    // The display state a map icon takes from the force: the same answer.
    int32_t GetMovementState() const { return GetActivity(); }
    virtual KSPoint<int32_t> GetLocationPoint() const = 0;
    virtual KSPoint<int32_t> GetDestination() const = 0;
    virtual int32_t GetHeadingDirection() const = 0;
    // Where the icon glides from and to: a real force from its location to its move's destination,
    // a record from where it was last shown to where it is believed to be.
    KSPoint<int32_t> GetMoveStart() const { return GetLocationPoint(); }
    KSPoint<int32_t> GetMoveEnd() const { return GetDestination(); }
    virtual KSColor GetPrimaryColour() const = 0;
    virtual KSColor GetSecondaryColour() const = 0;
    virtual std::string GetDisplayName() const { return GetName(); }
    virtual CKepFloat GetPersonnelStrength() const { return m_personnelRatio; }
    virtual CKepFloat GetCohesion() const { return m_cohesion; }
    virtual CKepFloat GetFatigue() const { return GetFatigueFraction(); }
    virtual CKepFloat GetMorale() const { return m_morale; }
    virtual int32_t GetRoutStatus() const { return m_routStatus; }
    virtual int32_t GetFacingDirection() const = 0;
    virtual int32_t GetDeployment() const { return m_deployment; }
    virtual int32_t GetSuperiorTaskType() const = 0;
    virtual int32_t GetRecentEventTaskType() const = 0;
    virtual CKepFloat GetAmmoLevel() const { return m_ammoRatio; }
    virtual CKepFloat GetFuelLevel() const { return m_fuelLevel; }
    virtual CKepFloat GetBasicsLevel() const { return m_basicsLevel; }

    // Template and status.
    // Null when unset or not in the open establishment.
    EstabForce* GetEstabForce() const;
    void SetEstabForce(EstabForce* force);
    bool IsEstabForceUnset() const { return m_estabForce.IsNull(); }
    // The template's movement class; Foot without a template.
    int32_t GetEstabForceType() const;
    int32_t GetMapStatus() const { return m_mapStatus; }
    // In the scenario editor the observers hear of it.
    void SetMapStatus(int32_t status);
    bool IsOnMap() const { return m_mapStatus == kMapStatusOnMap; }
    void SetRoutStatus(int32_t status);
    void SetDeployment(int32_t deployment);
    int32_t GetFormation() const { return m_formation; }
    void SetFormation(int32_t formation);
    int32_t GetFrontage() const { return m_frontage; }
    int32_t GetDepth() const { return m_depth; }
    void SetFrontage(int32_t frontage);
    CKepFloat GetBaseEffectiveness() const { return m_baseEffectiveness; }
    void SetBaseEffectiveness(CKepFloat effectiveness);
    // Km/h of the step being moved; 0 standing.
    CKepFloat GetSpeed() const { return m_speed; }
    void SetSpeed(CKepFloat speed);
    CKepFloat GetFacing() const { return m_facing; }
    void SetFacing(CKepFloat facing);

    KSPoint<int32_t> GetLocation() const { return m_location; }
    // A real force is put on ground its movement class can enter.
    void SetLocation(const KSPoint<int32_t>& location);

    // Personnel and ratings.
    int32_t GetCount() const { return m_personnel; }
    // Never below 0; the personnel ratio follows against the template.
    void SetCount(int32_t count);
    void SetCohesion(CKepFloat cohesion);
    // Held within 0.05 to 1.0.
    void SetMorale(CKepFloat morale);
    void SetExperience(CKepFloat experience);
    void SetTraining(CKepFloat training);
    void SetFitness(CKepFloat fitness);
    void SetAggro(CKepFloat aggro);
    void SetStubbornness(CKepFloat stubbornness);
    CKepFloat ReadCohesion() const { return m_cohesion; }
    CKepFloat ReadMorale() const { return m_morale; }
    CKepFloat ReadExperience() const { return m_experience; }
    CKepFloat ReadTraining() const { return m_training; }
    CKepFloat ReadFitness() const { return m_fitness; }
    CKepFloat ReadAggro() const { return m_aggro; }
    CKepFloat GetStubbornness() const { return m_stubbornness; }
    // Fatigue is kept in thousandths, at most 900: a force is never more than 0.9 tired.
    void SetFatigue(CKepFloat fraction);
    void SetFatiguePoints(CKepFloat points);
    CKepFloat GetFatiguePoints() const { return m_fatiguePoints; }
    CKepFloat GetFatigueFraction() const;

    // The strength ratios, written by the holdings and the supply setters.
    CKepFloat GetAfvRatio() const { return m_afvRatio; }
    CKepFloat GetOtherVehicleRatio() const { return m_otherVehicleRatio; }
    CKepFloat GetGunRatio() const { return m_gunRatio; }
    CKepFloat GetSmallArmsRatio() const { return m_smallArmsRatio; }
    void SetAfvRatio(CKepFloat ratio);
    void SetOtherVehicleRatio(CKepFloat ratio);
    void SetGunRatio(CKepFloat ratio);
    void SetSmallArmsRatio(CKepFloat ratio);
    void SetAmmoRatio(CKepFloat ratio);
    void SetFuelLevel(CKepFloat level);
    void SetBasicsLevel(CKepFloat level);

    // Measures from the template scaled by the force's ratios; each is 0 without a template.
    int16_t GetStrengthA() const;
    CKepFloat GetArmourPerAfv() const;
    int16_t GetSoftValueA() const;
    CKepFloat GetSoftValueB() const;
    // The engineering value.
    int16_t GetStrengthC() const;
    // Anti-personnel and anti-armour fire at a range against a target kind (the template's row).
    int16_t GetWeaponValueA(int32_t targetKind, int32_t range) const;
    int16_t GetWeaponValueB(int32_t targetKind, int32_t range) const;
    void GetWeaponValuesA(int32_t targetKind, BandValues& values) const;
    void GetWeaponValuesB(int32_t targetKind, BandValues& values) const;
    // The bombardment value of a template row.
    int16_t GetValueByIndex(int32_t index) const;
    int32_t GetTotalCount() const;
    // The mean of cohesion, freshness, morale, experience and training.
    CKepFloat GetEffectiveness() const;
    // The equipment held against the template's, all kinds together.
    CKepFloat GetEstabValue() const;
    // The supplies held against the template's.
    CKepFloat GetEstabRating() const;
    // The strength class 0-10 of the map symbol on the scenario's fire value scale.
    int32_t ComputeValues() const;

    // Where the other force lies seen from this force's facing: 0 ahead, 1 and 2 the flanks,
    // 3 behind.
    int32_t GetRelativeSide(const ScenBaseForce& other) const;
    // The direction sector 0-7 from this force to the other; 0 at the same point.
    int32_t GetDirectionOctantTo(const ScenBaseForce& other) const;
    int32_t GetDirectionOctantTo(const KSPoint<int32_t>& point) const;
    // Depth / 3 in a road column, else (frontage + depth) / 4.
    int32_t GetFootprintExtent() const;
    // The rectangle of the footprint around the location: frontage across and depth along the
    // axis nearer the facing.
    KSRect<int32_t> GetFootprintBounds() const;
    // Moves frontage and depth towards the extent of the formation for the force's personnel. In
    // the open a formation takes its full depth; cover around the force takes that away.
    void UpdateFootprint(int32_t formation, bool inTheOpen);

    // The map icon sets and clears its own link; the force only keeps it.
    GameAnimForce* GetAnimationObject() const { return m_animationObject; }
    void SetAnimationObject(GameAnimForce* object) { m_animationObject = object; }
    bool IsDisplayChanged() const { return m_displayChanged; }
    void SetDisplayChanged(bool changed) { m_displayChanged = changed; }

protected:
    ScenBaseForce();

    // The direction sector 0-7 of the unit vector at an angle.
    static int32_t OctantOfAngle(CKepFloat angle);
    // The sector a force heads in: from the start towards the destination; when it stands, towards
    // the aim point of the fire it is carrying out, if that lies elsewhere; else its facing.
    static int32_t HeadingOctant(const KSPoint<int32_t>& start, const KSPoint<int32_t>& destination,
                                 const ScenEvent* currentEvent, CKepFloat facing);
    static int32_t FacingOctant(CKepFloat facing);
    // The command's colours; white on black without a command.
    static KSColor CommandColour(const ScenCommand* command, bool primary);

private:
    // The template's value times a ratio, cut to a whole number.
    static int16_t Scaled(int32_t value, CKepFloat ratio);
    void ScaleBandValues(const BandValues& full, BandValues& values) const;

    ScenEstabPtr<EstabForce> m_estabForce;
    int32_t m_mapStatus = kMapStatusInactive;
    KSPoint<int32_t> m_location = kNullLocation;
    CKepFloat m_facing;
    CKepFloat m_speed;
    int32_t m_deployment = kDeploymentDeployed;
    int32_t m_formation = kFormationNone;
    int32_t m_frontage = kDefaultFootprint;
    int32_t m_depth = kDefaultFootprint;
    // Stored and carried; nothing reads it.
    int32_t m_spareState = 0;
    int32_t m_routStatus = kRoutNormal;
    CKepFloat m_baseEffectiveness = CKepFloat(1);
    int32_t m_personnel = 0;
    CKepFloat m_personnelRatio;
    CKepFloat m_cohesion = CKepFloat(1);
    CKepFloat m_fatiguePoints;
    CKepFloat m_morale = CKepFloat(1);
    CKepFloat m_experience = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    CKepFloat m_training = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    CKepFloat m_fitness = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    CKepFloat m_aggro = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    CKepFloat m_stubbornness = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    CKepFloat m_afvRatio;
    CKepFloat m_otherVehicleRatio;
    CKepFloat m_gunRatio;
    CKepFloat m_smallArmsRatio;
    CKepFloat m_ammoRatio;
    CKepFloat m_fuelLevel;
    CKepFloat m_basicsLevel;
    GameAnimForce* m_animationObject = nullptr;
    bool m_displayChanged = true;
};
