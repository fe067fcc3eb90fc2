#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepPersistent.h"
#include "scenario/core/HourlyWeather.h"

#include <cstdint>

// A region of the battlefield with its own weather; the scenario names the one in force. The
// forces read from it the weather and light indices with which the map scales visibility.
class ScenWeatherRegion : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWeatherRegion)

public:
    static constexpr int32_t kClassID = 128;
    // Full daylight: the map's light factor is 1.0.
    static constexpr int32_t kFullLightIndex = 6;

    ScenWeatherRegion() = default;

    // The hourly record of the current game time, and of any time.
    void GetWeatherNow(HourlyWeather& weather) const;
    void GetWeatherAt(const KSDateTime& time, HourlyWeather& weather) const;
    // Makes the region's days for the game under a weather setting (3 historical).
    void GenerateWeather(int32_t weatherSetting);
    // The moon of the night that follows the time.
    void UpdateMoonPhase(const KSDateTime& time);
    // 0-5, the map's visibility row of the record's weather.
    int32_t GetWeatherIndex(const HourlyWeather& weather) const;
    // 0-6, the map's light row of the record's light.
    int32_t GetLightIndex(const HourlyWeather& weather) const;
    // Full daylight under clear skies or snow: the hour in which a moving force holds together
    // worst and rallies slowest.
    bool IsClearDaylightNow() const;
    // The share of full speed that the current hour leaves to a movement column 0-5.
    CKepFloat GetMovementFactorAt(int32_t column) const;
};
