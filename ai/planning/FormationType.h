#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// The formations a force or group can adopt.
enum FormationType : int32_t {
    kFormationMob = 0,
    kFormationRoadColumn = 1,
    kFormationLine = 2,
    kFormationSuccessiveLines = 3,
    kFormationSquare = 4,
    kFormationArrowhead = 5,
    kFormationLeftEchelon = 6,
    kFormationRightEchelon = 7,
    kFormationVee = 8,
    kFormationAllRoundDefense = 9,
    kFormationInSitu = 10,
    kFormationUnspecified = 11,
    kFormationNone = 12,
};

// The name of type 6 has two blanks, as the game has always shown it.
inline constexpr KSNameTable<13> kFormationTypeNames{{
    "Mob",
    "Road Column",
    "Line",
    "Successive Lines",
    "Square",
    "Arrowhead",
    "Left  Echelon",
    "Right Echelon",
    "Vee",
    "AllRoundDefense",
    "In-Situ",
    "Unspecified",
    "None",
}};

inline constexpr int32_t kFormationTypeCount = kFormationTypeNames.GetCount();
