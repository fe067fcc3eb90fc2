#include "foundation/KSSystem.h"
#include "game/TestFileEntry.h"
#include "game/TestFileStore.h"
#include "game/TestFileStream.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/OutputLines.h"
#include "tests/fixtures/TempDir.h"
#include "tools/run_scenario/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// What the program printed and answered, run on the sample data beside the test programs.
struct Outcome {
    int exitCode = 0;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

Outcome RunScenarioIn(const std::filesystem::path& dataFolder, const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.exitCode = RunScenario(arguments, dataFolder, out, err);
    outcome.lines = SplitLines(out.str());
    outcome.errors = SplitLines(err.str());
    return outcome;
}

Outcome RunProgram(const std::vector<std::string>& arguments) {
    return RunScenarioIn(KSSystem::GetProgramFolder(), arguments);
}

std::string DataFile(const char* name) {
    return (KSSystem::GetProgramFolder() / name).string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An hour's line: the clock, each side's tallies, the events of the hour.
const std::regex kHourLine(
    R"(\d{4}-\d\d-\d\d \d\d:00( [^:]*: contact \d+ routed \d+ destroyed \d+){2} events run in the hour \d+)");
} // namespace

// Three hours of the fixture battle: the three hourly lines, each side's losses, what it lost and
// what it inflicted, its objectives and where the run was stopped. Nothing is written back into the scenario.
TEST(RunScenario, PlaysTheMinutesAskedForAndTellsWhereItStopped) {
    const std::string scenario = DataFile("Scenarios/Fixture.crs");
    const std::string before = ReadFile(scenario);
    const Outcome outcome = RunProgram({scenario, "--minutes", "180"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.empty());
    ASSERT_EQ(outcome.lines.size(), 10u);
    const char* hours[] = {"1951-05-15 07:00 ", "1951-05-15 08:00 ", "1951-05-15 09:00 "};
    for (size_t hour = 0; hour < 3; ++hour) {
        EXPECT_TRUE(outcome.lines[hour].starts_with(hours[hour])) << outcome.lines[hour];
        EXPECT_TRUE(std::regex_match(outcome.lines[hour], kHourLine)) << outcome.lines[hour];
    }
    const std::regex losses(
        R"(Losses: [^:]+: lost (\d+ men, \d+ vehicles, \d+ guns); inflicted (\d+ men, \d+ vehicles, \d+ guns))");
    std::smatch axis;
    std::smatch coalition;
    ASSERT_TRUE(std::regex_match(outcome.lines[5], axis, losses)) << outcome.lines[5];
    ASSERT_TRUE(std::regex_match(outcome.lines[6], coalition, losses)) << outcome.lines[6];
    // What one side lost the other inflicted.
    EXPECT_EQ(axis[1], coalition[2]);
    EXPECT_EQ(axis[2], coalition[1]);
    EXPECT_EQ(LinesStartingWith(outcome.lines, "Objectives: ").size(), 2u);
    EXPECT_EQ(outcome.lines.back(), "Stopped: 1951-05-15 09:00");
    EXPECT_EQ(ReadFile(scenario), before);
}

// The battle runs a day and a half; its last minute, 18:00 on the second day, is played. Each
// side's outcome comes before the losses; with nothing scored on either side both are a draw.
TEST(RunScenario, PlaysToTheEndWithoutALimit) {
    const Outcome outcome = RunProgram({DataFile("Scenarios/Fixture.crs"), "--seed", "3"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.lines.back(), "end 1951-05-16 18:01");
    ASSERT_EQ(outcome.lines.size(), 36u + 2u + 2u + 2u + 1u);
    EXPECT_EQ(outcome.lines[36], "Outcome: Axis: Draw 0%");
    EXPECT_EQ(outcome.lines[37], "Outcome: Coalition: Draw 0%");
    EXPECT_TRUE(outcome.lines[38].starts_with("Losses: Axis:")) << outcome.lines[38];
}

// The same seed replays the battle bit for bit: every minute's checksum agrees between two runs.
TEST(RunScenario, TheSameSeedReplaysTheBattleBitForBit) {
    const std::vector<std::string> arguments{
        DataFile("Scenarios/Fixture.crs"), "--checksum", "--seed", "11", "--minutes", "240"};
    const Outcome first = RunProgram(arguments);
    const Outcome second = RunProgram(arguments);
    ASSERT_EQ(first.exitCode, 0);
    const std::vector<std::string> checksums = LinesStartingWith(first.lines, "checksum ");
    ASSERT_EQ(checksums.size(), 240u);
    EXPECT_TRUE(std::regex_match(checksums.front(), std::regex(R"(checksum 1951-05-15 06:01 [0-9a-f]{16})")));
    EXPECT_EQ(checksums.back().substr(0, 26), "checksum 1951-05-15 10:00 ");
    EXPECT_EQ(first.lines, second.lines);

    const Outcome otherSeed =
        RunProgram({DataFile("Scenarios/Fixture.crs"), "--checksum", "--seed", "12", "--minutes", "240"});
    EXPECT_NE(LinesStartingWith(otherSeed.lines, "checksum ").back(), checksums.back());
}

// A script watching a run, to stop a machine of a game for two at a given minute, reads each
// checksum line as its minute ends: the line is flushed with it, not left in the buffer.
TEST(RunScenario, EachMinutesChecksumLineIsFlushedAsTheMinuteEnds) {
    // The text as it stood at each flush.
    class FlushLog : public std::stringbuf {
    public:
        std::vector<std::string> flushed;

    protected:
        int sync() override {
            flushed.push_back(str());
            return 0;
        }
    };
    FlushLog log;
    std::ostream out(&log);
    std::ostringstream err;
    ASSERT_EQ(RunScenario({DataFile("Scenarios/Fixture.crs"), "--checksum", "--minutes", "3"},
                          KSSystem::GetProgramFolder(), out, err),
              0);
    std::vector<std::string> lastLineAtFlush;
    for (const std::string& text : log.flushed)
        if (!text.empty())
            lastLineAtFlush.push_back(SplitLines(text).back());
    EXPECT_EQ(LinesStartingWith(lastLineAtFlush, "checksum "),
              LinesStartingWith(SplitLines(log.str()), "checksum "));
}

// The staff lines, and the lines of assaults taken that follow them, only read: without them the run
// prints the same. Each hour's line is followed by one staff line per side.
TEST(RunScenario, StaffLinesFollowEachHourAndChangeNothingElse) {
    const std::vector<std::string> arguments{
        DataFile("Scenarios/Fixture.crs"), "--checksum", "--seed", "11", "--minutes", "120"};
    std::vector<std::string> withStaff = arguments;
    withStaff.push_back("--staff");
    const Outcome plain = RunProgram(arguments);
    const Outcome staffed = RunProgram(withStaff);
    ASSERT_EQ(staffed.exitCode, 0);
    std::vector<std::string> others;
    for (size_t index = 0; index < staffed.lines.size(); ++index) {
        const std::string& line = staffed.lines[index];
        if (line.starts_with("assault "))
            continue;
        if (!line.starts_with("staff "))
            others.push_back(line);
        else
            EXPECT_TRUE(
                staffed.lines[index - (line.starts_with("staff Axis") ? 1 : 2)].starts_with("1951-05-15"));
    }
    EXPECT_EQ(others, plain.lines);
    EXPECT_EQ(LinesStartingWith(staffed.lines, "staff ").size(), 4u);
}

namespace {

// The minute after the sample's start (15 May 05:00) at which an assault line says it ended.
int MinuteTheAssaultEnded(const std::string& line) {
    std::smatch when;
    if (!std::regex_search(line, when, std::regex(R"(ended 1951-05-(\d\d) (\d\d):(\d\d))")))
        return -1;
    return (std::stoi(when[1]) - 15) * 1440 + std::stoi(when[2]) * 60 + std::stoi(when[3]) - 300;
}

} // namespace

// An assault is told after the hour in which it ended. A run stopped between two hours, just after
// the sample's first assault ends, tells the assaults taken since the last hour before its outcome,
// and changes nothing else.
TEST(RunScenario, AssaultsTakenSinceTheLastHourAreToldAtTheEnd) {
    const Outcome longer = RunProgram({"--seed", "8", "--minutes", "240", "--staff"});
    const std::vector<std::string> toldLonger = LinesStartingWith(longer.lines, "assault ");
    const auto firstBetweenHours = std::ranges::find_if(
        toldLonger, [](const std::string& line) { return MinuteTheAssaultEnded(line) % 60 > 0; });
    ASSERT_NE(firstBetweenHours, toldLonger.end()) << "no assault ends in the first four hours";
    const int stop = MinuteTheAssaultEnded(*firstBetweenHours);
    std::vector<std::string> endedByTheStop;
    std::ranges::copy_if(toldLonger, std::back_inserter(endedByTheStop),
                         [stop](const std::string& line) { return MinuteTheAssaultEnded(line) <= stop; });

    const std::vector<std::string> arguments{"--seed", "8", "--minutes", std::to_string(stop)};
    std::vector<std::string> withStaff = arguments;
    withStaff.push_back("--staff");
    const Outcome plain = RunProgram(arguments);
    const Outcome staffed = RunProgram(withStaff);
    ASSERT_EQ(staffed.exitCode, 0);
    const std::vector<std::string> taken = LinesStartingWith(staffed.lines, "assault ");
    EXPECT_EQ(taken, endedByTheStop);
    ASSERT_FALSE(taken.empty());
    const auto outcome = std::ranges::find_if(
        staffed.lines, [](const std::string& line) { return line.starts_with("Outcome: "); });
    ASSERT_NE(outcome, staffed.lines.end());
    EXPECT_EQ(*(outcome - 1), taken.back());
    std::vector<std::string> others;
    std::ranges::copy_if(staffed.lines, std::back_inserter(others), [](const std::string& line) {
        return !line.starts_with("staff ") && !line.starts_with("assault ");
    });
    EXPECT_EQ(others, plain.lines);
}

// The sample battle, the default scenario, plays its three days to an outcome, unless a side
// surrenders first: the battle then ends there, the side that gave up at 0% and its enemy at 100%.
// An hour line comes for each whole hour played; at the end the weather page, as at the end, shows
// the scenario's three days.
TEST(RunScenario, PlaysTheSampleBattleToItsEndAndDumpsTheWeather) {
    const Outcome outcome = RunProgram({"--seed", "11", "--dump-weather"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.empty());
    ASSERT_FALSE(outcome.lines.empty());
    const std::string& last = outcome.lines.back();
    std::smatch end;
    ASSERT_TRUE(std::regex_match(last, end, std::regex(R"(end 1951-05-(\d\d) (\d\d):(\d\d))"))) << last;
    const int32_t minutesPlayed =
        ((std::stoi(end[1].str()) - 15) * 24 + std::stoi(end[2].str()) - 5) * 60 + std::stoi(end[3].str());
    const std::vector<std::string> outcomes = LinesStartingWith(outcome.lines, "Outcome: ");
    EXPECT_EQ(outcomes.size(), 2u);
    if (last != "end 1951-05-18 05:01") {
        EXPECT_LT(minutesPlayed, 3 * 24 * 60) << last;
        const auto anOutcomeAt = [&](const char* percent) {
            return std::ranges::any_of(outcomes,
                                       [&](const std::string& line) { return line.ends_with(percent); });
        };
        EXPECT_TRUE(anOutcomeAt(" 0%") && anOutcomeAt(" 100%")) << last;
    }
    EXPECT_EQ(LinesStartingWith(outcome.lines, "1951-05-").size(), static_cast<size_t>(minutesPlayed / 60));
    // Each side's two objectives, held or not at the end.
    for (const std::string& line : LinesStartingWith(outcome.lines, "Objectives: "))
        EXPECT_TRUE(std::regex_match(
            line, std::regex(R"(Objectives: [^:]+: Vessenford (not )?held \(\d+ min held in all\), )"
                             R"(Lanne Road Bridge (not )?held \(\d+ min held in all\))")))
            << line;
    const std::string weather = ReadFile(DataFile("Dump/Weather.htm"));
    EXPECT_TRUE(weather.starts_with("<html>\nDump as at: " + end[1].str() + " May 1951 " + end[2].str() +
                                    ":" + end[3].str() + "<br/>\n"));
    EXPECT_NE(weather.find("Weather: Lanne Valley<br/>"), std::string::npos);
    for (const char* day : {"Day: 1 ", "Day: 2 ", "Day: 3 "})
        EXPECT_NE(weather.find(day), std::string::npos) << day;
}

// The whole sample battle with the audit prints each of its figures once, then its verdict, and the
// run fails, saying so, exactly when the audit does. Whether the sample's seeds pass is the seeds
// script's to tell, in CI.
TEST(RunScenario, TheSampleBattlesAuditPrintsEveryFigureAndItsVerdict) {
    const Outcome outcome = RunProgram({"--seed", "1", "--audit"});
    for (const char* figure :
         {"audit forming-up points behind the attacker: ", "audit forming-up points beyond the objective: ",
          "audit longest recovery: ", "audit recoveries over 260 min: ",
          "audit plans with inconsistent task times: ", "audit plan-minutes with inconsistent task times: ",
          "audit current tasks with no end time: ",
          "audit forces over 6 h within 1500 m of their own map edge: ",
          "audit headquarters beyond their echelon distance ahead of all their forces for over 60 min: ",
          "audit headquarters beyond their echelon distance behind all their fighting forces for over 60 "
          "min: ",
          "audit most task changes undone within 10 min for one force in an hour: ",
          "audit forces with 12 or more task changes undone in an hour: ",
          "audit most orders received by one force in an hour: ",
          "audit forces with 12 or more orders received in an hour: ",
          "audit forces idle over 12 h on a taken objective while their side attacks: ",
          "audit longest enemies within 500 m unseen: ",
          "audit enemies within 500 m unseen for over 60 min: ",
          "audit battalions committing companies alone to assaults 60 min or more apart: "})
        EXPECT_EQ(LinesStartingWith(outcome.lines, figure).size(), 1u) << figure;
    const bool passed = outcome.lines.back() == "audit passed";
    EXPECT_TRUE(passed || outcome.lines.back() == "audit FAILED") << outcome.lines.back();
    EXPECT_EQ(outcome.exitCode, passed ? 0 : 1);
    EXPECT_EQ(std::ranges::count(outcome.errors, "run_scenario: the battle audit failed"), passed ? 0 : 1);
}

// A game resumed from a save holds attack plans made before it: the audit of the resumed game does
// not judge their forming-up points against where the forces stand when it first looks.
TEST(RunScenario, AResumedGamesAuditJudgesNoFormingUpPointMadeBeforeTheSave) {
    TempDir folder;
    const std::string saved = folder.File("saved.crg");
    ASSERT_EQ(RunProgram({"--seed", "9", "--minutes", "61", "--save-at", "60", saved}).exitCode, 0);
    const Outcome resumed = RunProgram({"--resume", saved, "--audit", "--minutes", "120"});
    for (const char* held : {"audit forming-up points behind the attacker: 0",
                             "audit forming-up points beyond the objective: 0"})
        EXPECT_EQ(LinesStartingWith(resumed.lines, held).size(), 1u) << held;
}

// Six hours of the sample battle replay bit for bit from one seed, and differ with another.
TEST(RunScenario, TheSampleBattleReplaysBitForBit) {
    const std::vector<std::string> arguments{"--checksum", "--seed", "11", "--minutes", "360"};
    const Outcome first = RunProgram(arguments);
    const Outcome second = RunProgram(arguments);
    ASSERT_EQ(first.exitCode, 0);
    const std::vector<std::string> checksums = LinesStartingWith(first.lines, "checksum ");
    ASSERT_EQ(checksums.size(), 360u);
    EXPECT_EQ(first.lines, second.lines);
    const Outcome otherSeed = RunProgram({"--checksum", "--seed", "12", "--minutes", "360"});
    EXPECT_NE(LinesStartingWith(otherSeed.lines, "checksum ").back(), checksums.back());
}

// A game saved on the way plays on exactly as one that was not, and the saved game resumed plays
// the rest of it the same again: its checksum lines are the tail of the uninterrupted run's. In
// the sample battle the staff plans from what each side has seen from the first minute, so the
// resumed game must see again what the saved one had seen.
TEST(RunScenario, AGameSavedOnTheWayAndResumedReplaysTheRestBitForBit) {
    struct Case {
        const char* scenario;
        const char* seed;
        int minutes;
        int savedAt;
    };
    for (const Case& c :
         {Case{"Scenarios/Fixture.crs", "5", 150, 90}, Case{"Scenarios/Sample.crs", "9", 120, 60}}) {
        TempDir folder;
        const std::string saved = folder.File("half way.crg");
        const std::string scenario = DataFile(c.scenario);
        const std::string before = ReadFile(scenario);
        const std::string minutes = std::to_string(c.minutes);
        const Outcome whole = RunProgram({scenario, "--checksum", "--seed", c.seed, "--minutes", minutes});
        const Outcome saving = RunProgram({scenario, "--checksum", "--seed", c.seed, "--minutes", minutes,
                                           "--save-at", std::to_string(c.savedAt), saved});
        ASSERT_EQ(saving.exitCode, 0) << c.scenario;
        EXPECT_TRUE(saving.errors.empty()) << c.scenario;
        EXPECT_EQ(saving.lines, whole.lines) << c.scenario;
        EXPECT_EQ(ReadFile(scenario), before) << c.scenario;

        // The seed does not matter to a saved game: it keeps the generator's state.
        const Outcome resumed = RunProgram({"--resume", saved, "--checksum", "--seed", "3", "--minutes",
                                            std::to_string(c.minutes - c.savedAt)});
        ASSERT_EQ(resumed.exitCode, 0) << c.scenario;
        EXPECT_TRUE(resumed.errors.empty()) << c.scenario;
        const std::vector<std::string> checksums = LinesStartingWith(whole.lines, "checksum ");
        ASSERT_EQ(checksums.size(), static_cast<size_t>(c.minutes)) << c.scenario;
        EXPECT_EQ(LinesStartingWith(resumed.lines, "checksum "),
                  std::vector<std::string>(checksums.begin() + c.savedAt, checksums.end()))
            << c.scenario;
        EXPECT_EQ(resumed.lines.back(), whole.lines.back()) << c.scenario;
    }
}

// A saved game cannot be played as a scenario nor a scenario resumed as a saved game; a save that
// cannot be written stops the run.
TEST(RunScenario, TheWrongKindOfFileOrAFailedSaveIsTold) {
    TempDir folder;
    const std::string scenario = DataFile("Scenarios/Fixture.crs");
    const Outcome resumedScenario = RunProgram({"--resume", scenario});
    EXPECT_EQ(resumedScenario.exitCode, 1);
    EXPECT_EQ(resumedScenario.errors,
              std::vector<std::string>{"run_scenario: " + scenario +
                                       ": This is not an Corvane Ridge single player saved game!"});

    const std::string unwritable = folder.File("no/such/folder/game.crg");
    const Outcome failedSave = RunProgram({scenario, "--minutes", "20", "--save-at", "10", unwritable});
    EXPECT_EQ(failedSave.exitCode, 1);
    EXPECT_EQ(failedSave.errors,
              std::vector<std::string>{"run_scenario: cannot save the game as " + unwritable});
    EXPECT_EQ(failedSave.lines.back(), "Stopped: 1951-05-15 06:10");

    const std::string saved = folder.File("game.crg");
    ASSERT_EQ(RunProgram({scenario, "--minutes", "1", "--save-at", "1", saved}).exitCode, 0);
    const Outcome savedAsScenario = RunProgram({saved});
    EXPECT_EQ(savedAsScenario.exitCode, 1);
    EXPECT_EQ(savedAsScenario.errors, std::vector<std::string>{"run_scenario: " + saved +
                                                               ": This is not an Corvane Ridge scenario!"});
}

// A page that cannot be written, or a force that no side has, is told; the run then answers 1.
TEST(RunScenario, ADumpThatCannotBeMadeIsTold) {
    const Outcome outcome =
        RunProgram({DataFile("Scenarios/Fixture.crs"), "--minutes", "1", "--dump-force", "Nobody"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"run_scenario: no force is named Nobody"});
    EXPECT_EQ(outcome.lines.back(), "Stopped: 1951-05-15 06:01");
}

// Whatever is wrong with the command line or the files, one line says what, and the exit code is 1.
TEST(RunScenario, ABadArgumentOrFileIsToldInOneLine) {
    TempDir folder;
    const std::string scenario = ReadFile(DataFile("Scenarios/Fixture.crs"));
    WriteFile(folder.File("truncated.crs"), scenario.substr(0, scenario.size() / 2));
    WriteFile(folder.File("empty.crs"), "");
    // The root's queue claims more events than its bytes hold: the ended byte, the clock and the
    // day come before the count.
    const std::string damaged = folder.File("damaged.crs");
    WriteFile(damaged, scenario);
    ASSERT_EQ(kepbytes::NodeHeader(kepbytes::ReadFileBytes(damaged), 0)[1], 1);
    kepbytes::PatchWord(damaged, kepbytes::NodeDataOffset(0) + 9, 0x7fffffff);
    const std::string map = DataFile("Maps/Sample.crm");
    const std::string establishment = DataFile("Estabs/Sample.cre");
    const std::string sample = DataFile("Scenarios/Sample.crs");
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--minutes", "x"}, "run_scenario: bad argument: --minutes needs a whole number of minutes, not x"},
        {{folder.File("missing.crs")},
         "run_scenario: " + folder.File("missing.crs") + ": Scenario database could not be opened"},
        {{folder.File("truncated.crs")},
         "run_scenario: " + folder.File("truncated.crs") + ": Scenario database could not be opened"},
        {{folder.File("empty.crs")},
         "run_scenario: " + folder.File("empty.crs") + ": Scenario database could not be opened"},
        {{damaged}, "run_scenario: " + damaged + ": Scenario database does not contain a Scenario"},
        // A saved game to resume is told as a saved game.
        {{"--resume", folder.File("missing.crg")},
         "run_scenario: " + folder.File("missing.crg") + ": Saved game could not be opened"},
        {{"--resume", folder.File("empty.crs")},
         "run_scenario: " + folder.File("empty.crs") + ": Saved game could not be opened"},
        {{"--resume", damaged}, "run_scenario: " + damaged + ": Saved game does not contain a Scenario"},
        {{map}, "run_scenario: " + map + ": Scenario database does not contain a Scenario"},
        {{"--map", establishment},
         "run_scenario: " + sample + ": This is not a valid Corvane Ridge scenario!"},
        // A map or establishment given that cannot be opened is named, not the scenario.
        {{"--map", folder.File("missing.crm")},
         "run_scenario: " + folder.File("missing.crm") + ": Map database could not be opened"},
        {{"--estab", folder.File("missing.cre")},
         "run_scenario: " + folder.File("missing.cre") + ": Estab database could not be opened"},
        {{"--minutes", "10", "--save-at", "11", folder.File("saved.crg")},
         "run_scenario: bad argument: --save-at 11 is past --minutes 10: the game would stop before it is "
         "saved"},
        // The validation's reasons on one line.
        {{"--estab", map},
         "run_scenario: " + sample +
             ": This scenario cannot be played for the following reasons: Unit '9 Div' has no "
             "Establishment!"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunProgram(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << c.error;
        EXPECT_TRUE(outcome.lines.empty()) << c.error;
        ASSERT_EQ(outcome.errors.size(), 1u) << c.error;
        EXPECT_TRUE(outcome.errors[0].starts_with(c.error)) << outcome.errors[0];
    }
}

// A game's files are found in the data folder's Maps and Estabs folders, which must be there.
TEST(RunScenario, AMissingMapsOrEstabsFolderIsTold) {
    TempDir folder;
    const std::string scenario = DataFile("Scenarios/Fixture.crs");
    const Outcome noMaps = RunScenarioIn(folder.Path(), {scenario});
    EXPECT_EQ(noMaps.exitCode, 1);
    EXPECT_EQ(noMaps.errors, std::vector<std::string>{"run_scenario: " + scenario +
                                                      ": Couldn't find the Establishment directory"});
}

namespace {
// The entries after the statistics header of a recording; empty when it cannot be read.
std::vector<std::unique_ptr<TestFileEntry>> RecordedEntries(const std::string& path) {
    std::vector<std::unique_ptr<TestFileEntry>> entries;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return entries;
    TestFileReader reader(file.get());
    auto header = std::make_unique<TestFileHeader>();
    if (TestFileStore::ReadHeader(reader, *header) != TestFileReader::kOk)
        return entries;
    for (std::unique_ptr<TestFileEntry> entry;
         TestFileStore::ReadEntry(reader, entry) == TestFileReader::kOk && entry;)
        entries.push_back(std::move(entry));
    return entries;
}
} // namespace

// The recording holds the scenario's settings from the start and, for a run stopped before the
// end, the stop; a run to the end records the player's result instead.
TEST(RunScenario, RecordsTheSettingsAndHowTheRunFinished) {
    TempDir dir;
    const std::string stopped = dir.File("stopped.crr");
    ASSERT_EQ(
        RunProgram({DataFile("Scenarios/Fixture.crs"), "--minutes", "30", "--record", stopped}).exitCode, 0);
    const auto entries = RecordedEntries(stopped);
    ASSERT_EQ(entries.size(), 2u);
    const auto* settings = dynamic_cast<const TestFileEntry_ScenarioSettings*>(entries[0].get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->scenarioFile, "Fixture.crs");
    EXPECT_EQ(settings->scenarioName, "Fixture");
    EXPECT_EQ(settings->sides[0].name, "Axis");
    EXPECT_EQ(settings->sides[1].name, "Coalition");
    EXPECT_EQ(entries[0]->GetTimeStamp().gameDay, 1);
    const auto* event = dynamic_cast<const TestFileEntry_Event*>(entries[1].get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetCode(), TestFileEntry_Event::kScenarioStopped);
    EXPECT_EQ(entries[1]->GetTimeStamp().gameHour, 6);
    EXPECT_EQ(entries[1]->GetTimeStamp().gameMinute, 30);

    const Outcome unwritable = RunProgram({"--minutes", "1", "--record", dir.File("no/such/folder.crr")});
    EXPECT_EQ(unwritable.exitCode, 1);
    ASSERT_EQ(unwritable.errors.size(), 1u);
    EXPECT_TRUE(unwritable.errors[0].starts_with("run_scenario: cannot write ")) << unwritable.errors[0];
}
