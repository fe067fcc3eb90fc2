#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"
#include "scenario/core/HourlyWeather.h"
#include "scenario/core/ScenDailyWeather.h"

#include <array>
#include <cstdint>
#include <string>

// A region of the battlefield with its own weather: one record per scenario day of 24 hours. The
// game generates the days at its start from the stored ones; afterwards only the region's moon
// phase follows the hours. Sighting, route timing and planning read the hour of a moment and the
// weather and light indices with which the map scales visibility.
class ScenWeatherRegion : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWeatherRegion)

public:
    static constexpr int32_t kClassID = 128;
    // Full daylight: the map's light factor is 1.0.
    static constexpr int32_t kFullLightIndex = 6;
    static constexpr int32_t kMovementColumns = 6;
    // Weight groups: one per weather setting 0-3; 3 (historical) is stored but never drawn from.
    static constexpr int32_t kWeightGroups = 4;
    // Within a group: a day repeating the one before, then the starting weights of the patterns.
    enum PatternWeight : int32_t {
        kSameWeight,
        kClearWeight,
        kRainWeight,
        kLateRainWeight,
        kFogWeight,
        kWeights
    };
    static constexpr int32_t kHistoricalWeather = 3;

    ScenWeatherRegion();

    // Below data version 46 (and in an archive without one) nine discarded values follow.
    void Serialize(CKepArchive& archive) override;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    const CKepVector<ScenDailyWeather>& GetDays() const { return m_days; }
    void AddDay(const ScenDailyWeather& day);
    CKepFloat GetPatternWeight(int32_t group, int32_t weight) const;
    void SetPatternWeight(int32_t group, int32_t weight, CKepFloat value);
    int32_t GetMoonPhase() const { return m_moonPhase; }

    // The day index (1440-minute periods from the scenario's start, 0 before it) and clock hour.
    static void LocateHour(const KSDateTime& time, int32_t& day, int32_t& hour);
    // The hourly record of a time: the last day's for a time after the last day, the fixed
    // cycle's default hour for a region without days.
    void GetWeatherAt(const KSDateTime& time, HourlyWeather& weather) const;
    void GetWeatherNow(HourlyWeather& weather) const;
    // The record of the time's day; the last day beyond the last; null without days.
    const ScenDailyWeather* GetDayRecord(const KSDateTime& time) const;
    int32_t GetMoonPhaseAt(const KSDateTime& time) const;
    // Takes up the moon of the time's day.
    void UpdateMoonPhase(const KSDateTime& time);

    // 0-4, the map's visibility row of the record's weather; -1 for an unknown base type.
    static int32_t GetWeatherIndex(const HourlyWeather& weather);
    // 0-6, the map's light row of the record's sun under the moon phase; -1 when unknown.
    static int32_t GetLightIndex(const HourlyWeather& weather, int32_t moonPhase);

    bool IsSunsetNow(const KSDateTime& time) const;
    bool IsDarkNow(const KSDateTime& time) const;
    // Full daylight under clear skies or snow: the hour in which a moving force holds together
    // worst and rallies slowest, and in which aircraft see best.
    bool IsClearDaylightNow() const;
    bool IsClearDaylightAt(const KSDateTime& time) const;
    // The start of the hour of the next sunrise or nightfall at or after the time's hour; unset
    // when the days end first.
    KSDateTime FindNextSunrise(const KSDateTime& time) const;
    KSDateTime FindNextNightfall(const KSDateTime& time) const;
    // The next hour boundary after the time, today or tomorrow, at which a clear-daylight period
    // ends, and its twin at which a period that is not clear daylight ends; unset when none.
    KSDateTime FindWeatherChange(const KSDateTime& time) const;
    KSDateTime FindWeatherChange2(const KSDateTime& time) const;

    // The share of full speed that the current hour leaves to a movement column 0-5.
    CKepFloat GetMovementFactorAt(int32_t column) const;

    // Draws the patterns of the days after the first under the setting (none for historical
    // weather), then recomputes every hour's strength, temperature and wind from the hour before.
    void GenerateWeather(int32_t weatherSetting);

private:
    const ScenDailyWeather* DayRecordAt(int32_t day) const;
    void DrawPatterns(int32_t weatherSetting);
    void DrawHours();
    // The hour of the day record's search at or after the time's hour, today or tomorrow.
    template <class HourOfDay>
    KSDateTime FindNextHour(const KSDateTime& time, HourOfDay hourOfDay) const;
    KSDateTime FindClearDaylightEdge(const KSDateTime& time, bool clearAfter) const;

    std::string m_name;
    CKepVector<ScenDailyWeather> m_days;
    std::array<std::array<CKepFloat, kWeights>, kWeightGroups> m_patternWeights;
    int32_t m_moonPhase = 0;
};
