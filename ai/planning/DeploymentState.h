#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// How far a force has settled into its position, from on the move to fortified.
enum DeploymentState : int32_t {
    kDeploymentUndeployed = 0,
    kDeploymentTakingCover = 1,
    kDeploymentDeployed = 2,
    kDeploymentDugIn = 3,
    kDeploymentEntrenched = 4,
    kDeploymentFortified = 5,
};

inline constexpr KSNameTable<6> kDeploymentStateNames{
    {"Undeployed", "Taking Cover", "Deployed", "Dug In", "Entrenched", "Fortified"}};
