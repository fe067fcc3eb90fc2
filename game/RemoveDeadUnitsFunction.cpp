/*
 * Gathers non-null units that are off the map, appending to what forces holds.
 */
#include "game/RemoveDeadUnitsFunction.h"

#include "scenario/forces/ScenRealForce.h"

bool RemoveDeadUnitsFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    if (unit && !unit->IsOnMap())
        forces.push_back(unit);
    return false;
}
