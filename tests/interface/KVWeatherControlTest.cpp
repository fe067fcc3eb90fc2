/*
 * Checks the side bar's weather picture, its tooltip and the visibility figure. The static
 * functions that round, describe and draw are tested on hand-made records. The placed control is
 * then driven by setting the scenario's clock and delivering the after-minute notification, in
 * that order, after which it must show the record of the current hour. A second fixture takes the
 * weather region away and expects an empty frame and no tooltip.
 */
#include "interface/sidebar/KVWeatherControl.h"

#include "foundation/ThreadResource.h"
#include "game/GameEventThread.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "tests/interface/SideBarControlFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a record from its five values; kind goes to baseType and amount to strength, the words
// the tests below use.
HourlyWeather Weather(int32_t light, int32_t kind, int32_t amount, int32_t ground, int32_t sun) {
    HourlyWeather weather;
    weather.lightType = light;
    weather.baseType = kind;
    weather.strength = amount;
    weather.groundType = ground;
    weather.sunState = sun;
    return weather;
}

const HourlyWeather kClearDay = Weather(HourlyWeather::kDayMorning, HourlyWeather::kClearSkies, 0, 0, 3);
const HourlyWeather kLightRainAtDusk = Weather(HourlyWeather::kEvening, HourlyWeather::kRain, 1, 1, 4);

TEST(KVWeatherTextTest, VisibilityIsShownToTheNearestHundredWithHalvesDown) {
    struct Case {
        int32_t metres;
        int32_t shown;
    };
    // The results equal (metres + 49) / 100 * 100 in whole numbers: 1150 + 49 = 1199 gives 1100,
    // while 1151 + 49 = 1200 gives 1200.
    for (const Case& test :
         {Case{1150, 1100}, Case{1151, 1200}, Case{0, 0}, Case{50, 0}, Case{51, 100}, Case{9999, 10000}})
        EXPECT_EQ(KVWeatherControl::RoundVisibility(test.metres), test.shown) << test.metres;
}

// Light, sky, the ground when it has a name, and the visibility with its trailing blank. A value a
// table lacks (a damaged file, or the amount that has a name but no picture) gives an empty text.
TEST(KVWeatherTextTest, TheTooltipSpellsTheWeatherOutLineByLine) {
    struct Case {
        HourlyWeather weather;
        int32_t visibility;
        const char* text;
    };
    // The first line follows sunState and not lightType: 0 is Night, 1 and 2 are Dawn, 3 is Day, 4
    // and 5 are Dusk, and -1 or 6 gives nothing. An unknown light or sky keeps its line break, so
    // kind 9 with sun -1 starts with two of them, while a ground without a name drops its whole
    // line. An unknown amount leaves just the bare kind, as in "fog".
    for (const Case& test : {
             Case{kClearDay, 9900, "Day\nClear skies\nVisibility: 9900m "},
             Case{kLightRainAtDusk, 1200, "Dusk\nLight rain\nGround: Muddy\nVisibility: 1200m "},
             Case{Weather(0, HourlyWeather::kSnow, 3, 4, 0), 300,
                  "Night\nHeavy snow\nGround: Ice\nVisibility: 300m "},
             Case{Weather(0, HourlyWeather::kFog, 2, 2, 1), 500,
                  "Dawn\nModerate fog\nGround: Quagmire\nVisibility: 500m "},
             Case{Weather(1, HourlyWeather::kClearSkies, 1, 3, 5), 8000,
                  "Dusk\nLight cloud\nGround: Snow\nVisibility: 8000m "},
             Case{Weather(1, HourlyWeather::kRain, 4, 0, 2), 700,
                  "Dawn\nClear Pattern rain\nVisibility: 700m "},
             Case{Weather(1, 9, 7, 12, -1), 100, "\n\nVisibility: 100m "},
             Case{Weather(1, HourlyWeather::kFog, -1, -3, 6), 100, "\nfog\nVisibility: 100m "},
         })
        EXPECT_EQ(KVWeatherControl::DescribeWeather(test.weather, test.visibility), test.text);
}

// Two light types count as night here, kNightMorning and kEvening; any other value is day.
bool IsNight(const HourlyWeather& weather) {
    return weather.lightType == HourlyWeather::kNightMorning || weather.lightType == HourlyWeather::kEvening;
}

class KVWeatherControlTest : public SideBarControlFixture {
protected:
    ScenScenario& Scenario() const { return *Document().GetScenario(); }
    HourlyWeather RecordAt(const KSDateTime& time) const {
        HourlyWeather weather;
        Scenario().GetWeatherRegion()->GetWeatherAt(time, weather);
        return weather;
    }
    // Holds the document's step lock while the clock is written and lets it go on return, so the
    // notification that follows is sent without it.
    void SetClock(const KSDateTime& time) {
        ThreadResourceLock lock(Document().GetStepLock());
        Scenario().SetCurrentTime(time);
    }
    // Hands the control the notification directly, as the tests run with the game's speed at 0.
    // The cast picks the ReceiveNotification of the observer base.
    static void MinuteDone(KVWeatherControl& control) {
        static_cast<KSObserver&>(control).ReceiveNotification(GameEventThread::kAfterMinute, nullptr);
    }
    // Draws the control afresh on the same background as the earlier canvas and returns the number
    // of pixels that differ, so 0 means an unchanged picture.
    static int DifferingPictures(KVWeatherControl& control, const MemoryCanvas& before) {
        MemoryCanvas now(64, 64, kPanel);
        DrawInto(control, now);
        return now.DifferingPixels(before);
    }
    // Compares the control with the scenario as it is now: record, rounded visibility, and the
    // tooltip made of these two. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    void ExpectShowsTheRecordNow(KVWeatherControl& control) {
        const HourlyWeather now = RecordAt(Scenario().GetCurrentTime());
        ASSERT_TRUE(control.GetShownWeather().has_value());
        EXPECT_EQ(*control.GetShownWeather(), now);
        EXPECT_EQ(control.GetVisibility(),
                  KVWeatherControl::RoundVisibility(Scenario().GetVisibilityRange()));
        EXPECT_EQ(std::string(control.GetToolTipText()),
                  KVWeatherControl::DescribeWeather(now, control.GetVisibility()));
    }
};

// The minutes of an hour leave the picture alone; the hour whose record turns day into night or
// night into day changes it.
TEST_F(KVWeatherControlTest, ThePictureAndTooltipChangeOnlyWithTheHourlyRecord) {
    // With a running game the clock would move on between SetClock and the checks.
    ASSERT_EQ(Document().GetEffectiveSpeed(), 0);
    const KSDateTime start = Scenario().GetCurrentTime();
    KSDateTimeParts parts;
    start.GetParts(parts);
    // Goes back to the full hour, as KSDuration counts minutes: 10:25 plus -25 is 10:00. The first
    // picture and the one at minute 59 then fall within the same hourly record.
    const KSDateTime hour = start + KSDuration(-parts.minute);
    SetClock(hour);
    auto* control = Place<KVWeatherControl>(136, 4);
    EXPECT_EQ(control->GetControlRect(), CRect(136, 4, 200, 68));
    ExpectShowsTheRecordNow(*control);
    MemoryCanvas first(64, 64, kPanel);
    DrawInto(*control, first);
    EXPECT_EQ(first.Pixel(0, 0), RGB(0, 0, 0)) << "the frame";
    EXPECT_EQ(first.Pixel(63, 63), RGB(0, 0, 0));

    SetClock(hour + KSDuration(59));
    MinuteDone(*control);
    EXPECT_EQ(DifferingPictures(*control, first), 0);
    EXPECT_EQ(*control->GetShownWeather(), RecordAt(hour));

    // Steps hour by hour to the first record with the other light, giving up 48 hours on; the
    // ASSERT_NE tells a real change from a search that ran out.
    KSDateTime turn = hour;
    do
        turn = turn + KSDuration(60);
    while (IsNight(RecordAt(turn)) == IsNight(RecordAt(hour)) && turn < hour + KSDuration(48 * 60));
    ASSERT_NE(IsNight(RecordAt(turn)), IsNight(RecordAt(hour)));
    SetClock(turn);
    MinuteDone(*control);
    ExpectShowsTheRecordNow(*control);
    // The picture has 64 * 64 = 4096 pixels, so about a quarter of them must change.
    EXPECT_GT(DifferingPictures(*control, first), 1000);
    SetClock(start);
}

// Every sky in both lights over every ground, for a person to look at; and the layers a record's
// values lack are left out rather than looked up past their tables.
TEST_F(KVWeatherControlTest, TheLayersComposeSkyGroundAndLightAndValuesPastTheTablesDrawNoLayer) {
    const int32_t kinds[3] = {HourlyWeather::kRain, HourlyWeather::kFog, HourlyWeather::kSnow};
    // Each picture is 62 square in a cell of 66, drawn 2 pixels in. There are five grounds across
    // and, going down, four skies with a day row and a night row each.
    MemoryCanvas sheet(5 * 66, 8 * 66, kPanel);
    for (int row = 0; row < 8; ++row) {
        const bool night = row % 2 == 1;
        // Rows 0 and 1 are clear, and the test for them also keeps the index from becoming -1.
        // After that each pair of rows shares a kind: row 5 gives 5 / 2 - 1 = 1, fog, at night.
        const int32_t kind = row < 2 ? HourlyWeather::kClearSkies : kinds[row / 2 - 1];
        for (int32_t ground = 0; ground < 5; ++ground) {
            const HourlyWeather weather = Weather(
                night ? HourlyWeather::kNightMorning : HourlyWeather::kDayMorning, kind, 2, ground, 3);
            KVWeatherControl::DrawWeather(&sheet.dc, ground * 66 + 2, row * 66 + 2, weather);
        }
    }
    EXPECT_TRUE(sheet.SavePng(PicturePath("weather_day_night_rain_fog_snow_by_ground.png")));

    // The magenta background makes any pixel that DrawWeather leaves alone stand out from a
    // painted one.
    const auto picture = [](const HourlyWeather& weather) {
        auto canvas = std::make_unique<MemoryCanvas>(62, 62, RGB(255, 0, 255));
        KVWeatherControl::DrawWeather(&canvas->dc, 0, 0, weather);
        return canvas;
    };
    // The yardstick for the missing layers: an amount without a picture must look just like amount
    // 0.
    const auto plainRain = picture(Weather(1, HourlyWeather::kRain, 0, 1, 3));
    EXPECT_EQ(picture(Weather(1, HourlyWeather::kRain, 4, 1, 3))->DifferingPixels(*plainRain), 0)
        << "amount 4 has a name but no picture";
    EXPECT_EQ(picture(Weather(1, HourlyWeather::kRain, 99, 1, 3))->DifferingPixels(*plainRain), 0);
    EXPECT_GT(picture(Weather(1, HourlyWeather::kRain, 3, 1, 3))->DifferingPixels(*plainRain), 500);
    // Ground 77 lies past the table's end and -1 before its start; both must leave out the ground
    // layer and so give the same picture.
    const auto noGround = picture(Weather(1, HourlyWeather::kRain, 0, 77, 3));
    EXPECT_GT(noGround->DifferingPixels(*plainRain), 500);
    EXPECT_EQ(picture(Weather(1, HourlyWeather::kRain, 0, -1, 3))->DifferingPixels(*noGround), 0);
    const auto noBase = picture(Weather(1, HourlyWeather::kClearSkies, 9, 77, 3));
    EXPECT_EQ(noBase->Pixel(30, 30), RGB(0, 0, 0)) << "no base picture: black under the missing layers";
}

// Passed to the fixture's constructor below to change the scenario database for these tests.
void NoWeatherRegion(CKepDatabase& database) {
    FirstObjectOf<ScenScenario>(database)->SetWeatherRegion(nullptr);
}

class KVWeatherControlWithoutRegionTest : public SideBarControlFixture {
protected:
    KVWeatherControlWithoutRegionTest() : SideBarControlFixture(NoWeatherRegion) {}
};

TEST_F(KVWeatherControlWithoutRegionTest, AScenarioWithoutWeatherShowsTheFrameAndNoText) {
    auto* control = Place<KVWeatherControl>(136, 4);
    EXPECT_FALSE(control->GetShownWeather().has_value());
    EXPECT_EQ(control->GetVisibility(), 0);
    // The tooltip is a null pointer here, not an empty string.
    EXPECT_EQ(control->GetToolTipText(), nullptr);
    MemoryCanvas canvas(64, 64, kPanel);
    DrawInto(*control, canvas);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 0));
    // The inside keeps the panel's colour. A record whose base picture is missing gives black
    // there instead, as the test above shows.
    EXPECT_EQ(canvas.Pixel(30, 30), kPanel);
}

} // namespace
