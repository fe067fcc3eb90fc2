/*
 * Checks the weather of a scenario: the fixed daily cycle of light and sun, the lookups by time
 * that read it, the random draws that generate it, its stored form and the hourly event. The
 * region tests share a fixture that starts at 10:00, so a day record runs from 10:00 to 10:00 and
 * not from midnight. The draw tests search for a generator state whose next draws lead into a
 * chosen branch, set it and compare the outcome with a table. The random generator is shared by
 * all callers, so its state has to be set directly before the call being measured.
 */
#include "foundation/KSRandom.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/core/WeatherDraws.h"
#include "scenario/events/ScenWeatherEvent.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// The darkest phase: in the light index test below, phase 4 gives the highest night index, 5.
constexpr int32_t kNewMoon = 4;

// The fixture's scenario with its start moved to 10:00 of a day.
class WeatherRegionTest : public ::testing::Test {
protected:
    // The root's current time is set along with its start, because the tests that ask about "now"
    // read it from there. The end lies 3 x 1440 minutes later, three whole days.
    WeatherRegionTest() {
        fixture.GetRoot().SetStartTime(Start());
        fixture.GetRoot().SetEndTime(Start() + KSDuration(3 * 1440));
        fixture.GetRoot().SetCurrentTime(Start());
    }

    static KSDateTime Start() { return ScenarioFixture::AtDate(1944, 9, 17, 10, 0); }
    // Names a calendar day, not a day record: At(1, 8) is the next morning but only 22 hours after
    // the start, so it still belongs to record 0. The day is added to 17 without turning the
    // month, so dayAfterStart must not pass 13.
    static KSDateTime At(int32_t dayAfterStart, int16_t hour, int16_t minute = 0) {
        return ScenarioFixture::AtDate(1944, 9, static_cast<int16_t>(17 + dayAfterStart), hour, minute);
    }

    // The days are left as constructed, so they follow the fixed cycle. The region is not entered
    // in the root; tests call it directly.
    ScenWeatherRegion* AddRegion(int32_t days) {
        auto* region = fixture.Add<ScenWeatherRegion>();
        for (int32_t day = 0; day < days; ++day)
            region->AddDay(ScenDailyWeather());
        return region;
    }

    ScenarioFixture fixture;
};

// Strings the hours of all days together so that two regions can be compared in one step.
// Patterns, moon phases and weights are not part of the comparison.
std::vector<HourlyWeather> HoursOf(const ScenWeatherRegion& region) {
    std::vector<HourlyWeather> hours;
    for (const ScenDailyWeather& day : region.GetDays())
        for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
            hours.push_back(day.GetHour(hour));
    return hours;
}

// The first state from which the next draws pass the tests in order, so that a rule's branches
// can be driven one by one.
int32_t StateForDraws(const std::vector<std::function<bool(int32_t)>>& tests) {
    // Each candidate state is tried afresh, counting up from 1. The tests apply to successive
    // draws, not to one: {AtLeast(1434), Below(2048)} wants a first draw of 1434 or more and a
    // second under 2048. Nothing bounds the search, so tests that no state can pass would never
    // return. The generator is left beyond the tested draws, and callers must set the returned
    // state again before using it. An empty list returns 1.
    for (int32_t state = 1;; ++state) {
        KSRandom::SetState(state);
        bool all = true;
        // After a failure the && skips the remaining draws too; the next candidate sets its own
        // state, so nothing carries over.
        for (const auto& test : tests)
            all = all && test(KSRandom::Next().GetRaw());
        if (all)
            return state;
    }
}

// Replays the draws from the given state and tells where the generator then stands. With 0 draws,
// as for the rows that use none, it reads back the state just set.
int32_t StateAfterDraws(int32_t state, int32_t draws) {
    KSRandom::SetState(state);
    for (int32_t draw = 0; draw < draws; ++draw)
        KSRandom::Next();
    return KSRandom::GetState();
}

// The limits are raw fixed-point values in which 4096 is 1, so Below(2048) asks for a draw under
// one half.
std::function<bool(int32_t)> Below(int32_t raw) {
    return [raw](int32_t draw) { return draw < raw; };
}

std::function<bool(int32_t)> AtLeast(int32_t raw) {
    return [raw](int32_t draw) { return draw >= raw; };
}
} // namespace

TEST_F(WeatherRegionTest, FixedCycleGivesLightSunAndTheDaysTurningHours) {
    // Each pair holds the light type and the sun state of one hour. Sun state 0 is night, 1 begins
    // at the sunrise hour 4 and 4 at the sunset hour 18. The night is split by light type: 3 from
    // the darkness hour 21 up to midnight, 0 from midnight to 03:00.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 2}, {1, 2}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3},
        {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 4}, {2, 4}, {2, 5}, {3, 0}, {3, 0}, {3, 0}};
    const ScenDailyWeather day;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(day.GetHour(hour).lightType, expected[static_cast<size_t>(hour)].first);
        EXPECT_EQ(day.GetHour(hour).sunState, expected[static_cast<size_t>(hour)].second);
    }
    EXPECT_EQ(day.GetSunsetHour(), 18);
    EXPECT_EQ(day.GetDarknessHour(), 21);
    EXPECT_EQ(day.GetSunriseHour(), 4);
}

TEST_F(WeatherRegionTest, NightAndSunsetTestsFollowTheHour) {
    const ScenWeatherRegion* region = AddRegion(3);
    for (int16_t hour = 0; hour < 24; ++hour) {
        SCOPED_TRACE(hour);
        // Sunset covers sun states 4 and 5, and dark covers state 0 on both sides of midnight.
        // Hours before 10:00 are read from record 0 and the later ones from record 1, which makes
        // no difference here because both hold the fixed cycle.
        EXPECT_EQ(region->IsSunsetNow(At(1, hour, 30)), hour >= 18 && hour <= 20);
        EXPECT_EQ(region->IsDarkNow(At(1, hour, 30)), hour <= 3 || hour >= 21);
    }
}

TEST_F(WeatherRegionTest, NextSunriseAndNightfallAreFoundTodayOrTomorrow) {
    const ScenWeatherRegion* region = AddRegion(3);
    EXPECT_EQ(region->FindNextSunrise(At(0, 22, 30)), At(1, 4));
    // The hour asked in counts as a find and its minutes are dropped: at 04:59 the answer is 04:00
    // of the same day, which lies before the time asked. Callers cannot rely on a later time.
    EXPECT_EQ(region->FindNextSunrise(At(1, 4, 59)), At(1, 4));
    EXPECT_EQ(region->FindNextNightfall(At(1, 12, 15)), At(1, 21));
    EXPECT_EQ(region->FindNextNightfall(At(1, 21, 45)), At(1, 21));
    // Day index 2 (from 10:00) is the last record: after its nightfall the days have ended.
    EXPECT_EQ(region->FindNextNightfall(At(3, 8)), At(3, 21));
    // This is 71 hours after the start, still record 2. Its 04:00 has passed and no further record
    // follows, so the null time comes back.
    EXPECT_EQ(region->FindNextSunrise(At(3, 9)), KSDateTime());
    EXPECT_EQ(AddRegion(0)->FindNextSunrise(At(0, 12)), KSDateTime());
}

TEST_F(WeatherRegionTest, LightIndexByHourAndMoonPhase) {
    // Moon phases 0 to 7 at night; dawn and dusk give 0; daylight 6.
    const std::vector<int32_t> night = {1, 2, 3, 4, 5, 4, 3, 2};
    for (int32_t moon = 0; moon < 8; ++moon) {
        SCOPED_TRACE(moon);
        for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
            const int32_t expected = (hour == 4 || hour == 20)   ? 0
                                     : (hour >= 5 && hour <= 19) ? 6
                                                                 : night[static_cast<size_t>(moon)];
            EXPECT_EQ(ScenWeatherRegion::GetLightIndex(HourlyWeather::ForHour(hour), moon), expected) << hour;
        }
    }
    // The night indices are symmetric about phase 4, so phases equally far from it, such as 7 and
    // 1, share index 2.
    EXPECT_EQ(ScenWeatherRegion::GetLightIndex(HourlyWeather::ForHour(1), 7),
              ScenWeatherRegion::GetLightIndex(HourlyWeather::ForHour(1), 1));
    // A phase past 7, like the sun state 6 below, has no index and gives -1, which a caller must
    // not use to look up a factor.
    EXPECT_EQ(ScenWeatherRegion::GetLightIndex(HourlyWeather::ForHour(1), 8), -1);
    HourlyWeather unknownSun;
    unknownSun.sunState = 6;
    EXPECT_EQ(ScenWeatherRegion::GetLightIndex(unknownSun, 0), -1);
}

TEST_F(WeatherRegionTest, WeatherIndexFromBaseTypeAndStrength) {
    struct Case {
        int32_t baseType;
        int32_t strength;
        int32_t index;
    };
    // The cases follow one rule for each base type: clear gives the strength less 1 but not under
    // 0, rain the strength itself, fog and snow the strength plus 1. Fog of strength 3 thus
    // reaches 4, and snow, whose strength is -1, comes out at 0. Base type 4 is unknown and gives
    // -1.
    for (const Case& c : std::vector<Case>{{0, 0, 0},
                                           {0, 1, 0},
                                           {0, 3, 2},
                                           {1, 0, 0},
                                           {1, 3, 3},
                                           {2, 1, 2},
                                           {2, 3, 4},
                                           {3, -1, 0},
                                           {3, 2, 3},
                                           {4, 1, -1}}) {
        HourlyWeather weather;
        weather.baseType = c.baseType;
        weather.strength = c.strength;
        EXPECT_EQ(ScenWeatherRegion::GetWeatherIndex(weather), c.index) << c.baseType << " " << c.strength;
    }
}

// Days count 1440-minute periods from the start, not midnights; the last day stands for any later
// one, and a region without days answers the fixed cycle's hour.
TEST_F(WeatherRegionTest, HoursAreLocatedFromTheStartTime) {
    struct Case {
        KSDateTime time;
        int32_t day;
        int32_t hour;
    };
    // At(2, 9, 59) is one minute short of two full periods, so it gives day 1, while the hour
    // stays that of the clock. At(0, 9) lies before the start and still gives day 0. The day is
    // not limited here, since LocateHour knows no region.
    for (const Case& c : std::vector<Case>{{At(1, 8), 0, 8},
                                           {At(1, 10), 1, 10},
                                           {At(0, 9), 0, 9},
                                           {At(5, 2), 4, 2},
                                           {At(2, 9, 59), 1, 9}}) {
        int32_t day = -1;
        int32_t hour = -1;
        ScenWeatherRegion::LocateHour(c.time, day, hour);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(hour, c.hour);
    }
    ScenWeatherRegion* region = AddRegion(2);
    ScenDailyWeather rainy;
    rainy.ApplyPattern(ScenDailyWeather::kRain);
    rainy.SetMoonPhase(kNewMoon);
    region->AddDay(rainy);
    HourlyWeather weather;
    // Nine days on is far beyond the three records, so the rainy last one answers for the weather,
    // the record and the moon alike.
    region->GetWeatherAt(At(9, 13), weather);
    EXPECT_EQ(weather, rainy.GetHour(13));
    EXPECT_EQ(region->GetDayRecord(At(9, 13)), &region->GetDays().back());
    region->UpdateMoonPhase(At(9, 13));
    EXPECT_EQ(region->GetMoonPhase(), kNewMoon);

    const ScenWeatherRegion* empty = AddRegion(0);
    EXPECT_EQ(empty->GetDayRecord(At(1, 1)), nullptr);
    empty->GetWeatherAt(At(1, 22), weather);
    EXPECT_EQ(weather, HourlyWeather::ForHour(22));
}

TEST_F(WeatherRegionTest, PatternsSetTheBaseTypesOfTheirHours) {
    ScenDailyWeather day;
    day.ApplyPattern(ScenDailyWeather::kFog);
    EXPECT_EQ(day.GetPattern(), ScenDailyWeather::kFog);
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        EXPECT_EQ(day.GetHour(hour).baseType,
                  hour >= 4 && hour <= 11 ? HourlyWeather::kFog : HourlyWeather::kClearSkies);
    // A second pattern replaces the first instead of adding to it: hours 4 to 11 lose their fog
    // and become clear again.
    day.ApplyPattern(ScenDailyWeather::kLateRain);
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        EXPECT_EQ(day.GetHour(hour).baseType, hour >= 12 ? HourlyWeather::kRain : HourlyWeather::kClearSkies);
    // An hour equal in all nine fields compares equal, from whichever day it is read.
    ScenDailyWeather other;
    other.ApplyPattern(ScenDailyWeather::kLateRain);
    EXPECT_EQ(day.GetHour(15), other.GetHour(15));
    // Both hours have rain and light type 2, but the sun state is 3 at 15:00 and 4 at 18:00, which
    // is enough to make them unequal.
    EXPECT_FALSE(day.GetHour(15) == day.GetHour(18));
}

TEST_F(WeatherRegionTest, ClearDaylightAndMovementFactorFollowTheCurrentHour) {
    // The terrain has to outlive the scope that uses its map, so it is declared first; locals are
    // destroyed in reverse order.
    const TerrainFixtureMap terrain([](MapSketch&) {}, TerrainFixtureMap::Rasteriser::kRectangles);
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    Map& map = const_cast<Map&>(terrain.GetMap());
    // Visibility factors are looked up by weather index, the weather factor by light index. Rain
    // of strength 2 has weather index 2 and so takes 2048, while 22:00 at moon phase 0 has light
    // index 1 and so takes 1024, the 0.25 in the sum below.
    map.SetVisibilityFactor(0, CKepFloat(1));
    map.SetVisibilityFactor(1, CKepFloat(1));
    map.SetVisibilityFactor(2, CKepFloat::FromRaw(2048));
    map.SetWeatherFactor(1, CKepFloat::FromRaw(1024));
    ScenWeatherRegion* region = AddRegion(1);
    ScenDailyWeather day;
    day.GetHour(12).groundType = HourlyWeather::kMuddy;
    day.GetHour(13).baseType = HourlyWeather::kSnow;
    day.GetHour(14).baseType = HourlyWeather::kRain;
    day.GetHour(14).strength = 2;
    region->AddDay(day);
    // The hours all lie after 10:00, so At(1, hour) reads the second record, the one changed
    // above. The night value is 0.55 x 4096 = 2252.8, cut to 2252. Mud lowers the factor by
    // column, to 0.5 in column 1 and 0.3 in column 2, without ending clear daylight.
    struct Case {
        int16_t hour;
        int32_t column;
        bool clearDaylight;
        int32_t factor;
    };
    // Night under a full moon: 0.4 + 0.6 x 0.25 = 0.55 of the clear factor.
    for (const Case& c : std::vector<Case>{{11, 0, true, 4096},
                                           {12, 1, true, 2048},
                                           {12, 2, true, 1229},
                                           {13, 0, true, 4096},
                                           {14, 0, false, 2048},
                                           {22, 0, false, 2252}}) {
        SCOPED_TRACE(c.hour);
        fixture.GetRoot().SetCurrentTime(At(1, c.hour));
        EXPECT_EQ(region->IsClearDaylightNow(), c.clearDaylight);
        EXPECT_EQ(region->GetMovementFactorAt(c.column).GetRaw(), c.factor);
    }
}

// The clear factor times 0.55 is still held to at least 0.2.
TEST_F(WeatherRegionTest, MovementFactorIsHeldAboveAFifth) {
    const TerrainFixtureMap terrain([](MapSketch&) {}, TerrainFixtureMap::Rasteriser::kRectangles);
    const ScopedScenarioMap inUse(fixture.GetRoot(), terrain.GetMap());
    Map& map = const_cast<Map&>(terrain.GetMap());
    map.SetVisibilityFactor(0, CKepFloat::FromRaw(410));
    ScenWeatherRegion* region = AddRegion(1);
    fixture.GetRoot().SetCurrentTime(At(0, 12));
    // The visibility factor of 410 is about 0.1, so the floor takes over: 0.2 x 4096 = 819.2, cut
    // to 819. Column 9 meets the same floor.
    EXPECT_EQ(region->GetMovementFactorAt(0).GetRaw(), 819);
    EXPECT_EQ(region->GetMovementFactorAt(9).GetRaw(), 819);
}

// A first draw under 1434, about 0.35, settles on strength 0. Otherwise a second draw under one
// half gives 3, and failing that a third chooses between 2 and 1. Each step needs a new draw;
// reusing the first would shift the odds.
TEST(WeatherDrawsTest, RainAfterClearTakesUpToThreeFreshDraws) {
    struct Case {
        std::vector<std::function<bool(int32_t)>> draws;
        int32_t strength;
    };
    for (const Case& c : std::vector<Case>{{{Below(1434)}, 0},
                                           {{AtLeast(1434), Below(2048)}, 3},
                                           {{AtLeast(1434), AtLeast(2048), Below(2048)}, 2},
                                           {{AtLeast(1434), AtLeast(2048), AtLeast(2048)}, 1}}) {
        const int32_t state = StateForDraws(c.draws);
        KSRandom::SetState(state);
        EXPECT_EQ(NextWeatherStrength(HourlyWeather::kRain, HourlyWeather::kClearSkies, 0), c.strength);
        EXPECT_EQ(KSRandom::GetState(), StateAfterDraws(state, static_cast<int32_t>(c.draws.size())));
    }
}

TEST(WeatherDrawsTest, StrengthWithoutDrawsAndDrift) {
    struct Case {
        int32_t base;
        int32_t previous;
        int32_t strength;
    };
    // Clear after rain or fog is heavy (weather index 2); snow anywhere has no strength.
    for (const Case& c : std::vector<Case>{
             {0, 1, 3}, {0, 2, 3}, {0, 3, -1}, {1, 2, 0}, {2, 0, 1}, {2, 1, 2}, {3, 0, -1}, {1, 3, -1}}) {
        // The last argument, 2, is the strength of the hour before. These changes of base type are
        // settled by the table alone, so the generator must stand where it stood: fog after clear
        // gives 1 and fog after rain 2, both without a draw.
        KSRandom::Seed(5);
        const int32_t before = KSRandom::GetState();
        EXPECT_EQ(NextWeatherStrength(c.base, c.previous, 2), c.strength) << c.base << " " << c.previous;
        EXPECT_EQ(KSRandom::GetState(), before);
    }
    // With the base type unchanged, a first draw under one half keeps the strength and otherwise a
    // second draw moves it, held within 0 to 3. Upwards from 3 it stays 3, and downwards from 0 it
    // stays 0.
    KSRandom::SetState(StateForDraws({AtLeast(2048), Below(2048)}));
    EXPECT_EQ(NextWeatherStrength(HourlyWeather::kClearSkies, HourlyWeather::kClearSkies, 3), 3);
    KSRandom::SetState(StateForDraws({AtLeast(2048), AtLeast(2048)}));
    EXPECT_EQ(NextWeatherStrength(HourlyWeather::kFog, HourlyWeather::kFog, 0), 0);
    KSRandom::SetState(StateForDraws({Below(2048)}));
    EXPECT_EQ(NextWeatherStrength(HourlyWeather::kRain, HourlyWeather::kRain, 2), 2);
}

TEST(WeatherDrawsTest, TemperatureRowsAndTheirLimits) {
    struct Case {
        int32_t base;
        int32_t sun;
        int32_t previous;
        std::vector<std::function<bool(int32_t)>> draws;
        int32_t temperature;
    };
    // Base type and sun state choose the row, and the draws choose the step in it. In row 0, 2 a
    // draw under 2458, or 0.6, turns 11 into 13, but 12 also ends at 13. The whole range ends at
    // -5 and 25. Fog needs no draw: it falls from 6 to 5 at night and rises from 4 to 5 at
    // sunrise. Snow and the unknown sun state 6 keep the temperature.
    for (const Case& c : std::vector<Case>{{0, 0, 8, {AtLeast(819)}, 7},
                                           {0, 5, 8, {Below(819)}, 6},
                                           {0, 2, 11, {Below(2458)}, 13},
                                           {0, 2, 12, {Below(2458)}, 13},
                                           {0, 4, 14, {Below(1638)}, 13},
                                           {0, 4, 13, {AtLeast(1638), Below(819)}, 12},
                                           {1, 3, 8, {AtLeast(1638), AtLeast(1230)}, 7},
                                           {1, 3, 8, {AtLeast(1638), Below(1230)}, 8},
                                           {2, 0, 6, {}, 5},
                                           {2, 1, 4, {}, 5},
                                           {2, 3, 25, {}, 25},
                                           {0, 0, -5, {AtLeast(819)}, -5},
                                           {3, 3, 8, {}, 8},
                                           {0, 6, 8, {}, 8}}) {
        const int32_t state = StateForDraws(c.draws);
        KSRandom::SetState(state);
        EXPECT_EQ(NextTemperature(c.base, c.sun, c.previous), c.temperature)
            << c.base << " " << c.sun << " " << c.previous;
        EXPECT_EQ(KSRandom::GetState(), StateAfterDraws(state, static_cast<int32_t>(c.draws.size())));
    }
}

TEST(WeatherDrawsTest, WindTurnsWestAndScalesByFifthPowers) {
    struct Case {
        int32_t previous;
        std::vector<std::function<bool(int32_t)>> draws;
        int32_t direction;
    };
    for (const Case& c : std::vector<Case>{{5, {Below(2048)}, 5},
                                           {5, {AtLeast(2048), Below(2867)}, 2},
                                           {5, {AtLeast(2867), Below(3277)}, 3},
                                           {5, {AtLeast(3277), Below(3686)}, 1},
                                           {5, {AtLeast(3686), AtLeast(3641)}, 0},
                                           {5, {AtLeast(3686), Below(456)}, 0}}) {
        KSRandom::SetState(StateForDraws(c.draws));
        EXPECT_EQ(NextWindDirection(c.previous), c.direction);
    }
    // The scale is the largest k for which n to the fifth power reaches 10 to the power k. 63 to
    // the fifth is about 992 million, short of 10 to the ninth, so it gives 8; 64 to the fifth is
    // about 1074 million and gives 9. For 0 the scale is 0.
    const std::vector<std::pair<int32_t, int32_t>> scales = {
        {0, 0}, {1, 0}, {2, 1}, {3, 2}, {10, 5}, {16, 6}, {40, 8}, {63, 8}, {64, 9}, {100, 10}, {101, 10}};
    for (const auto& [n, scale] : scales)
        EXPECT_EQ(WindScale(n), scale) << n;
    EXPECT_EQ(NextWindStrength(7), -1);
}

TEST_F(WeatherRegionTest, GenerationIsDeterministicAndFollowsTheSeed) {
    // Seeding comes directly before the generation, so that no other draw can shift the sequence.
    auto generate = [this](int32_t seed) {
        ScenWeatherRegion* region = AddRegion(3);
        KSRandom::Seed(seed);
        region->GenerateWeather(2);
        return region;
    };
    const ScenWeatherRegion* first = generate(1944);
    EXPECT_EQ(HoursOf(*first), HoursOf(*generate(1944)));
    EXPECT_NE(HoursOf(*first), HoursOf(*generate(1945)));
    // Strength / temperature / wind direction / wind strength of each hour of the first day.
    std::string table;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
        const HourlyWeather& weather = first->GetDays()[0].GetHour(hour);
        table += std::to_string(weather.strength) + "/" + std::to_string(weather.temperature) + "/" +
                 std::to_string(weather.windDirection) + "/" + std::to_string(weather.windStrength) + " ";
    }
    // This table holds the result of seed 1944 exactly. One draw more, or two in another order,
    // shifts the values after it, so the table has to be renewed when the draws are changed on
    // purpose.
    EXPECT_EQ(table,
              "0/7/3/4 1/6/2/5 1/4/2/6 1/3/2/7 1/4/2/7 1/5/7/7 0/7/7/6 0/9/3/7 0/11/3/2 0/13/3/4 0/15/5/7 "
              "0/17/5/5 0/18/5/6 0/20/5/7 0/22/3/6 0/24/2/4 0/25/2/7 0/25/2/6 0/24/2/4 0/23/2/6 "
              "0/22/2/2 1/21/1/5 1/20/1/7 0/19/2/3 ");
}

TEST_F(WeatherRegionTest, HistoricalWeatherAndSingleDaysKeepTheirPatterns) {
    // Both settings keep the base types entered beforehand and work out the strengths from them.
    // Setting 1 is driven with a single day, setting 3 with rain following the fog.
    for (int32_t setting : {1, 3}) {
        SCOPED_TRACE(setting);
        ScenWeatherRegion* region = AddRegion(0);
        ScenDailyWeather fog;
        fog.ApplyPattern(ScenDailyWeather::kFog);
        ScenDailyWeather rain;
        rain.ApplyPattern(ScenDailyWeather::kRain);
        region->AddDay(fog);
        if (setting == 3)
            region->AddDay(rain);
        KSRandom::Seed(3);
        region->GenerateWeather(setting);
        EXPECT_EQ(region->GetDays()[0].GetPattern(), ScenDailyWeather::kFog);
        EXPECT_EQ(region->GetDays()[0].GetHour(6).baseType, HourlyWeather::kFog);
        if (setting == 3) {
            EXPECT_EQ(region->GetDays()[1].GetHour(2).baseType, HourlyWeather::kRain);
        }
        // Fog at 04:00 after a clear 03:00 has strength 1; light and sun keep the cycle.
        EXPECT_EQ(region->GetDays()[0].GetHour(4).strength, 1);
        EXPECT_EQ(region->GetDays()[0].GetHour(4).sunState, HourlyWeather::kSunrise);
    }
}

// A day whose draw falls in the repeat weight copies the base types of the day before; the clear
// weight shrinks by 205 a day but not below 0.
TEST_F(WeatherRegionTest, PatternDrawsUseTheSettingsWeights) {
    ScenWeatherRegion* region = AddRegion(0);
    ScenDailyWeather rain;
    rain.ApplyPattern(ScenDailyWeather::kRain);
    region->AddDay(rain);
    region->AddDay(ScenDailyWeather());
    region->AddDay(ScenDailyWeather());
    for (int32_t weight = 0; weight < ScenWeatherRegion::kWeights; ++weight)
        region->SetPatternWeight(0, weight, CKepFloat());
    // All other weights of row 0 are 0 now, so every pattern draw must fall to the repeat weight,
    // whatever the seed. The row number is the setting passed to GenerateWeather.
    region->SetPatternWeight(0, ScenWeatherRegion::kSameWeight, CKepFloat(1));
    KSRandom::Seed(11);
    region->GenerateWeather(0);
    // Day 0 keeps its rain, day 1 copies it and day 2 copies day 1. The copy reaches the hours but
    // not the pattern, which still reads clear; the two can therefore disagree.
    for (int32_t day = 1; day < 3; ++day) {
        EXPECT_EQ(region->GetDays()[static_cast<size_t>(day)].GetPattern(), ScenDailyWeather::kClear);
        EXPECT_EQ(region->GetDays()[static_cast<size_t>(day)].GetHour(9).baseType, HourlyWeather::kRain);
    }
    region->SetPatternWeight(0, ScenWeatherRegion::kSameWeight, CKepFloat());
    region->SetPatternWeight(0, ScenWeatherRegion::kClearWeight, CKepFloat::FromRaw(205));
    region->SetPatternWeight(0, ScenWeatherRegion::kFogWeight, CKepFloat::FromRaw(1));
    // Clear holds 205 of the 206 in play, a share of about 0.995, and a draw under 4000 is less
    // than 0.977, so day 1 falls to clear. The shrink by 205 then leaves only the fog weight for
    // day 2.
    KSRandom::SetState(StateForDraws({Below(4000)}));
    region->GenerateWeather(0);
    // Day 1 drew clear from the full weight; day 2 had none left and drew fog.
    EXPECT_EQ(region->GetDays()[1].GetPattern(), ScenDailyWeather::kClear);
    EXPECT_EQ(region->GetDays()[2].GetPattern(), ScenDailyWeather::kFog);
    // The shrinking does not touch the stored weight, so another generation starts from the full
    // 205 again.
    EXPECT_EQ(region->GetPatternWeight(0, ScenWeatherRegion::kClearWeight).GetRaw(), 205);
}

TEST_F(WeatherRegionTest, StoredFormRoundTripsInBothLayouts) {
    ScenWeatherRegion* region = AddRegion(0);
    region->SetName("Rhine");
    ScenDailyWeather day;
    day.ApplyPattern(ScenDailyWeather::kLateRain);
    day.SetMoonPhase(6);
    // The fields are set to values of their own at different hours, with negatives for strength
    // and temperature, so that a byte read in the wrong place or without its sign shows up when
    // the hours are compared.
    day.GetHour(3).strength = -1;
    day.GetHour(5).temperature = -4;
    day.GetHour(7).groundType = HourlyWeather::kIce;
    day.GetHour(8).windDirection = 7;
    day.GetHour(9).windStrength = 9;
    day.GetHour(10).seaState = 2;
    region->AddDay(day);
    region->SetPatternWeight(1, ScenWeatherRegion::kFogWeight, CKepFloat::FromRaw(777));
    region->UpdateMoonPhase(Start());
    // The layout changes at version 46; 45 and -1 both take the older, longer one.
    for (int32_t version : {46, 45, -1}) {
        SCOPED_TRACE(version);
        const std::string bytes = StoreAtVersion(*region, version, &fixture.GetScenarioDatabase());
        // Name, count, 2 + 24 x 16 bytes of the day, 80 of weights, the moon; old layouts more.
        const size_t compact = 4 + 5 + 4 + 2 + 24 * 16 + 80 + 1;
        // The compact form comes to 480 bytes. The older one adds 2 for each hour and 18 more,
        // which makes 546.
        EXPECT_EQ(bytes.size(), version >= 46 ? compact : compact + 24 * 2 + 18);
        ScenWeatherRegion loaded;
        ASSERT_TRUE(LoadAtVersion(loaded, bytes, version, &fixture.GetScenarioDatabase()));
        EXPECT_EQ(loaded.GetName(), "Rhine");
        EXPECT_EQ(HoursOf(loaded), HoursOf(*region));
        EXPECT_EQ(loaded.GetDays()[0].GetMoonPhase(), 6);
        EXPECT_EQ(loaded.GetDays()[0].GetPattern(), ScenDailyWeather::kLateRain);
        EXPECT_EQ(loaded.GetMoonPhase(), 6);
        EXPECT_EQ(loaded.GetPatternWeight(1, ScenWeatherRegion::kFogWeight).GetRaw(), 777);
        // Nothing above sets this weight, so it shows the default, 1638 or about 0.4, coming
        // through unchanged.
        EXPECT_EQ(loaded.GetPatternWeight(2, ScenWeatherRegion::kSameWeight).GetRaw(), 1638);
    }
}

// Bytes out of range from a damaged file are held to their ranges; a count beyond the bytes left
// is refused before anything is allocated.
TEST_F(WeatherRegionTest, DamagedBytesAreHeldToTheirRanges) {
    VersionedArchive archive(46, nullptr);
    // Writes one day by hand in the compact layout: the count, the day's two bytes and then 16
    // bytes an hour (1 + 1 + 4 + 1 + 1 + 4 + 4). A change of that layout has to be followed here.
    archive.Long(1).Byte(0).Byte(200);
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour)
        archive.Byte(9).Byte(120).Long(8).Byte(17).Byte(250).Long(0).Long(0);
    CKepVector<ScenDailyWeather> days;
    ASSERT_TRUE(LoadAtVersion(days, archive.GetBytes(), 46, nullptr));
    const HourlyWeather& hour = days[0].GetHour(12);
    // Base type 9 comes back as snow, the last known type; anything higher would have no weather
    // index.
    EXPECT_EQ(hour.baseType, HourlyWeather::kSnow);
    EXPECT_EQ(hour.strength, 3);
    EXPECT_EQ(hour.groundType, HourlyWeather::kIce);
    EXPECT_EQ(hour.windDirection, 7);
    EXPECT_EQ(hour.sunState, HourlyWeather::kHighSun);
    VersionedArchive huge(46, nullptr);
    // At 386 bytes a day this count would need more than 38 million bytes, and a single one
    // follows.
    huge.Long(100000).Byte(0);
    EXPECT_THROW(LoadAtVersion(days, huge.GetBytes(), 46, nullptr), CKepException);
}

// Every region takes up the moon of the event's day, and the next event comes an hour after this
// one's own time, with or without regions.
TEST_F(WeatherRegionTest, TheWeatherEventRefreshesTheMoonAndKeepsTheHourlyChain) {
    for (int32_t regions : {2, 0}) {
        SCOPED_TRACE(regions);
        // A new fixture for each round keeps the regions and queued events of one round out of the
        // next. Here the regions are entered in the root, where the event looks for them.
        ScenarioFixture local;
        std::vector<ScenWeatherRegion*> added;
        for (int32_t index = 0; index < regions; ++index) {
            auto* region = local.Add<ScenWeatherRegion>();
            ScenDailyWeather day;
            day.SetMoonPhase(3 + index);
            region->AddDay(day);
            local.GetRoot().AddWeatherRegion(region);
            added.push_back(region);
        }
        auto* event = local.Add<ScenWeatherEvent>();
        // The event runs two minutes late, at 62 instead of 60. Its successor is due at 120 and
        // not 122, so delays do not add up along the chain.
        event->SetTime(ScenarioFixture::AtMinute(60));
        local.GetRoot().SetCurrentTime(ScenarioFixture::AtMinute(62));
        event->Execute();
        for (int32_t index = 0; index < regions; ++index)
            EXPECT_EQ(added[static_cast<size_t>(index)]->GetMoonPhase(), 3 + index);
        // The event was executed directly and never queued, so the one entry can only be its
        // successor.
        ASSERT_EQ(local.GetRoot().GetEventQueue().size(), 1U);
        const ScenEvent* next = local.GetRoot().GetEventQueue().begin()->Get();
        EXPECT_EQ(next->GetEventType(), ScenEvent::kTypeWeather);
        EXPECT_EQ(next->GetTime(), ScenarioFixture::AtMinute(120));
    }
}
