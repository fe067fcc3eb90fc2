/*
 * Generates the weather of a region day by day and answers questions about the weather at a given
 * time. GenerateWeather first settles the base type of the hours from weighted patterns, then runs
 * through the hours in order to derive strength, temperature and wind. Queries turn a time into a
 * day and an hour, fetch that hourly record and reduce it to indexes, flags, times or a movement
 * factor. The light index also depends on m_moonPhase, which UpdateMoonPhase has to keep current.
 */
#include "scenario/core/ScenWeatherRegion.h"

#include "data/map/Map.h"
#include "foundation/FixedMath.h"
#include "foundation/KSDateTimeParts.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/WeatherDraws.h"

#include <algorithm>
#include <cstddef>
#include <utility>

KEP_IMPLEMENT_PERSISTENT(ScenWeatherRegion, ScenWeatherRegion::kClassID, kKepDirectPersistentParent)

namespace {
constexpr int32_t kMinutesPerDay = 1440;

// Clear days grow rarer as the scenario goes on.
constexpr CKepFloat kClearWeightDecay = CKepFloat::FromRaw(205);
constexpr CKepFloat kDimmestLight = CKepFloat::FromRaw(1638);
constexpr CKepFloat kSlowestWeather = CKepFloat::FromRaw(819);

// What the ground of an hour leaves of full speed, by ground type and movement column.
constexpr std::array<std::array<CKepFloat, ScenWeatherRegion::kMovementColumns>, 5> kGroundFactors = {{
    {FixedRaw(4096), FixedRaw(4096), FixedRaw(4096), FixedRaw(4096), FixedRaw(4096), FixedRaw(4096)},
    {FixedRaw(1024), FixedRaw(2048), FixedRaw(1229), FixedRaw(1638), FixedRaw(1434), FixedRaw(1024)},
    {FixedRaw(410), FixedRaw(1024), FixedRaw(410), FixedRaw(819), FixedRaw(410), FixedRaw(410)},
    {FixedRaw(1229), FixedRaw(2048), FixedRaw(1638), FixedRaw(2048), FixedRaw(2048), FixedRaw(1434)},
    {FixedRaw(2048), FixedRaw(2867), FixedRaw(2662), FixedRaw(3277), FixedRaw(2867), FixedRaw(2458)},
}};

// A new region's pattern weights, groups 0 to 3.
constexpr std::array<std::array<int32_t, ScenWeatherRegion::kWeights>, ScenWeatherRegion::kWeightGroups>
    kDefaultWeights = {{{2048, 2048, 2048, 2048, 2048},
                        {1229, 819, 2048, 2048, 2048},
                        {1638, 1638, 1638, 1638, 1638},
                        {4096, 4096, 4096, 4096, 4096}}};

// Without a scenario the clock stands at minute 0, so the queries about the present still have a
// time to work with.
KSDateTime CurrentTime() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime::FromMinutes(0);
}

// Values of an older layout: read and discarded, written as 0.
void SerializeLegacyValues(CKepArchive& archive) {
    // The widths and the order of these calls are the old layout. Dropping or swapping one would
    // leave the archive at the wrong place for whatever is read next.
    uint8_t byte = 0;
    int32_t value = 0;
    archive.SerializeByte(byte);
    archive.SerializeByte(byte);
    archive.SerializeByte(byte);
    archive.SerializeLong(value);
    archive.SerializeByte(byte);
    archive.SerializeByte(byte);
    archive.SerializeLong(value);
    archive.SerializeLong(value);
    archive.SerializeByte(byte);
}

// Clears only the minutes, so 10:37 becomes 10:00. The searches below add whole hours to this
// base.
KSDateTime StartOfHour(const KSDateTime& time) {
    KSDateTimeParts parts;
    time.GetParts(parts);
    parts.minute = 0;
    KSDateTime start;
    start.SetFromParts(parts);
    return start;
}
} // namespace

ScenWeatherRegion::ScenWeatherRegion() {
    // These defaults stand until Serialize reads stored weights over them.
    for (size_t group = 0; group < kWeightGroups; ++group)
        for (size_t weight = 0; weight < kWeights; ++weight)
            m_patternWeights[group][weight] = CKepFloat::FromRaw(kDefaultWeights[group][weight]);
}

void ScenWeatherRegion::Serialize(CKepArchive& archive) {
    CKepPersistent::Serialize(archive);
    archive.SerializeString(m_name);
    archive.SerializeStorable(m_days);
    for (auto& group : m_patternWeights)
        for (CKepFloat& weight : group) {
            // The weight passes through a local integer in both directions; when storing, the
            // assignment back leaves it unchanged.
            int32_t raw = weight.GetRaw();
            archive.SerializeLong(raw);
            weight = CKepFloat::FromRaw(raw);
        }
    archive.SerializeAsByte(m_moonPhase);
    if (archive.GetVersion() < ScenDailyWeather::kCompactHoursVersion)
        SerializeLegacyValues(archive);
}

void ScenWeatherRegion::SetName(const std::string& name) {
    StoreField(m_name, name);
}

void ScenWeatherRegion::AddDay(const ScenDailyWeather& day) {
    m_days.push_back(day);
    Changed();
}

CKepFloat ScenWeatherRegion::GetPatternWeight(int32_t group, int32_t weight) const {
    // Callers must pass a group of 0 to 3 and a weight from the PatternWeight enum, as the indexes
    // are used directly.
    return m_patternWeights[static_cast<size_t>(group)][static_cast<size_t>(weight)];
}

void ScenWeatherRegion::SetPatternWeight(int32_t group, int32_t weight, CKepFloat value) {
    StoreField(m_patternWeights[static_cast<size_t>(group)][static_cast<size_t>(weight)], value);
}

void ScenWeatherRegion::LocateHour(const KSDateTime& time, int32_t& day, int32_t& hour) {
    const ScenScenario* scenario = ScenScenario::Get();
    day = 0;
    // Days run from the starting minute of the scenario, not from midnight, while the hour is the
    // clock's. With a start at 06:00, 05:00 the next morning is still day 0 with hour 5, and day 1
    // begins at 06:00.
    if (scenario && !(time < scenario->GetStartTime()))
        day = (time - scenario->GetStartTime()).GetMinutes() / kMinutesPerDay;
    hour = time.GetHourOfDay();
}

const ScenDailyWeather* ScenWeatherRegion::GetDayRecord(const KSDateTime& time) const {
    int32_t day = 0;
    int32_t hour = 0;
    LocateHour(time, day, hour);
    return DayRecordAt(day);
}

const ScenDailyWeather* ScenWeatherRegion::DayRecordAt(int32_t day) const {
    if (m_days.empty())
        return nullptr;
    // With three days stored, day 5 gives the record at index 2. The day must not be negative,
    // which LocateHour ensures.
    return &m_days[std::min(static_cast<size_t>(day), m_days.size() - 1)];
}

void ScenWeatherRegion::GetWeatherAt(const KSDateTime& time, HourlyWeather& weather) const {
    int32_t day = 0;
    int32_t hour = 0;
    LocateHour(time, day, hour);
    const ScenDailyWeather* record = DayRecordAt(day);
    weather = record ? record->GetHour(hour) : HourlyWeather::ForHour(hour);
}

void ScenWeatherRegion::GetWeatherNow(HourlyWeather& weather) const {
    GetWeatherAt(CurrentTime(), weather);
}

int32_t ScenWeatherRegion::GetMoonPhaseAt(const KSDateTime& time) const {
    const ScenDailyWeather* record = GetDayRecord(time);
    // A region without days keeps the phase it has, so UpdateMoonPhase then changes nothing.
    return record ? record->GetMoonPhase() : m_moonPhase;
}

void ScenWeatherRegion::UpdateMoonPhase(const KSDateTime& time) {
    StoreField(m_moonPhase, GetMoonPhaseAt(time));
}

int32_t ScenWeatherRegion::GetWeatherIndex(const HourlyWeather& weather) {
    // The types share rows at shifted strengths: clear skies of strength 2, rain of strength 1 and
    // fog or snow of strength 0 all give row 1. The max keeps clear skies of strength 0 on row 0,
    // since -1 stands for an unknown type.
    switch (weather.baseType) {
    case HourlyWeather::kClearSkies:
        return std::max(weather.strength - 1, 0);
    case HourlyWeather::kRain:
        return weather.strength;
    case HourlyWeather::kFog:
    case HourlyWeather::kSnow:
        return weather.strength + 1;
    default:
        return -1;
    }
}

int32_t ScenWeatherRegion::GetLightIndex(const HourlyWeather& weather, int32_t moonPhase) {
    // Moon phases 0 "Full" to 7 "3 Quarter New": the waning and waxing halves light alike.
    constexpr std::array<int32_t, 8> kNightLight = {1, 2, 3, 4, 5, 4, 3, 2};
    // The moon counts only while there is no sun. The rows are not in order of brightness: sunrise
    // and sunset give 0, a full moon 1, phase 4 gives 5 and full daylight 6.
    switch (weather.sunState) {
    case HourlyWeather::kNoSun:
        if (moonPhase < 0 || moonPhase >= static_cast<int32_t>(kNightLight.size()))
            return -1;
        return kNightLight[static_cast<size_t>(moonPhase)];
    case HourlyWeather::kSunrise:
    case HourlyWeather::kSunset:
        return 0;
    case HourlyWeather::kSunRising:
    case HourlyWeather::kHighSun:
    case HourlyWeather::kSunSetting:
        return kFullLightIndex;
    default:
        return -1;
    }
}

bool ScenWeatherRegion::IsSunsetNow(const KSDateTime& time) const {
    HourlyWeather weather;
    GetWeatherAt(time, weather);
    return weather.sunState == HourlyWeather::kSunSetting || weather.sunState == HourlyWeather::kSunset;
}

bool ScenWeatherRegion::IsDarkNow(const KSDateTime& time) const {
    HourlyWeather weather;
    GetWeatherAt(time, weather);
    return weather.sunState == HourlyWeather::kNoSun && (weather.lightType == HourlyWeather::kNightMorning ||
                                                         weather.lightType == HourlyWeather::kEvening);
}

bool ScenWeatherRegion::IsClearDaylightNow() const {
    return IsClearDaylightAt(CurrentTime());
}

bool ScenWeatherRegion::IsClearDaylightAt(const KSDateTime& time) const {
    HourlyWeather weather;
    GetWeatherAt(time, weather);
    // Using the region's present moon phase for another time does not matter here: the moonlit
    // rows end at 5, so only the state of the sun can give kFullLightIndex.
    return GetLightIndex(weather, m_moonPhase) == kFullLightIndex &&
           (weather.baseType == HourlyWeather::kClearSkies || weather.baseType == HourlyWeather::kSnow);
}

// Looks in today's record, then in tomorrow's, for the hour that hourOfDay picks. At 20:37 with
// sunrise at 6 on both days, today's hour has passed, so the result is 20:00 plus (6 + 24 - 20) *
// 60 = 600 minutes, which is 06:00 tomorrow. An hour equal to the current one is accepted, so the
// result can lie a few minutes before the given time.
template <class HourOfDay>
KSDateTime ScenWeatherRegion::FindNextHour(const KSDateTime& time, HourOfDay hourOfDay) const {
    int32_t day = 0;
    int32_t hour = 0;
    LocateHour(time, day, hour);
    const KSDateTime base = StartOfHour(time);
    for (int32_t ahead = 0; ahead < 2; ++ahead) {
        const size_t index = static_cast<size_t>(day + ahead);
        // The last day is not repeated here, unlike in DayRecordAt: the search ends with the
        // stored days.
        if (index >= m_days.size())
            break;
        const int32_t found = hourOfDay(m_days[index]);
        // A negative hour means the day has no such moment. Today's can never reach the current
        // hour, so the search moves on to tomorrow; a negative hour there ends it with an unset
        // time.
        if (ahead > 0 || found >= hour)
            return found < 0 ? KSDateTime() : base + KSDuration((found + ahead * 24 - hour) * 60);
    }
    return KSDateTime();
}

KSDateTime ScenWeatherRegion::FindNextSunrise(const KSDateTime& time) const {
    return FindNextHour(time, [](const ScenDailyWeather& day) { return day.GetSunriseHour(); });
}

KSDateTime ScenWeatherRegion::FindNextNightfall(const KSDateTime& time) const {
    return FindNextHour(time, [](const ScenDailyWeather& day) { return day.GetDarknessHour(); });
}

// Steps through the hour boundaries and returns the first at which clear daylight changes to the
// state given by clearAfter. From 10:20 it tries 11:00 today up to 23:00 tomorrow. Because it
// reads through GetWeatherAt, times past the last stored day repeat that day, and a region without
// days uses the default hours.
KSDateTime ScenWeatherRegion::FindClearDaylightEdge(const KSDateTime& time, bool clearAfter) const {
    int32_t day = 0;
    int32_t hour = 0;
    LocateHour(time, day, hour);
    const KSDateTime base = StartOfHour(time);
    // The current hour is only the starting state, so a change that fell on its beginning is not
    // reported.
    bool before = IsClearDaylightAt(base);
    for (int32_t ahead = 1; hour + ahead < 48; ++ahead) {
        const KSDateTime boundary = base + KSDuration(ahead * 60);
        const bool after = IsClearDaylightAt(boundary);
        if (after == clearAfter && before != clearAfter)
            return boundary;
        before = after;
    }
    return KSDateTime();
}

KSDateTime ScenWeatherRegion::FindWeatherChange(const KSDateTime& time) const {
    return FindClearDaylightEdge(time, false);
}

KSDateTime ScenWeatherRegion::FindWeatherChange2(const KSDateTime& time) const {
    return FindClearDaylightEdge(time, true);
}

CKepFloat ScenWeatherRegion::GetMovementFactorAt(int32_t column) const {
    HourlyWeather weather;
    GetWeatherNow(weather);
    // Both stay at 1 when there is no scenario or map to look them up in.
    CKepFloat visibility(1);
    CKepFloat light(1);
    if (const ScenScenario* scenario = ScenScenario::Get(); scenario && scenario->GetMap()) {
        visibility = scenario->GetMap()->GetVisibilityFactor(GetWeatherIndex(weather));
        light = scenario->GetMap()->GetWeatherFactor(GetLightIndex(weather, m_moonPhase));
    }
    const CKepFloat seen = FixedInterpolate(light, kDimmestLight, CKepFloat(1));
    // The limits cover visibility and light only. The ground factor is applied afterwards and can
    // take the result below kSlowestWeather.
    const CKepFloat factor = std::clamp(visibility * seen, kSlowestWeather, CKepFloat(1));
    // A ground type or column outside the table takes the nearest edge instead of reading past it.
    const size_t ground =
        static_cast<size_t>(std::clamp<int32_t>(weather.groundType, 0, kGroundFactors.size() - 1));
    const size_t movementColumn = static_cast<size_t>(std::clamp(column, 0, kMovementColumns - 1));
    return factor * kGroundFactors[ground][movementColumn];
}

void ScenWeatherRegion::GenerateWeather(int32_t weatherSetting) {
    // Historical weather keeps its stored base types, but its hours are still recomputed below.
    if (weatherSetting != kHistoricalWeather)
        DrawPatterns(weatherSetting);
    // This must follow the patterns, because each hour is derived from the base types they set.
    DrawHours();
    Changed();
}

void ScenWeatherRegion::DrawPatterns(int32_t weatherSetting) {
    const auto& weights =
        m_patternWeights[static_cast<size_t>(std::clamp(weatherSetting, 0, kWeightGroups - 1))];
    const CKepFloat same = weights[kSameWeight];
    const CKepFloat rain = weights[kRainWeight];
    const CKepFloat late = weights[kLateRainWeight];
    const CKepFloat fog = weights[kFogWeight];
    // A copy, because it shrinks from day to day while the stored weight must stay as it is.
    CKepFloat clear = weights[kClearWeight];
    // The first day keeps its stored weather, which also gives the second day something to repeat.
    // Going upwards matters: a repeated day copies the day before after that one has been settled.
    for (size_t day = 1; day < m_days.size(); ++day) {
        ScenDailyWeather& record = m_days[day];
        const std::array<std::pair<CKepFloat, int32_t>, 4> choices = {{{clear, ScenDailyWeather::kClear},
                                                                       {rain, ScenDailyWeather::kRain},
                                                                       {late, ScenDailyWeather::kLateRain},
                                                                       {fog, ScenDailyWeather::kFog}}};
        // The draw is a point along the weights laid end to end, with the share for repeating
        // last. With the defaults of group 0, each raw 2048, a raw draw of 5000 passes clear (2952
        // left) and rain (904 left) and falls within late rain.
        CKepFloat x = (clear + rain + late + fog + same) * KSRandom::Next();
        bool drawn = false;
        for (const auto& [weight, pattern] : choices) {
            if (x < weight) {
                record.ApplyPattern(pattern);
                drawn = true;
                break;
            }
            x -= weight;
        }
        // Otherwise the day repeats the weather of the day before under its own stored pattern.
        if (!drawn)
            for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
                record.GetHour(hour).baseType = m_days[day - 1].GetHour(hour).baseType;
        // Clear skies lose weight on every day, whichever pattern was drawn, and the total shrinks
        // with them, so the other choices gain. From a raw 2048 in steps of 205 the weight reaches
        // 0 after ten days, and the max stops it from going negative.
        clear = std::max(clear - kClearWeightDecay, CKepFloat());
    }
}

void ScenWeatherRegion::DrawHours() {
    if (m_days.empty())
        return;
    // The very first hour has no predecessor, so it is derived from its own stored values.
    HourlyWeather previous = m_days.front().GetHour(0);
    // The previous hour carries over from one day to the next, so hour 0 follows from hour 23 of
    // the day before without a break at midnight.
    for (ScenDailyWeather& record : m_days) {
        for (int32_t hourIndex = 0; hourIndex < HourlyWeather::kHours; ++hourIndex) {
            HourlyWeather& hour = record.GetHour(hourIndex);
            hour.strength = NextWeatherStrength(hour.baseType, previous.baseType, previous.strength);
            hour.temperature = NextTemperature(hour.baseType, hour.sunState, previous.temperature);
            hour.windDirection = NextWindDirection(previous.windDirection);
            // Wind strength follows the base type of the hour before, not that of the hour being
            // filled.
            hour.windStrength = NextWindStrength(previous.baseType);
            // Taken only once all four values are set, so that the next hour builds on the new
            // ones rather than the stored ones.
            previous = hour;
        }
    }
}
