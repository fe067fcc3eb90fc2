#pragma once

#include <cstdint>

// The weather of one clock hour of a weather region's day.
struct HourlyWeather {
    // 0 "Night - Morning", 1 "Day - Morning", 2 "Afternoon", 3 "Evening".
    int32_t lightType = 0;
    // 0 "Clear Skies", 1 "Rain", 2 "Fog", 3 "Snow".
    int32_t baseType = 0;
    // 0 "None", 1 "Light", 2 "Moderate", 3 "Heavy".
    int32_t strength = 0;
    // Degrees.
    int32_t temperature = 8;
    // 0 "Normal", 1 "Muddy", 2 "Quagmire", 3 "Snow", 4 "Ice".
    int32_t groundType = 0;
    // 0 "South", then clockwise in eighths of a turn.
    int32_t windDirection = 2;
    int32_t windStrength = 0;
    int32_t seaState = 0;
    // 0 "No Sun", 1 "Sunrise", 2 "Sun Rising", 3 "High Sun", 4 "Sun setting", 5 "Sunset".
    int32_t sunState = 0;
};
