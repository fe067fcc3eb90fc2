#include "scenario/core/GameDump.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int32_t Count(const std::string& text, const std::string& part) {
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class GameDumpTest : public ::testing::Test {
protected:
    // Writes one dump into its own file and reads it back.
    template <class Write>
    std::string DumpTo(const std::string& name, Write write) {
        const std::filesystem::path path = folder.Path() / name;
        GameDumpOpen(path);
        write();
        GameDumpClose();
        return ReadFile(path);
    }

    ScenarioFixture fixture;
    TempDir folder;
};

const std::string kHeader = "<html>\nDump as at: ";
} // namespace

// A force with its superior, current task, and op plan holding one mission plan; every line
// compared with the expected page.
TEST_F(GameDumpTest, AForceIsWrittenWithEverythingUnderIt) {
    ScenRealForce* hq = fixture.AddForce(fixture.AddTemplate({}), 40);
    hq->SetName("1st Bn <HQ>");
    ScenRealForce* company = fixture.AddForceUnder(hq, fixture.AddTemplate({}));
    company->SetName("A Coy");
    company->SetSuperior(hq);
    company->SetLocation({2500, 4100});
    ScenTask* task = fixture.AddTask(kTaskDefend, company);
    task->SetLocation({2600, 4200});
    task->SetAssigner(hq);
    task->SetStartMinutes(ScenarioFixture::AtMinute(0));
    task->SetEndMinutes(ScenarioFixture::AtMinute(90));
    company->SetCurrentTask(task);
    auto* opPlan = fixture.Add<ScenOpPlan>();
    opPlan->SetForce(company);
    ScenMissionPlan* mission = fixture.AddMissionPlan(kTaskDefend, -1);
    mission->SetCoreForceGroup(fixture.AddWholeGroup(hq));
    mission->GetObjectiveTask()->SetLocation({2700, 4300});
    opPlan->AddMissionPlan(mission);
    company->SetOpPlan(opPlan);

    const std::string page = DumpTo("force.htm", [&] { GameDumpForce(company); });
    const std::string expected = ReadFile(std::filesystem::path(EXPECTED_DIR) / "ForceDump.htm");
    EXPECT_EQ(page, expected);
}

// Without superior, task or op plan; a group without subject stops at its heading.
TEST_F(GameDumpTest, MissingPartsGiveTheirNullLines) {
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), 10);
    force->SetName("Lone");
    const std::string page = DumpTo("lone.htm", [&] {
        GameDumpForce(force);
        GameDumpForceGroup(fixture.Add<ScenForceGroup>());
        GameDumpForce(nullptr);
    });
    EXPECT_EQ(page.rfind(kHeader, 0), 0U);
    for (const char* line : {"Current Super Force : None<br/>\n", "No Task<br/>\n", "No OpPlan<br/>\n",
                             ": No Subject</h4>No Force<br/>\n"})
        EXPECT_NE(page.find(line), std::string::npos) << line;
}

// A destroyed force's page says so in place of the rout status, reaction and task it fell with.
TEST_F(GameDumpTest, ADestroyedForceIsToldDestroyedNotInRecovery) {
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), 10);
    force->SetName("Fallen");
    force->SetRoutStatus(kRoutRoutRecovery);
    force->SetCurrentTask(fixture.AddTask(kTaskDefend, force));
    force->SetMapStatus(kMapStatusDestroyed);
    const std::string page = DumpTo("fallen.htm", [&] { GameDumpForce(force); });
    EXPECT_NE(page.find("<br/>\nMap Status: Destroyed<br/>\n"), std::string::npos) << page;
    for (const char* gone : {"Rout Status", "Reaction Status", "Current Unit Task"})
        EXPECT_EQ(page.find(gone), std::string::npos) << gone;
}

// Two days give two numbered blocks of 24 rows, each of ten tab-separated values.
TEST_F(GameDumpTest, TheWeatherShowsEveryHourOfEveryDay) {
    auto* region = fixture.Add<ScenWeatherRegion>();
    region->SetName("Upper Vell & Marsh");
    for (const int32_t pattern : {0, 3}) {
        ScenDailyWeather day;
        day.ApplyPattern(pattern);
        day.SetMoonPhase(pattern + 2);
        region->AddDay(day);
    }
    fixture.GetRoot().SetWeatherRegion(region);
    const std::string page = DumpTo("weather.htm", [] { GameDumpWeather(); });
    EXPECT_NE(page.find("Weather: Upper Vell &amp; Marsh<br/>\n"), std::string::npos);
    EXPECT_NE(page.find("Day: 1    Pattern: Clear    Moon Phase: Half Old<br/>\n"), std::string::npos);
    EXPECT_NE(page.find("Day: 2    Pattern: Late Rain    Moon Phase: Quarter New<br/>\n"), std::string::npos);
    EXPECT_EQ(Count(page, "Hour\tLight Type\t"), 2);
    std::istringstream lines(page);
    int32_t rows = 0;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
            ++rows;
            EXPECT_EQ(Count(line, "\t"), 9) << line;
        }
    EXPECT_EQ(rows, 48);
}

// Only harmless characters name a file, the object ID when none is left; names and texts in the
// page are escaped.
TEST(GameDumpFiles, NamesAreMadeSafeForFilesAndPages) {
    ScenarioFixture fixture;
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), 10);
    const std::filesystem::path folder = GetDumpFolder("/game");
    EXPECT_EQ(folder, std::filesystem::path("/game/Dump"));
    const std::pair<const char*, std::string> names[] = {
        {"2nd Rifles", "2nd Rifles.htm"},
        {"../../etc/passwd", "etcpasswd.htm"},
        {"A/B\\C:D", "ABCD.htm"},
        {"..", std::to_string(force->GetObjectID()) + ".htm"},
        {"", std::to_string(force->GetObjectID()) + ".htm"},
    };
    for (const auto& [name, file] : names) {
        force->SetName(name);
        EXPECT_EQ(GetForceDumpPath(folder, *force), folder / file) << name;
    }
    EXPECT_EQ(GetWeatherDumpPath(folder), folder / "Weather.htm");
    EXPECT_EQ(EscapeHtml("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

// Once a file could not be opened, every later dump of the run leaves its file empty. Runs last in
// the process's life of the dump stream, so it is the only test that breaks it.
TEST_F(GameDumpTest, ZZAfterAFailedOpenLaterDumpsAreEmpty) {
    const std::string before = DumpTo("before.htm", [] { GameDumpForce(nullptr); });
    EXPECT_NE(before.find("No Force"), std::string::npos);
    GameDumpOpen(folder.Path() / "missing" / "x.htm");
    GameDumpForce(nullptr);
    GameDumpClose();
    EXPECT_FALSE(GameDumpIsWriting());
    const std::filesystem::path later = folder.Path() / "later.htm";
    GameDumpOpen(later);
    GameDumpForce(nullptr);
    GameDumpClose();
    EXPECT_TRUE(std::filesystem::exists(later));
    EXPECT_EQ(ReadFile(later), "");
}
