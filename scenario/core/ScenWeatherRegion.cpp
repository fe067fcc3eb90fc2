#include "scenario/core/ScenWeatherRegion.h"

KEP_IMPLEMENT_PERSISTENT(ScenWeatherRegion, ScenWeatherRegion::kClassID, kKepDirectPersistentParent)

// Until the region holds its days, every hour is a clear one in full light.
void ScenWeatherRegion::GetWeatherNow(HourlyWeather& weather) const {
    weather = HourlyWeather();
}

int32_t ScenWeatherRegion::GetWeatherIndex(const HourlyWeather&) const {
    return 0;
}

int32_t ScenWeatherRegion::GetLightIndex(const HourlyWeather&) const {
    return kFullLightIndex;
}
