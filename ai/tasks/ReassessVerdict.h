#pragma once

#include <cstdint>

// What a look at a force's task decides, and what the delay to the next look is measured by.
enum ReassessVerdict : int32_t {
    // Nothing changes.
    kReassessContinue = 0,
    // The task is marked changed and the force replans without re-timing.
    kReassessOrdersChanged = 1,
    // The task is marked changed and the force replans with re-timing.
    kReassessRetime = 2,
    // Nothing changes now; the next look comes sooner.
    kReassessSoon = 3,
    // The force replans without re-timing.
    kReassessReplan = 4,
};
