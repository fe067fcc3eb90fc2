#pragma once

// The dialog templates of the data windows, registered in code as resources of the program: the force
// data window 4006 with its Summary (4007), Strength (4011) and Commander (4017) pages, and the task
// data window 4019.

#include "platform/window/UserTypes.h"

namespace DataWindowTemplates {

inline constexpr UINT kForceData = 4006;
inline constexpr UINT kSummaryPage = 4007;
inline constexpr UINT kStrengthPage = 4011;
inline constexpr UINT kCommanderPage = 4017;
inline constexpr UINT kTaskData = 4019;

void Register();

} // namespace DataWindowTemplates
