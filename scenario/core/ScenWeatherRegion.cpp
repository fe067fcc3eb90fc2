#include "scenario/core/ScenWeatherRegion.h"

KEP_IMPLEMENT_PERSISTENT(ScenWeatherRegion, ScenWeatherRegion::kClassID, kKepDirectPersistentParent)

namespace {
// Base types of an hour's weather.
constexpr int32_t kClearSkies = 0;
constexpr int32_t kSnow = 3;
} // namespace

// Until the region holds its days, every hour is a clear one in full light.
void ScenWeatherRegion::GetWeatherNow(HourlyWeather& weather) const {
    weather = HourlyWeather();
}

void ScenWeatherRegion::GetWeatherAt(const KSDateTime&, HourlyWeather& weather) const {
    weather = HourlyWeather();
}

// The region keeps no days yet, so there is nothing to make.
void ScenWeatherRegion::GenerateWeather(int32_t) {}

void ScenWeatherRegion::UpdateMoonPhase(const KSDateTime&) {}

int32_t ScenWeatherRegion::GetWeatherIndex(const HourlyWeather&) const {
    return 0;
}

int32_t ScenWeatherRegion::GetLightIndex(const HourlyWeather&) const {
    return kFullLightIndex;
}

bool ScenWeatherRegion::IsClearDaylightNow() const {
    HourlyWeather weather;
    GetWeatherNow(weather);
    return GetLightIndex(weather) == kFullLightIndex &&
           (weather.baseType == kClearSkies || weather.baseType == kSnow);
}

// Until the region holds its days, no hour slows a march.
CKepFloat ScenWeatherRegion::GetMovementFactorAt(int32_t) const {
    return CKepFloat(1);
}
