/*
 * Prepares the steps and counters for walking a line, without walking it.
 */
#include "mapview/image/LineStepper.h"

#include <cstdlib>

void LineStepper::Start(std::int32_t dx, std::int32_t dy) {
    const std::int32_t signX = (dx > 0) - (dx < 0);
    const std::int32_t signY = (dy > 0) - (dy < 0);
    const bool majorIsX = std::abs(dy) < std::abs(dx);
    majorStepX = majorIsX ? signX : 0;
    majorStepY = majorIsX ? 0 : signY;
    minorStepX = majorIsX ? 0 : signX;
    minorStepY = majorIsX ? signY : 0;
    majorLength = majorIsX ? std::abs(dx) : std::abs(dy);
    minorLength = majorIsX ? std::abs(dy) : std::abs(dx);
    x = 0;
    y = 0;
    // Starting at half the major length centres the minor steps. For (7, -3): major step (1, 0),
    // minor step (0, -1), lengths 7 and 3, error 3.
    error = majorLength / 2;
    stepsLeft = majorLength;
}
