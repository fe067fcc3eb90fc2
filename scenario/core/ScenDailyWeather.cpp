/*
 * Holds and stores one day's hourly weather, and answers when the sun rises and sets. The
 * constructor lays down the fixed cycle of light and sun; serializing and applying a pattern
 * change the other values around it. Both the fog and late rain patterns and the sun queries read
 * that cycle, so it must be in place first.
 */
#include "scenario/core/ScenDailyWeather.h"

#include "persistence/CKepArchive.h"

#include <algorithm>

namespace {
// A byte field written as its low 8 bits and held to first..last when read back.
void SerializeByteInRange(CKepArchive& archive, int32_t& field, int32_t first, int32_t last) {
    // Only the low 8 bits are written, so 260 is stored as 4; the clamp works on what was read,
    // not on the value before the save.
    uint8_t byte = static_cast<uint8_t>(field);
    archive.SerializeByte(byte);
    if (!archive.IsStoring())
        field = std::clamp<int32_t>(byte, first, last);
}

// The strength is read back as a signed byte: the generator's -1 (no strength) survives a save.
void SerializeStrength(CKepArchive& archive, int32_t& field) {
    // The byte has to be signed: -1 read as unsigned would be 255, which the clamp would turn into
    // 3, the greatest strength.
    int8_t byte = static_cast<int8_t>(field);
    archive.SerializeByte(byte);
    if (!archive.IsStoring())
        field = std::clamp<int32_t>(byte, -1, 3);
}

// Moves the archive past one byte of the older layout and drops its value.
void SerializeLegacyByte(CKepArchive& archive) {
    uint8_t legacy = 0;
    archive.SerializeByte(legacy);
}

void SerializeHour(CKepArchive& archive, HourlyWeather& hour, bool legacy) {
    if (legacy)
        SerializeLegacyByte(archive);
    SerializeByteInRange(archive, hour.baseType, HourlyWeather::kClearSkies, HourlyWeather::kSnow);
    SerializeStrength(archive, hour.strength);
    archive.SerializeLong(hour.temperature);
    SerializeByteInRange(archive, hour.groundType, HourlyWeather::kNormal, HourlyWeather::kIce);
    SerializeByteInRange(archive, hour.windDirection, 0, HourlyWeather::kWindDirections - 1);
    archive.SerializeLong(hour.windStrength);
    archive.SerializeLong(hour.seaState);
    if (legacy)
        SerializeLegacyByte(archive);
}
} // namespace

ScenDailyWeather::ScenDailyWeather() {
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        GetHour(hour) = HourlyWeather::ForHour(hour);
}

void ScenDailyWeather::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(m_moonPhase);
    archive.SerializeAsByte(m_pattern);
    // Decided once for the whole day, because the extra bytes surround each hour: a wrong answer
    // would shift every value after the first hour's start.
    const bool legacy = archive.GetVersion() < kCompactHoursVersion;
    for (HourlyWeather& hour : m_hours)
        SerializeHour(archive, hour, legacy);
}

// Only the base type changes; strength, temperature, ground and wind keep their values. An unknown
// pattern is recorded but leaves the base types as they were.
void ScenDailyWeather::ApplyPattern(int32_t pattern) {
    m_pattern = pattern;
    for (HourlyWeather& hour : m_hours) {
        switch (pattern) {
        case kClear:
            hour.baseType = HourlyWeather::kClearSkies;
            break;
        case kRain:
            hour.baseType = HourlyWeather::kRain;
            break;
        case kFog:
            hour.baseType = hour.lightType == HourlyWeather::kDayMorning ? HourlyWeather::kFog
                                                                         : HourlyWeather::kClearSkies;
            break;
        case kLateRain:
            hour.baseType =
                hour.lightType == HourlyWeather::kAfternoon || hour.lightType == HourlyWeather::kEvening
                    ? HourlyWeather::kRain
                    : HourlyWeather::kClearSkies;
            break;
        default:
            break;
        }
    }
}

// The two states must be in adjacent hours, and the scan does not wrap past the last hour. With no
// sun up to hour 5 and sunrise at hour 6, asking for sunrise after no sun returns 6.
int32_t ScenDailyWeather::FindSunChange(int32_t before, int32_t state, int32_t none) const {
    int32_t previous = HourlyWeather::kNoSun;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
        const int32_t current = GetHour(hour).sunState;
        if (current == state && previous == before)
            return hour;
        previous = current;
    }
    return none;
}

int32_t ScenDailyWeather::GetSunsetHour() const {
    return FindSunChange(HourlyWeather::kHighSun, HourlyWeather::kSunSetting, 0);
}

int32_t ScenDailyWeather::GetDarknessHour() const {
    // Dark hours from midnight on do not match, since hour 0 is compared with no sun rather than
    // with sunset.
    return FindSunChange(HourlyWeather::kSunset, HourlyWeather::kNoSun, 0);
}

int32_t ScenDailyWeather::GetSunriseHour() const {
    return FindSunChange(HourlyWeather::kNoSun, HourlyWeather::kSunrise, -1);
}

int32_t ScenDailyWeather::GetDaybreakHour() const {
    return FindSunChange(HourlyWeather::kNoSun, HourlyWeather::kSunrise, 0);
}
