#include "scenario/forces/ScenSideIntel.h"

#include "scenario/forces/ScenRealForce.h"

// The layers fill once the side stamps its forces and its picture of the enemy into them.
int32_t ScenSideIntel::GetLayer13At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer14At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer11At(const GridLoc&) const {
    return 0;
}

int32_t ScenSideIntel::GetLayer15At(const GridLoc&) const {
    return 0;
}

void ScenSideIntel::AddFriendlyForce(const ScenRealForce&) {}

void ScenSideIntel::AddEnemyForce(const ScenIntelEnemyForce&) {}

GridLoc ScenSideIntel::ChooseCell(const ScenRealForce& force, int32_t, int32_t) const {
    return GridLoc(force.GetLocation());
}
