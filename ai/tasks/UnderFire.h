#pragma once

// How lately and how hard a force has been fired on, and what threatens it, as the doctrines
// weigh it.

#include "ai/planning/StaffBasics.h"
#include "foundation/KSDuration.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenVisibleThreats.h"

#include <vector>

// The whole minutes since the force last came under fire of any kind: strike, bombardment or
// direct fire.
inline KSDuration GetTimeSinceUnderFire(const ScenRealForce& force) {
    return StaffNow() - force.GetLastUnderFireTime();
}

// Fired on less than three minutes ago by fire that weighs on it (a fire pressure above 0.05).
inline bool IsUnderFirePressure(const ScenRealForce& force) {
    constexpr CKepFloat kFeltPressure = CKepFloat::FromRaw(205);
    return GetTimeSinceUnderFire(force) < KSDuration(3) && force.GetFirePressure() > kFeltPressure;
}

// The enemy records among the force's visible threats, in their order, without lost records.
inline std::vector<ScenIntelEnemyForce*> CollectVisibleThreats(const ScenRealForce& force) {
    std::vector<ScenIntelEnemyForce*> threats;
    for (const ScenUnitThreat& threat : force.GetVisibleThreats().GetThreatList())
        if (ScenIntelEnemyForce* record = threat.GetForce())
            threats.push_back(record);
    return threats;
}
