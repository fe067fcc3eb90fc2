#include "scenario/core/ScenWeatherRegion.h"

KEP_IMPLEMENT_PERSISTENT(ScenWeatherRegion, ScenWeatherRegion::kClassID, kKepDirectPersistentParent)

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
