/*
 * Derives an hour's weather strength, temperature and wind from the previous hour by random draws.
 * Strength and temperature first branch on the base type, then on the previous type or the sun's
 * state, and small helpers turn single draws into steps of one. All of it shares the KSRandom
 * stream, so the number and order of draws are part of the result: adding, dropping or reordering
 * one shifts everything drawn afterwards.
 */
#include "scenario/core/WeatherDraws.h"

#include "foundation/KSRandom.h"
#include "scenario/core/HourlyWeather.h"

#include <algorithm>

namespace {
// Probabilities as 20.12 fractions.
constexpr int32_t kP20 = 819;
constexpr int32_t kP30 = 1229;
constexpr int32_t kP35 = 1434;
constexpr int32_t kP40 = 1638;
constexpr int32_t kP50 = 2048;
constexpr int32_t kP60 = 2458;
constexpr int32_t kP70 = 2867;
constexpr int32_t kP80 = 3277;
constexpr int32_t kP90 = 3686;

constexpr int32_t kMaxStrength = 3;
constexpr int32_t kHeavy = 3;
constexpr int32_t kModerate = 2;
constexpr int32_t kLight = 1;
// Marks an hour whose strength has no meaning, as distinct from strength 0.
constexpr int32_t kNoStrength = -1;
constexpr int32_t kMinTemperature = -5;
constexpr int32_t kMaxTemperature = 25;
constexpr int32_t kMildTemperature = 13;
constexpr int32_t kColdTemperature = 5;
constexpr int32_t kWest = 2;
constexpr int32_t kNorthWest = 3;
constexpr int32_t kSouthWest = 1;

int32_t Draw() {
    return KSRandom::Next().GetRaw();
}

// One draw against a raw 20.12 bound: 819 of 4096 is 20%.
bool Chance(int32_t probability) {
    return Draw() < probability;
}

// Half the time the strength stays; otherwise it steps up or down with equal chance, which costs a
// second draw. The clamp turns a step past either end into no change, so 3 can only stay or fall
// to 2.
int32_t Drift(int32_t strength) {
    if (!Chance(kP50))
        strength += Chance(kP50) ? 1 : -1;
    return std::clamp(strength, 0, kMaxStrength);
}

// Rain breaking on a clear hour: each step of strength a fresh draw.
int32_t RainAfterClear() {
    // With the draws taken in turn, 35% end at 0, half of the remaining 65% are heavy, and the
    // rest split evenly between moderate and light, about 16% each.
    if (Chance(kP35))
        return 0;
    if (Chance(kP50))
        return kHeavy;
    return Chance(kP50) ? kModerate : kLight;
}

// Only a clear hour after a clear hour draws; clearing after rain or fog starts at the top
// strength without touching the random stream.
int32_t AfterClear(int32_t previousBaseType, int32_t previousStrength) {
    switch (previousBaseType) {
    case HourlyWeather::kClearSkies:
        return Drift(previousStrength);
    case HourlyWeather::kRain:
    case HourlyWeather::kFog:
        return kHeavy;
    default:
        return kNoStrength;
    }
}

int32_t AfterRain(int32_t previousBaseType, int32_t previousStrength) {
    switch (previousBaseType) {
    case HourlyWeather::kClearSkies:
        return RainAfterClear();
    case HourlyWeather::kRain:
        return Drift(previousStrength);
    case HourlyWeather::kFog:
        return 0;
    default:
        return kNoStrength;
    }
}

int32_t AfterFog(int32_t previousBaseType, int32_t previousStrength) {
    switch (previousBaseType) {
    case HourlyWeather::kClearSkies:
        return kLight;
    case HourlyWeather::kRain:
        return kModerate;
    case HourlyWeather::kFog:
        return Drift(previousStrength);
    default:
        return kNoStrength;
    }
}

// One degree more with the chance, one draw.
int32_t UpWith(int32_t probability) {
    return Chance(probability) ? 1 : 0;
}

int32_t DownWith(int32_t probability) {
    return -UpWith(probability);
}

// Fog holds the cold of the ground: it warms a cold morning surely, a mild one seldom.
int32_t FogWarming(int32_t t) {
    // The draw happens only from 5 degrees up; below that the random stream is left alone.
    return t < kColdTemperature ? 1 : UpWith(kP20);
}

int32_t ClearChange(int32_t sunState, int32_t t) {
    switch (sunState) {
    case HourlyWeather::kNoSun:
    case HourlyWeather::kSunset:
        return -1 + DownWith(kP20);
    case HourlyWeather::kSunrise:
        return 1;
    case HourlyWeather::kSunRising:
        // The chance stands first so that the draw is made at any temperature; swapping the
        // operands would skip it on warm hours. The extra degree needs t of 11 or less.
        return 1 + ((Chance(kP60) && t + 1 < kMildTemperature) ? 1 : 0);
    case HourlyWeather::kHighSun:
        return 1 + UpWith(kP80);
    case HourlyWeather::kSunSetting:
        // At 10 degrees, 40% of hours warm by one; of the other 60% a second draw cools a fifth,
        // 12% in all. Above 13 the first draw is still made, but the hour cools regardless.
        if (Chance(kP40) && t < kMildTemperature)
            return 1;
        return t > kMildTemperature ? -1 : DownWith(kP20);
    default:
        return 0;
    }
}

int32_t RainChange(int32_t sunState, int32_t t) {
    switch (sunState) {
    case HourlyWeather::kNoSun:
    case HourlyWeather::kSunset:
        return DownWith(kP20);
    case HourlyWeather::kSunrise:
        // The draw comes before the temperature test here too, so it is used up even on a mild
        // morning.
        return (Chance(kP60) && t < kMildTemperature) ? 1 : 0;
    case HourlyWeather::kSunRising:
        return UpWith(kP60);
    case HourlyWeather::kHighSun:
        if (Chance(kP40))
            return 1;
        // Reached by the 60% that did not warm; about 70% of these cool, so some 42% of hours fall
        // and 18% hold.
        return Draw() > kP30 ? -1 : 0;
    case HourlyWeather::kSunSetting:
        // 30% cool; a second draw for the rest warms a fifth of them, 14% in all.
        return Chance(kP30) ? -1 : UpWith(kP20);
    default:
        return 0;
    }
}

int32_t FogChange(int32_t sunState, int32_t t) {
    switch (sunState) {
    case HourlyWeather::kNoSun:
    case HourlyWeather::kSunset:
        // Above 5 degrees the fall is certain and takes no draw.
        return t > kColdTemperature ? -1 : DownWith(kP40);
    case HourlyWeather::kSunrise:
    case HourlyWeather::kSunRising:
    case HourlyWeather::kSunSetting:
        return FogWarming(t);
    case HourlyWeather::kHighSun:
        return 1;
    default:
        return 0;
    }
}
} // namespace

int32_t NextWeatherStrength(int32_t baseType, int32_t previousBaseType, int32_t previousStrength) {
    switch (baseType) {
    case HourlyWeather::kClearSkies:
        return AfterClear(previousBaseType, previousStrength);
    case HourlyWeather::kRain:
        return AfterRain(previousBaseType, previousStrength);
    case HourlyWeather::kFog:
        return AfterFog(previousBaseType, previousStrength);
    default:
        return kNoStrength;
    }
}

// Snow and unknown base types leave the change at 0 and make no draw.
int32_t NextTemperature(int32_t baseType, int32_t sunState, int32_t previousTemperature) {
    int32_t change = 0;
    switch (baseType) {
    case HourlyWeather::kClearSkies:
        change = ClearChange(sunState, previousTemperature);
        break;
    case HourlyWeather::kRain:
        change = RainChange(sunState, previousTemperature);
        break;
    case HourlyWeather::kFog:
        change = FogChange(sunState, previousTemperature);
        break;
    default:
        break;
    }
    // The limits apply after the change, so 25 with a change of 2 stays 25.
    return std::clamp(previousTemperature + change, kMinTemperature, kMaxTemperature);
}

int32_t NextWindDirection(int32_t previousDirection) {
    const int32_t draw = Draw();
    int32_t direction = previousDirection;
    // One draw is cut into bands: 50% keep the direction, 20% west, 10% north-west, 10%
    // south-west. The last 10% make a second draw for a direction from the whole range.
    if (draw < kP50)
        direction = previousDirection;
    else if (draw < kP70)
        direction = kWest;
    else if (draw < kP80)
        direction = kNorthWest;
    else if (draw < kP90)
        direction = kSouthWest;
    else
        direction = ToInt(CKepFloat(9) * KSRandom::Next());
    // Wraps a value past either end, including a previous direction that was already out of range
    // and was kept.
    if (direction < 0)
        return HourlyWeather::kWindDirections - 1;
    return direction >= HourlyWeather::kWindDirections ? 0 : direction;
}

// The previous hour's type sets the widest gust, and WindScale compresses it: rain draws up to
// 101, which gives 10, while fog stops at 21, which gives 6.
int32_t NextWindStrength(int32_t previousBaseType) {
    constexpr int32_t kClearGusts = 40;
    constexpr int32_t kRainGusts = 100;
    constexpr int32_t kFogGusts = 20;
    constexpr int32_t kSnowGusts = 81;
    switch (previousBaseType) {
    case HourlyWeather::kClearSkies:
        return WindScale(1 + RandomInt(kClearGusts));
    case HourlyWeather::kRain:
        return WindScale(1 + RandomInt(kRainGusts));
    case HourlyWeather::kFog:
        return WindScale(1 + RandomInt(kFogGusts));
    case HourlyWeather::kSnow:
        return WindScale(1 + ToInt(KSRandom::Next() * CKepFloat(kSnowGusts)));
    default:
        return -1;
    }
}

// n^5 fits in 64 bits for every n a draw gives (at most 101).
int32_t WindScale(int32_t n) {
    if (n < 1)
        return 0;
    const int64_t wide = n;
    const int64_t fifthPower = wide * wide * wide * wide * wide;
    int32_t scale = 0;
    // Counts the powers of ten up to n^5. For n = 10 that is 100000, so the count is 5; for n = 2
    // it is 32, so 1.
    for (int64_t power = 10; power <= fifthPower; power *= 10)
        ++scale;
    return scale;
}
