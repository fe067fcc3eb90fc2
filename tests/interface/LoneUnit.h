#pragma once

// A unit a test can pick with one click on the map.

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "game/DatabaseObjects.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// A unit of the document's own side that moves on its own feet or tracks and whose icon stands
// clear of every other of the side, so that a click on it selects it alone; null when none does.
inline ScenRealForce* LoneUnitThatMoves(Win32GameDocument& document) {
    std::vector<ScenRealForce*> own;
    for (ScenRealForce* force : ObjectsOf<ScenRealForce>(document.GetScenarioDatabase()))
        if (force->GetSide() == document.GetLocalSide() && force->GetAnimationObject() != nullptr)
            own.push_back(force);
    for (ScenRealForce* unit : own) {
        const EstabForce* type = unit->GetEstabForce();
        if (type == nullptr || type->GetFigures().movementClass == kMovementWheeled)
            continue;
        const KSPoint<int32_t> at = unit->GetAnimationObject()->GetPosition();
        const bool alone = std::none_of(own.begin(), own.end(), [&](ScenRealForce* other) {
            const KSPoint<int32_t> there = other->GetAnimationObject()->GetPosition();
            return other != unit && std::abs(there.GetX() - at.GetX()) < 600 &&
                   std::abs(there.GetY() - at.GetY()) < 600;
        });
        if (alone)
            return unit;
    }
    return nullptr;
}
