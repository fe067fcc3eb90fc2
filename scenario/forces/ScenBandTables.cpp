/*
 * Defines the constant tables that put a word to a score, each made of five bands given as lowest
 * score, highest score and name. Most share the same fifths of 0 to 100 through one helper; the
 * task tables share their level names through another.
 */
#include "scenario/forces/ScenBandTables.h"

#include <array>

namespace {
// The five level names the three task tables share.
constexpr std::array<const char*, KSBandTable::kBandCount> kLevelNames{"Max", "High", "Medium", "Low",
                                                                       "Minimum"};

// A table of the usual fifths of 0-100, best first.
KSBandTable Descending(const char* top, const char* good, const char* middle, const char* poor,
                       const char* bottom) {
    // Both ends belong to a band, so 80 is still the second name and 81 the first.
    return KSBandTable(81, 100, top, 61, 80, good, 41, 60, middle, 21, 40, poor, 0, 20, bottom);
}

KSBandTable LevelTable(int32_t low0, int32_t high0, int32_t low1, int32_t high1, int32_t low2, int32_t high2,
                       int32_t low3, int32_t high3, int32_t low4, int32_t high4) {
    return KSBandTable(low0, high0, kLevelNames[0], low1, high1, kLevelNames[1], low2, high2, kLevelNames[2],
                       low3, high3, kLevelNames[3], low4, high4, kLevelNames[4]);
}
} // namespace

const KSBandTable kCommanderLeadershipBands =
    Descending("Outstanding", "Good", "Average", "Poor", "Hopeless");
const KSBandTable kCommanderDeterminationBands =
    Descending("Fanatical", "Tenacious", "Determined", "Indifferent", "Weak");
const KSBandTable kCommanderEfficiencyBands = Descending("Machine", "Organised", "OK", "Muddler", "Hopeless");
const KSBandTable kCommanderJudgementBands = Descending("Outstanding", "Good", "Average", "Poor", "Hopeless");
const KSBandTable kForceCohesionBands =
    Descending("ShipShape", "Organised", "SNAFU", "Shambles", "Pandemonium");
// Runs the other way from the rest: a low score is the good end, so 10 reads as Fresh here but as
// Exhausted in the freshness table below.
const KSBandTable kFatigueBands(0, 20, "Fresh", 21, 40, "Good", 41, 60, "OK", 61, 80, "Tired", 81, 100,
                                "Exhausted");
const KSBandTable kForceFreshnessBands = Descending("Fresh", "Good", "OK", "Tired", "Exhausted");
const KSBandTable kForceMoraleBands = Descending("Tops", "High", "OK", "Low", "Rock Bottom");
const KSBandTable kForceExperienceBands = Descending("Elite", "Crack", "Veteran", "Blooded", "Green");
const KSBandTable kForceTrainingBands = Descending("Honed", "Advanced", "Trained", "Basic", "Raw");
const KSBandTable kForceFitnessBands = Descending("Outstanding", "Good", "Average", "Poor", "Hopeless");
const KSBandTable kAggressionBands = Descending("Fanatic", "GungHo", "Aggressive", "Timid", "Wimp");
const KSBandTable kForceStubbornnessBands =
    Descending("PigHeaded", "Tenacious", "Steady", "Shaky", "Spineless");
const KSBandTable kTaskAggressionBands = LevelTable(81, 100, 61, 80, 41, 60, 21, 40, 0, 20);
// Uneven bands, whose lower four centre on 30, 20, 10 and 5. The lowest starts at 3, so 0 to 2 lie
// in no band.
const KSBandTable kTaskLossesBands = LevelTable(33, 100, 28, 32, 13, 27, 8, 12, 3, 7);
// Scores here pass 100: the bands centre on about 300, 200, 100, 50 and 25, and 100 itself reads
// as Medium.
const KSBandTable kTaskSupplyBands = LevelTable(274, 326, 128, 273, 73, 127, 28, 72, 23, 27);
