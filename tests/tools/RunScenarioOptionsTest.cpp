/*
 * Checks how a run_scenario command line becomes a RunScenarioOptions: the defaults for what is
 * left out, the values taken from what is given, and the exact text that refuses a bad line.
 * Arguments are passed without the program's name. Accepted lines go through Parse and refused
 * ones through Refusal; both start from fresh options, so no test depends on another.
 */
#include "tools/run_scenario/RunScenarioOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::filesystem::path kData = "/opt/game";

// EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that returns
// a value. After an unexpected refusal the caller's checks therefore still run, on whatever the
// parser had filled in.
RunScenarioOptions Parse(const std::vector<std::string>& arguments) {
    RunScenarioOptions options;
    std::string error;
    EXPECT_TRUE(ParseRunScenarioOptions(arguments, kData, options, error)) << error;
    return options;
}

// The options are dropped, so these tests promise nothing about what a refused line leaves in
// them.
std::string Refusal(const std::vector<std::string>& arguments) {
    RunScenarioOptions options;
    std::string error;
    EXPECT_FALSE(ParseRunScenarioOptions(arguments, kData, options, error));
    return error;
}
} // namespace

TEST(RunScenarioOptions, FilesNotNamedAreTheSampleDataBesideTheProgram) {
    const RunScenarioOptions options = Parse({});
    EXPECT_EQ(options.scenario, kData / "Scenarios/Sample.crs");
    // The game opens the files the scenario names; the headless run takes the sample's.
    EXPECT_FALSE(options.map);
    EXPECT_FALSE(options.establishment);
    // The map stays unset above while MapFile() still answers with a path: the fallback is worked
    // out in the getter, and an unset map remains distinguishable from one that was given.
    EXPECT_EQ(options.MapFile(), kData / "Maps/Sample.crm");
    EXPECT_EQ(options.EstablishmentFile(), kData / "Estabs/Sample.cre");
    EXPECT_EQ(options.GameFile(), options.scenario);
    EXPECT_FALSE(options.resume);
    EXPECT_FALSE(options.saveAtMinute);
    EXPECT_FALSE(options.minutes);
    // The default cannot be 0, which the parser refuses as a seed.
    EXPECT_EQ(options.seed, 1);
    EXPECT_FALSE(options.checksum);
    EXPECT_FALSE(options.staff);
    EXPECT_FALSE(options.dumpWeather);
    EXPECT_TRUE(options.dumpForces.empty());
    EXPECT_EQ(options.dumpFolder, kData / "Dump");
}

TEST(RunScenarioOptions, DumpsAskedForAreKeptInOrder) {
    // The scenario and another option stand between the two forces, so repeated values must be
    // added to the list and not replace the earlier one.
    const RunScenarioOptions options =
        Parse({"--dump-force", "2nd Rifles", "x.crs", "--dump-weather", "--dump-force", "HQ"});
    EXPECT_TRUE(options.dumpWeather);
    EXPECT_EQ(options.dumpForces, (std::vector<std::string>{"2nd Rifles", "HQ"}));
    EXPECT_EQ(Refusal({"--dump-force"}), "bad argument: --dump-force needs a value");
}

TEST(RunScenarioOptions, OptionsStandBeforeOrAfterTheScenario) {
    // Both lines hold the same arguments in a different order. The seed -7 also shows that a value
    // may begin with a dash without being read as an option.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"battle.crs", "--minutes", "180", "--seed", "-7", "--checksum", "--map",
                                   "m.crm", "--estab", "e.cre", "--staff"},
          std::vector<std::string>{"--staff", "--checksum", "--estab", "e.cre", "--seed", "-7", "--map",
                                   "m.crm", "--minutes", "180", "battle.crs"}}) {
        const RunScenarioOptions options = Parse(arguments);
        EXPECT_EQ(options.scenario, "battle.crs");
        EXPECT_EQ(options.MapFile(), "m.crm");
        EXPECT_EQ(options.EstablishmentFile(), "e.cre");
        EXPECT_EQ(options.minutes, 180);
        EXPECT_EQ(options.seed, -7);
        EXPECT_TRUE(options.checksum);
        EXPECT_TRUE(options.staff);
    }
}

TEST(RunScenarioOptions, ASavedGameIsResumedAndAGameSavedOnTheWay) {
    // --save-at takes two values, the minute and then the file, so half.crg is not counted as a
    // second game beside start.crg.
    const RunScenarioOptions options = Parse({"--save-at", "90", "half.crg", "--resume", "start.crg"});
    EXPECT_EQ(options.saveAtMinute, 90);
    EXPECT_EQ(options.saveFile, "half.crg");
    EXPECT_EQ(options.GameFile(), "start.crg");
}

TEST(RunScenarioOptions, ABadArgumentIsToldInOneLine) {
    EXPECT_EQ(Refusal({"--speed", "3"}), "bad argument: unknown option --speed");
    EXPECT_EQ(Refusal({"a.crs", "b.crs"}), "bad argument: more than one scenario or saved game: b.crs");
    // Here the message names the option that brought the second game, not its file as in the case
    // above.
    EXPECT_EQ(Refusal({"a.crs", "--resume", "b.crg"}),
              "bad argument: more than one scenario or saved game: --resume");
    EXPECT_EQ(Refusal({"--save-at", "0", "a.crg"}),
              "bad argument: --save-at needs a number of minutes from 1, not 0");
    // The 10 is taken as the minute; the value found missing is the file.
    EXPECT_EQ(Refusal({"--save-at", "10"}), "bad argument: --save-at needs a value");
    EXPECT_EQ(Refusal({"--minutes"}), "bad argument: --minutes needs a value");
    EXPECT_EQ(Refusal({"--minutes", "-5"}),
              "bad argument: --minutes needs a whole number of minutes, not -5");
    // The whole text has to be a number: 1h is not read as 1.
    EXPECT_EQ(Refusal({"--minutes", "1h"}),
              "bad argument: --minutes needs a whole number of minutes, not 1h");
    // Too large for a 32-bit integer, whose maximum is 2147483647, and told in the same words as
    // text that is no number.
    EXPECT_EQ(Refusal({"--seed", "99999999999"}),
              "bad argument: --seed needs a whole number, not 99999999999");
    EXPECT_EQ(Refusal({"--seed", "0"}),
              "bad argument: --seed needs a whole number other than 0, which would leave every draw at 0");
    EXPECT_EQ(Refusal({"--map"}), "bad argument: --map needs a value");
}

TEST(RunScenarioOptions, AChatLineGoesWithAGameForTwoOnly) {
    EXPECT_EQ(Parse({"--join", "127.0.0.1:1944", "--chat", "Good hunting"}).chat, "Good hunting");
    // --chat comes before --host and is still accepted, so whether the game is for two can only be
    // judged once all arguments are read.
    EXPECT_EQ(Parse({"--chat", "", "--host", "0"}).chat, "");
    EXPECT_FALSE(Parse({"--host", "0"}).chat);
    EXPECT_EQ(Refusal({"--chat", "Hello"}),
              "bad argument: --chat needs a game for two (--host or --join): nobody would read it");
    EXPECT_EQ(Refusal({"--join", "127.0.0.1", "--chat"}), "bad argument: --chat needs a value");
}

TEST(RunScenarioOptions, ASetUpAsTwoIsANewScenarioPlayedAlone) {
    EXPECT_TRUE(Parse({"--as-two", "a.crs"}).asTwo);
    EXPECT_FALSE(Parse({"a.crs"}).asTwo);
    const std::string refusal = "bad argument: --as-two sets a new scenario up for a game played alone, not "
                                "a game for two or a saved game";
    // One text covers all three conflicts, whichever of the two options comes first.
    EXPECT_EQ(Refusal({"--as-two", "--host", "0"}), refusal);
    EXPECT_EQ(Refusal({"--join", "127.0.0.1", "--as-two"}), refusal);
    EXPECT_EQ(Refusal({"--as-two", "--resume", "a.crg"}), refusal);
}
