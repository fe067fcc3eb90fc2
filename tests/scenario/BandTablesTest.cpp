/*
 * Checks the band tables that turn a fraction into one of a fixed number of named levels, and a
 * level back into a fraction. The first test runs one set of checks over a list of cases, looking
 * up both ends of each band by number and by name. The later tests cover the opposite direction,
 * the middle value of a band, and the fallback for values that no band holds. Inputs are given as
 * whole percents and go through one helper, so that rounding in 20.12 cannot push a bound into the
 * neighbouring band.
 */
#include "scenario/forces/ScenBandTables.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {
// Bounds are whole percents, lowest first within a pair, and both arrays are indexed by band
// number. A table whose order changed would therefore fail here even with its names and ranges
// intact.
struct TableCase {
    const char* label;
    const KSBandTable& table;
    std::array<std::pair<int32_t, int32_t>, KSBandTable::kBandCount> bounds;
    std::array<const char*, KSBandTable::kBandCount> names;
};

// Band 0 is the top fifth, so a higher rating has a lower band number. Every whole percent from 0
// to 100 falls in exactly one band.
constexpr std::array<std::pair<int32_t, int32_t>, 5> kFifths{
    {{81, 100}, {61, 80}, {41, 60}, {21, 40}, {0, 20}}};

// The least 20.12 fraction whose whole percent is the given one: most decimals have no exact 20.12
// value, and one a hair below would show the percent under it.
CKepFloat Percent(int32_t percent) {
    // Adding 99 before the integer division rounds up. For 61 this is (249856 + 99) / 100 = 2499,
    // while 2498 would be 60.99% and count as 60.
    return CKepFloat::FromRaw((percent * CKepFloat::kOne + 99) / 100);
}
} // namespace

TEST(BandTables, EveryTableHasItsBandsAndNamesInStoredOrder) {
    // Fatigue is the one ascending table: its band 0 is the lowest fifth. Freshness has the same
    // names on the descending fifths, so 0.10 is "Fresh" as fatigue but "Exhausted" as freshness.
    const TableCase cases[] = {
        {"leadership",
         kCommanderLeadershipBands,
         kFifths,
         {"Outstanding", "Good", "Average", "Poor", "Hopeless"}},
        {"determination",
         kCommanderDeterminationBands,
         kFifths,
         {"Fanatical", "Tenacious", "Determined", "Indifferent", "Weak"}},
        {"efficiency",
         kCommanderEfficiencyBands,
         kFifths,
         {"Machine", "Organised", "OK", "Muddler", "Hopeless"}},
        {"judgement",
         kCommanderJudgementBands,
         kFifths,
         {"Outstanding", "Good", "Average", "Poor", "Hopeless"}},
        {"cohesion",
         kForceCohesionBands,
         kFifths,
         {"ShipShape", "Organised", "SNAFU", "Shambles", "Pandemonium"}},
        {"fatigue",
         kFatigueBands,
         {{{0, 20}, {21, 40}, {41, 60}, {61, 80}, {81, 100}}},
         {"Fresh", "Good", "OK", "Tired", "Exhausted"}},
        {"freshness", kForceFreshnessBands, kFifths, {"Fresh", "Good", "OK", "Tired", "Exhausted"}},
        {"morale", kForceMoraleBands, kFifths, {"Tops", "High", "OK", "Low", "Rock Bottom"}},
        {"experience", kForceExperienceBands, kFifths, {"Elite", "Crack", "Veteran", "Blooded", "Green"}},
        {"training", kForceTrainingBands, kFifths, {"Honed", "Advanced", "Trained", "Basic", "Raw"}},
        {"fitness", kForceFitnessBands, kFifths, {"Outstanding", "Good", "Average", "Poor", "Hopeless"}},
        {"aggression", kAggressionBands, kFifths, {"Fanatic", "GungHo", "Aggressive", "Timid", "Wimp"}},
        {"stubbornness",
         kForceStubbornnessBands,
         kFifths,
         {"PigHeaded", "Tenacious", "Steady", "Shaky", "Spineless"}},
        {"task aggression", kTaskAggressionBands, kFifths, {"Max", "High", "Medium", "Low", "Minimum"}},
        {"task losses",
         kTaskLossesBands,
         {{{33, 100}, {28, 32}, {13, 27}, {8, 12}, {3, 7}}},
         {"Max", "High", "Medium", "Low", "Minimum"}},
        {"task supply",
         kTaskSupplyBands,
         {{{274, 326}, {128, 273}, {73, 127}, {28, 72}, {23, 27}}},
         {"Max", "High", "Medium", "Low", "Minimum"}},
    };
    for (const TableCase& table : cases) {
        SCOPED_TRACE(table.label);
        for (int band = 0; band < KSBandTable::kBandCount; ++band) {
            const auto [low, high] = table.bounds[static_cast<size_t>(band)];
            EXPECT_STREQ(table.table.GetName(band), table.names[static_cast<size_t>(band)]);
            // Bounds are inclusive at both ends.
            EXPECT_EQ(table.table.FindBand(Percent(low)), band) << low;
            EXPECT_EQ(table.table.FindBand(Percent(high)), band) << high;
            EXPECT_STREQ(table.table.GetBandName(Percent(high)), table.names[static_cast<size_t>(band)]);
        }
    }
}

TEST(BandTables, MiddleOfABandIsTheLevelChosenByItsName) {
    // (13 + 14 / 2) / 100 and (73 + 54 / 2) / 100.
    EXPECT_EQ(kTaskLossesBands.GetMidValue(2).GetRaw(), 819);
    // The upper half of a band is halved in integers: for 41 to 60 it is 41 + 19 / 2 = 50, not
    // 50.5, hence exactly 2048 below.
    EXPECT_EQ(kTaskSupplyBands.GetMidValue(2), CKepFloat(1));
    EXPECT_EQ(kTaskAggressionBands.GetMidValue(2).GetRaw(), 2048);
    // 81 + 19 / 2 = 90, and 90 x 4096 / 100 gives 3686 with the remainder dropped.
    EXPECT_EQ(kTaskAggressionBands.GetMidValue(0).GetRaw(), CKepFloat(90).GetRaw() / 100);
}

TEST(BandTables, ValuesBetweenOrBeyondTheBandsShowAsBandZero) {
    // 0.01 is below every losses band: shown as "Max".
    EXPECT_EQ(kTaskLossesBands.FindBand(Percent(1)), 0);
    EXPECT_STREQ(kTaskLossesBands.GetBandName(Percent(1)), "Max");
    // The supply bands run without a gap from 23 to 326 percent, so 22 and 327 are the nearest
    // whole percents outside. Band 0 thus stands both for a real "Max" and for no match, and a
    // caller cannot tell the two apart.
    for (const int32_t outside : {0, 22, 327, 1000}) {
        EXPECT_EQ(kTaskSupplyBands.FindBand(Percent(outside)), 0) << outside;
        EXPECT_STREQ(kTaskSupplyBands.GetBandName(Percent(outside)), "Max") << outside;
    }
    // Exactly 0.20: the bottom band of the descending tables, the top of the ascending one.
    EXPECT_EQ(kForceMoraleBands.FindBand(Percent(20)), 4);
    EXPECT_STREQ(kFatigueBands.GetBandName(Percent(20)), "Fresh");
    // 61 and 60 are the two sides of one boundary, with no whole percent between the bands.
    EXPECT_STREQ(kForceCohesionBands.GetBandName(Percent(61)), "Organised");
    EXPECT_STREQ(kForceCohesionBands.GetBandName(Percent(60)), "SNAFU");
}
