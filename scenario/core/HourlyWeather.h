#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// The weather of one clock hour of a weather region's day.
struct HourlyWeather {
    enum LightType : int32_t { kNightMorning = 0, kDayMorning = 1, kAfternoon = 2, kEvening = 3 };
    enum BaseType : int32_t { kClearSkies = 0, kRain = 1, kFog = 2, kSnow = 3 };
    enum GroundType : int32_t { kNormal = 0, kMuddy = 1, kQuagmire = 2, kSnowGround = 3, kIce = 4 };
    enum SunState : int32_t {
        kNoSun = 0,
        kSunrise = 1,
        kSunRising = 2,
        kHighSun = 3,
        kSunSetting = 4,
        kSunset = 5
    };
    static constexpr int32_t kHours = 24;
    static constexpr int32_t kWindDirections = 8;
    // 0 "South" and clockwise: 2 "West".
    static constexpr int32_t kWest = 2;

    // Light and sun follow one cycle through the day, the same on every day of every region.
    static HourlyWeather ForHour(int32_t hour);
    static LightType CycleLightType(int32_t hour);
    static SunState CycleSunState(int32_t hour);

    bool operator==(const HourlyWeather&) const = default;

    // 0 "Night - Morning", 1 "Day - Morning", 2 "Afternoon", 3 "Evening".
    int32_t lightType = kNightMorning;
    // 0 "Clear Skies", 1 "Rain", 2 "Fog", 3 "Snow".
    int32_t baseType = kClearSkies;
    // 0 "None", 1 "Light", 2 "Moderate", 3 "Heavy"; -1 where the weather has no strength.
    int32_t strength = 0;
    // Degrees.
    int32_t temperature = 8;
    // 0 "Normal", 1 "Muddy", 2 "Quagmire", 3 "Snow", 4 "Ice".
    int32_t groundType = kNormal;
    // 0 "South", then clockwise in eighths of a turn.
    int32_t windDirection = kWest;
    int32_t windStrength = 0;
    int32_t seaState = 0;
    // 0 "No Sun", 1 "Sunrise", 2 "Sun Rising", 3 "High Sun", 4 "Sun setting", 5 "Sunset".
    int32_t sunState = kNoSun;
};

// The names of the hourly values and of a day's pattern and moon, as the weather is shown.
inline constexpr KSNameTable<4> kLightTypeNames{{"Night - Morning", "Day - Morning", "Afternoon", "Evening"}};
inline constexpr KSNameTable<4> kWeatherBaseTypeNames{{"Clear Skies", "Rain", "Fog", "Snow"}};
// The four strengths, then the names of the four patterns.
inline constexpr KSNameTable<8> kWeatherStrengthNames{{"None", "Light", "Moderate", "Heavy", "Clear Pattern",
                                                       "Rain Pattern", "Fog Pattern", "Late Rain Pattern"}};
inline constexpr KSNameTable<5> kGroundTypeNames{{"Normal", "Muddy", "Quagmire", "Snow", "Ice"}};
inline constexpr KSNameTable<8> kWindDirectionNames{
    {"South", "South West", "West", "North West", "North", "North East", "East", "South East"}};
inline constexpr KSNameTable<6> kSunStateNames{
    {"No Sun", "Sunrise", "Sun Rising", "High Sun", "Sun setting", "Sunset"}};
inline constexpr KSNameTable<8> kMoonPhaseNames{
    {"Full", "3 Quarter Old", "Half Old", "Quarter Old", "None", "Quarter New", "Half New", "3 Quarter New"}};
inline constexpr KSNameTable<4> kWeatherPatternNames{{"Clear", "Rain", "Fog", "Late Rain"}};
