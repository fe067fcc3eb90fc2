#pragma once

#include "data/estab/RangeBand.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <array>
#include <cstdint>

class EstabForce;
class ScenForceGroup;
class ScenRealForce;

// The summed strengths of a force group's members, as the staff AI judges a formation: how many men
// and weapons it has against its establishment, how well it is led and rested, how far and how hard
// it shoots, how much fire it takes and from where. The group fills it at most once a game minute
// by adding up its members and finishing the sums into means and ratios; the zero date-time marks
// it stale. The planners read the fields directly and through the lookups.
class ForceGroupValues {
public:
    // Ranges tabled by band, against the two target kinds.
    using BandTable = std::array<std::array<int32_t, kRangeBandCount>, 2>;
    // The personnel-weighted ratings, in this order.
    // The slowest move rate of a group without templates.
    static constexpr CKepFloat kNoSlowerRate = CKepFloat::FromRaw(40955904); // 9999.0

    enum Rating : int32_t {
        kCohesion,
        kFatigue,
        kMorale,
        kExperience,
        kTraining,
        kFitness,
        kAggression,
        kStubbornness,
        kRatingCount,
    };

    // A record just reset.
    ForceGroupValues() = default;

    KSDateTime GetStamp() const { return stamp; }
    void SetStamp(const KSDateTime& time) { stamp = time; }
    void MarkStale() { stamp.SetMinutes(0); }

    // Every sum and flag back to nothing: the slowest move rates 9999.0, all-artillery set, the
    // stamp minute 0.
    void Reset();
    // Adds a member of a group whose subject is or is not static, visited so many levels below
    // the subject. A static member of a group headed by a force that is not static counts nowhere.
    void AddMember(const ScenRealForce& member, int32_t depth, bool staticSubject);
    // Turns the sums into ratios and means.
    void Finish();

    // The anti-personnel or anti-armour value at a range against a target kind; 0 beyond 3000 m.
    int16_t GetRangeValueA(int32_t targetKind, int32_t range) const;
    int16_t GetRangeValueB(int32_t targetKind, int32_t range) const;
    // The nominal range of the last band before the first without anti-personnel fire; 0 when
    // band 0 has none, 3000 when every band has some.
    int32_t GetMaxRange(int32_t targetKind) const;
    // The effective anti-personnel and anti-armour range in metres against target kind 1, at a
    // fraction of the peak value (a fraction of 1.0 or more stands for 0.25).
    int32_t ComputeFactorA(CKepFloat fraction) const;
    int32_t ComputeFactorB(CKepFloat fraction) const;
    // 1 for a group with about one armoured vehicle or more for every 60 men, 2 otherwise and for
    // a group without men.
    int32_t GetRatioClass() const;
    // The direction 0-7 of the most incoming fire, the lowest on a tie; 0 when none exceeds
    // direction 0.
    int32_t GetPressureDirection() const;
    // The most incoming fire from one direction; 0 when none.
    int32_t GetMaxPressure() const;
    // Personnel, armoured and other vehicles and guns together, held at 32767.
    int16_t SumFourCounts() const;

    KSDateTime stamp = KSDateTime::FromMinutes(0);
    int32_t unitCount = 0;
    int32_t lineCount = 0;
    // Headquarters below the subject.
    int32_t hqCount = 0;
    int32_t hardCount = 0;
    int32_t mixedCount = 0;
    int32_t softCount = 0;
    int32_t personnel = 0;
    int32_t estabPersonnel = 0;
    CKepFloat personnelRatio{};
    CKepFloat equipmentRatio{};
    int32_t afvHeld = 0;
    int32_t afvEstab = 0;
    CKepFloat afvRatio{};
    int32_t otherVehicleHeld = 0;
    int32_t otherVehicleEstab = 0;
    CKepFloat otherVehicleRatio{};
    int32_t gunHeld = 0;
    int32_t gunEstab = 0;
    CKepFloat gunRatio{};
    int32_t smallArmsHeld = 0;
    int32_t smallArmsEstab = 0;
    CKepFloat smallArmsRatio{};
    CKepFloat supplyRatio{};
    int32_t ammoHeld = 0;
    int32_t ammoEstab = 0;
    CKepFloat ammoRatio{};
    int32_t fuelHeld = 0;
    int32_t fuelEstab = 0;
    CKepFloat fuelRatio{};
    int32_t basicsHeld = 0;
    int32_t basicsEstab = 0;
    CKepFloat basicsRatio{};
    CKepFloat effectiveness{};
    std::array<CKepFloat, kRatingCount> ratings{};
    BandTable antiPersonnel{};
    BandTable antiArmour{};
    int32_t bombardment = 0;
    int32_t armour = 0;
    int32_t softValueA = 0;
    int32_t softValueB = 0;
    int32_t engineeringValue = 0;
    int32_t minBombardRange = 0;
    int32_t maxBombardRange = 0;
    int32_t meanBombardRange = 0;
    int32_t sumBombardRange = 0;
    int32_t combatPower = 0;
    std::array<int32_t, 8> pressure{};
    CKepFloat maxFirePressure{};
    CKepFloat meanFirePressure{};
    CKepFloat maxBombardPressure{};
    CKepFloat meanBombardPressure{};
    CKepFloat maxAirPressure{};
    CKepFloat meanAirPressure{};
    CKepFloat casualties{};
    KSDateTime lastFiredAt = KSDateTime::FromMinutes(0);
    KSDuration longestDelay{};
    // The mean deployment posture to the nearest whole.
    int32_t meanDeployment = 0;
    int32_t deploymentSum = 0;
    // At move rates "Max" and "Normal", km/h.
    std::array<CKepFloat, 2> slowestMoveRate{kNoSlowerRate, kNoSlowerRate};
    bool canAssault = false;
    bool canBombard = false;
    bool hasLineOrHq = false;
    bool allArtillery = true;
    bool hasEngineering = false;

private:
    void AddTemplate(const ScenRealForce& member, const EstabForce& estab, int32_t depth, int32_t h);
    void AddPressure(const ScenRealForce& member, int32_t targetClass, int32_t h);

    // The ratings times each member's personnel, summed in 64 bits so that a group of any size
    // cannot overflow them before they are divided.
    std::array<int64_t, kRatingCount> m_ratingSums{};
};

// Adds every member the walk of a group visits to the group's record; never ends the walk.
class DetermineForceGroupValuesFunction : public ForceGroupProcessFunction {
public:
    DetermineForceGroupValuesFunction(const ScenForceGroup& group, ForceGroupValues& values);

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

private:
    ForceGroupValues* m_values;
    // Whether the group's subject stays where it is, so that its static members count.
    bool m_staticSubject;
};
