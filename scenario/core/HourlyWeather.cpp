/*
 * Looks up light and sun for an hour in two fixed 24-entry tables, after folding the hour into one
 * day, and builds an hour's weather from them.
 */
#include "scenario/core/HourlyWeather.h"

#include <array>
#include <cstddef>

namespace {
using enum HourlyWeather::LightType;
using enum HourlyWeather::SunState;

// Indexed by hour: night from 0, day from 4, afternoon from 12, evening from 21.
constexpr std::array<HourlyWeather::LightType, HourlyWeather::kHours> kLightCycle = {
    kNightMorning, kNightMorning, kNightMorning, kNightMorning, kDayMorning, kDayMorning,
    kDayMorning,   kDayMorning,   kDayMorning,   kDayMorning,   kDayMorning, kDayMorning,
    kAfternoon,    kAfternoon,    kAfternoon,    kAfternoon,    kAfternoon,  kAfternoon,
    kAfternoon,    kAfternoon,    kAfternoon,    kEvening,      kEvening,    kEvening};

// The sun is up from hour 4 to hour 20, exactly the hours that the light table calls day or
// afternoon; keep the two in step.
constexpr std::array<HourlyWeather::SunState, HourlyWeather::kHours> kSunCycle = {
    kNoSun,   kNoSun,   kNoSun,      kNoSun,      kSunrise, kSunRising, kSunRising, kHighSun,
    kHighSun, kHighSun, kHighSun,    kHighSun,    kHighSun, kHighSun,   kHighSun,   kHighSun,
    kHighSun, kHighSun, kSunSetting, kSunSetting, kSunset,  kNoSun,     kNoSun,     kNoSun};

// The remainder of a negative hour is negative, so a day is added before the second one: -1 gives
// 23, 25 gives 1.
size_t CycleIndex(int32_t hour) {
    return static_cast<size_t>(((hour % HourlyWeather::kHours) + HourlyWeather::kHours) %
                               HourlyWeather::kHours);
}
} // namespace

HourlyWeather::LightType HourlyWeather::CycleLightType(int32_t hour) {
    return kLightCycle[CycleIndex(hour)];
}

HourlyWeather::SunState HourlyWeather::CycleSunState(int32_t hour) {
    return kSunCycle[CycleIndex(hour)];
}

HourlyWeather HourlyWeather::ForHour(int32_t hour) {
    // Everything but light and sun keeps its default.
    HourlyWeather weather;
    weather.lightType = CycleLightType(hour);
    weather.sunState = CycleSunState(hour);
    return weather;
}
