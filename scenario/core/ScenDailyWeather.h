#pragma once

#include "persistence/CKepStorable.h"
#include "scenario/core/HourlyWeather.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CKepArchive;

// One day of a weather region: its moon, its pattern and the weather of its 24 clock hours.
class ScenDailyWeather : public CKepStorable {
public:
    enum Pattern : int32_t { kClear = 0, kRain = 1, kFog = 2, kLateRain = 3 };
    static constexpr int32_t kPatterns = 4;
    // Data older than this carries a byte on either side of each hour's values.
    static constexpr int32_t kCompactHoursVersion = 46;

    ScenDailyWeather();

    // Light type and sun state are not stored: a read day keeps the fixed cycle. Out-of-range
    // bytes of a damaged file are held to their ranges, so no table is indexed outside it.
    void Serialize(CKepArchive& archive) override;

    int32_t GetMoonPhase() const { return m_moonPhase; }
    void SetMoonPhase(int32_t moonPhase) { m_moonPhase = moonPhase; }
    int32_t GetPattern() const { return m_pattern; }
    const HourlyWeather& GetHour(int32_t hour) const { return m_hours[static_cast<size_t>(hour)]; }
    HourlyWeather& GetHour(int32_t hour) { return m_hours[static_cast<size_t>(hour)]; }

    // Sets the pattern and the base type of every hour: clear, rain all day, morning fog, or rain
    // from the afternoon on.
    void ApplyPattern(int32_t pattern);

    // The first hour of the sun setting after high sun; 0 when there is none.
    int32_t GetSunsetHour() const;
    // The first dark hour after sunset; 0 when there is none.
    int32_t GetDarknessHour() const;
    // The first sunrise after a dark hour; -1 when there is none.
    int32_t GetSunriseHour() const;
    // The same, 0 when there is none: the hour at which the night counts as over.
    int32_t GetDaybreakHour() const;

private:
    // The first hour of the sun state whose hour before has the other; the hour before hour 0
    // counts as one without sun.
    int32_t FindSunChange(int32_t before, int32_t state, int32_t none) const;

    int32_t m_moonPhase = 0;
    int32_t m_pattern = kClear;
    std::array<HourlyWeather, HourlyWeather::kHours> m_hours;
};
