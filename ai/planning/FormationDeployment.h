#pragma once

#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenSubForceGroup.h"

#include <cstdint>
#include <vector>

class ScenForceFormation;
class ScenTask;

// How far rout status may bar a sub-group from a slot: only heads in good order, any head not
// fleeing, or any head at all.
enum SlotRoutMode : int32_t {
    kSlotsForGoodOrder = 0,
    kSlotsForUnrouted = 1,
    kSlotsForAll = 2,
};

// Deals the sub-force groups out to the slots, the heavier slots first and each to the best-fitting
// free sub-group while that improves its fit; dug-in sub-groups near a slot stay where they stand.
// What is left becomes fillers, and slots left empty are taken out of the formation.
void DeploySubUnitsToSlots(std::vector<FormationWeights>& slots, SubForceGroups& subs,
                           FormationWeights& record, ScenForceFormation& formation, const ScenTask& task);
bool SlotAcceptsSubGroup(const FormationWeights& slot, const ScenSubForceGroup& sub, int32_t mode);
void AssignSubGroupToSlot(FormationWeights& slot, ScenSubForceGroup& sub, const SubForceGroups& subs);
