#pragma once

#include <cstdint>

// A calendar date and time of day, as the platform conversions read and write it.
struct KSDateTimeParts {
    int16_t year = 0;
    int16_t month = 0;  // 1-12
    int16_t day = 0;    // 1-31
    int16_t hour = 0;   // 0-23
    int16_t minute = 0; // 0-59
    // 1 = Sunday to 7 = Saturday; filled when converting to parts, ignored the other way.
    int16_t dayOfWeek = 0;
};
