#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>

class ForceGroupValues;
class ScenSide;

// Puts an arriving group on the map around its arrival point: the head at a centre shaken up to
// 50 m from the point, each unit below it spread around its parent the less the deeper it stands,
// with the losses, the shaken cohesion and the chance of being seen that the arrival kind brings,
// and a first reassessment for every unit.
class PlaceReinforcementsOnMapFunction : public ForceGroupProcessFunction {
public:
    // Draws the centre.
    PlaceReinforcementsOnMapFunction(const KSPoint<int32_t>& arrival, int32_t arrivalKind,
                                     const ForceGroupValues* values, const ScenSide* enemy);

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    KSPoint<int32_t> GetCentre() const { return m_centre; }
    int32_t GetRadius() const { return m_radius; }
    CKepFloat GetThreat() const { return m_threat; }

    // How far the group spreads: 100 m, 400 m for kind 3, and for kinds 1 and 2 the radius of a
    // circle of 340 square metres a man.
    static int32_t GetPlacementRadius(int32_t arrivalKind, int32_t personnel);

private:
    void ScheduleFirstReassessment(ScenRealForce& unit) const;
    KSPoint<int32_t> PickPosition(const ScenRealForce* parent, int32_t depth) const;
    void ApplyArrivalLosses(ScenRealForce& unit, const KSPoint<int32_t>& at) const;
    void RollSighting(ScenRealForce& unit) const;

    KSPoint<int32_t> m_centre;
    int32_t m_arrivalKind = 0;
    int32_t m_radius = 0;
    CKepFloat m_threat;
};

// The share of an arriving unit that the enemy's fire near the point takes: nothing for kind 0,
// up to 0.1, 0.15 or 0.2 for kinds 1-3 as the enemy's weighted fire reaches 1000.
CKepFloat EstimateArrivalThreat(const KSPoint<int32_t>& point, int32_t radius, int32_t arrivalKind,
                                const ScenSide* enemy);
