#pragma once

#include <cstdint>

// The state of stepping along a line in whole pixels (Bresenham): the user moves one major step at a
// time and a minor step whenever the error accumulator runs out.
struct LineStepper {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t stepsLeft = 0;
    std::int32_t majorStepX = 0;
    std::int32_t majorStepY = 0;
    std::int32_t minorStepX = 0;
    std::int32_t minorStepY = 0;
    std::int32_t minorLength = 0;
    std::int32_t majorLength = 0;
    std::int32_t error = 0;

    // Starts at (0, 0) for the vector (dx, dy); y is the major axis unless |dy| < |dx|.
    void Start(std::int32_t dx, std::int32_t dy);
};
