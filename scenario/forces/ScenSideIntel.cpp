#include "scenario/forces/ScenSideIntel.h"

// The layers fill once the side stamps its forces and its picture of the enemy into them.
int32_t ScenSideIntel::GetLayer13At(const GridLoc&) const {
    return 0;
}

void ScenSideIntel::AddFriendlyForce(const ScenRealForce&) {}

void ScenSideIntel::AddEnemyForce(const ScenIntelEnemyForce&) {}
