/*
 * Checks how a scenario file is described on one machine and found on another. A file is reduced
 * to its size and seventeen running sums; the fixture fills a spec in one folder and then searches
 * from a second one, by path or by name. The current directory stands for the program folder, so
 * it is switched around the filling and each search. The last test describes the sides of a saved
 * and a new game.
 */
#include "network/setup/GNFileSpec.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/Win32GameDocument.h"
#include "network/setup/GNScenarioDetails.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Binary mode keeps sizes exact on Windows: the counted bytes include 10, which text mode would
// expand to two bytes.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Counting(size_t count) {
    std::string bytes;
    for (size_t at = 0; at < count; ++at)
        bytes.push_back(static_cast<char>(at + 1));
    return bytes;
}

TEST(GNFileSpecTest, EachByteOfACycleOfSeventeenAddsToItsOwnSum) {
    TempDir dir;
    CRC17 checksum;
    uint32_t size = 0;
    WriteBytes(dir.Path() / "a17", Counting(17));
    checksum.Compute(dir.File("a17"), size);
    EXPECT_EQ(size, 17u);
    EXPECT_EQ(checksum.position, 0u);
    for (size_t at = 0; at < 17; ++at)
        EXPECT_EQ(checksum.sums[at], at + 1);

    // Byte 18 falls on sum 0 again, where 1 and 0xFF come to 0, and leaves position at 1. Sum 1 is
    // still 2 and not 4, so a second Compute on the same object has to start from cleared sums.
    WriteBytes(dir.Path() / "a18", Counting(17) + std::string(1, '\xFF'));
    checksum.Compute(dir.File("a18"), size);
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(checksum.position, 1u);
    EXPECT_EQ(checksum.sums[0], 0);
    EXPECT_EQ(checksum.sums[1], 2);

    EXPECT_THROW(checksum.Compute(dir.File("missing"), size), GNNoScenarioFileException);
}

// The program folder of the machine that looks for a peer's file.
class GNFileSearchTest : public ::testing::Test {
protected:
    GNFileSearchTest() {
        WriteBytes(m_dir.Path() / "host" / "Scenarios" / "Battle.crs", m_content);
        // Fill gets a relative path, so the host folder must be current while it runs.
        const ScopedCurrentDirectory host((m_dir.Path() / "host").string());
        m_spec.Fill("Scenarios/Battle.crs");
    }

    // The program folder must exist by now, since it becomes the current directory; tests create
    // it by writing something below it.
    bool Find(std::string& result) {
        const ScopedCurrentDirectory here(m_program.string());
        return m_spec.FindFile(result);
    }

    TempDir m_dir;
    // Built from m_dir, so it must stay declared after it.
    std::filesystem::path m_program = m_dir.Path() / "program";
    std::string m_content = Counting(100);
    GNFileSpec m_spec;
};

TEST_F(GNFileSearchTest, TheSpecNamesTheFileBelowTheProgramFolder) {
    EXPECT_EQ(m_spec.name, "Battle.crs");
    EXPECT_EQ(m_spec.path, "Scenarios\\Battle.crs");
    EXPECT_EQ(m_spec.size, 100u);
}

TEST_F(GNFileSearchTest, AFileIsFoundAtItsPathOrByItsNameInAnyLetterCase) {
    std::string result;
    WriteBytes(m_program / "Scenarios" / "Battle.crs", m_content);
    EXPECT_TRUE(Find(result));
    EXPECT_EQ(std::filesystem::path(result),
              std::filesystem::canonical(m_program / "Scenarios" / "Battle.crs"));

    // With the file at the spec's path gone, only the name is left to search by.
    std::filesystem::remove(m_program / "Scenarios" / "Battle.crs");
    WriteBytes(m_program / "Extra" / "Deep" / "BATTLE.CRS", m_content);
    EXPECT_TRUE(Find(result));
    EXPECT_EQ(std::filesystem::path(result).filename(), "BATTLE.CRS");

    // The first in name order wins, on every machine alike.
    WriteBytes(m_program / "Another" / "battle.crs", m_content);
    EXPECT_TRUE(Find(result));
    EXPECT_EQ(std::filesystem::path(result).parent_path().filename(), "Another");
}

TEST_F(GNFileSearchTest, OneChangedByteOrAnotherNameIsNoMatch) {
    std::string changed = m_content;
    // Replaces the value 51 and keeps the length at 100, so the size still agrees and only the
    // checksum can tell: index 50 adds to sum 16, as 50 = 2 * 17 + 16.
    changed[50] = 0;
    WriteBytes(m_program / "Scenarios" / "Battle.crs", changed);
    WriteBytes(m_program / "Elsewhere" / "Battle2.crs", m_content);
    std::string result;
    EXPECT_FALSE(Find(result));
}

// A peer's path never leads out of the program folder: it is looked for by name only.
TEST_F(GNFileSearchTest, HostilePathsAreNeverOpened) {
    // These copies outside the program folder have the content the spec describes, so a search
    // that followed such a path would report a match. No Battle.crs lies below the program folder,
    // so the search by name finds nothing either.
    WriteBytes(m_dir.Path() / "x", m_content);
    WriteBytes(m_dir.Path() / "b", m_content);
    std::filesystem::create_directories(m_program / "a");
    for (const std::string& path : std::vector<std::string>{"..\\x", "../x", (m_dir.Path() / "x").string(),
                                                            "a\\..\\..\\b", "C:\\x", "\\x"}) {
        m_spec.path = path;
        std::string result;
        EXPECT_FALSE(Find(result)) << path;
        EXPECT_EQ(SafePathBelow(m_program.string(), path), "") << path;
    }
    // A path that stays below the folder is accepted even though no such file exists there.
    EXPECT_NE(SafePathBelow(m_program.string(), "a\\Battle.crs"), "");
}

// In a saved game only the commands a person plays are described; in a new scenario every one.
TEST(GNScenarioDetailsTest, SavedGamesDescribeOnlyThePeoplesCommands) {
    GameDataFolder folder([](CKepDatabase& database) {
        auto* root = dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
        auto* player = new ScenHumanPlayer;
        database.Add(player);
        player->SetCommand(root->GetCommands()[1].Get());
    });
    GameDataFolder scenarioFolder;
    const auto saved = Win32GameDocument::CreateForKind(folder.ScenarioFile(), 1, {folder.Path(), {}, {}});
    GNScenarioDetails details;
    details.Fill(*saved->GetScenario());
    ASSERT_EQ(details.sides.size(), 2u);
    EXPECT_TRUE(details.sides[0].commands.empty());
    ASSERT_EQ(details.sides[1].commands.size(), 1u);
    EXPECT_EQ(details.sides[1].commands[0].depth, 0);
    EXPECT_EQ(details.sides[1].schedules, std::vector<std::string>{"No Reinforcements"});

    const auto fresh =
        Win32GameDocument::Create(scenarioFolder.ScenarioFile(), {scenarioFolder.Path(), {}, {}});
    // Filling the same object again must replace what it held: side 1 already had one command and
    // would otherwise show two.
    details.Fill(*fresh->GetScenario());
    EXPECT_EQ(details.name, "Fixture");
    EXPECT_EQ(details.description, fresh->GetScenario()->GetText(2));
    EXPECT_EQ(details.duration.GetMinutes(),
              (fresh->GetScenario()->GetEndTime() - fresh->GetScenario()->GetStartTime()).GetMinutes());
    for (const GNSideDescription& side : details.sides) {
        ASSERT_EQ(side.commands.size(), 1u);
        EXPECT_EQ(side.commands[0].valid, 1);
    }
}

} // namespace
