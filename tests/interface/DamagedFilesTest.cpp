#include "foundation/KSAlert.h"
#include "interface/frontend/StartupWindow.h"
#include "platform/window/CommonDialogs.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/interface/ProgramGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes no database begins with, the same in every run.
Bytes Noise(std::size_t count) {
    Bytes bytes(count);
    unsigned value = 12345;
    for (char& byte : bytes) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<char>(value >> 16);
    }
    return bytes;
}

// The damaged copies of a sound file, each named after its damage.
struct Damage {
    const char* name;
    Bytes (*make)(const Bytes& sound);
};

const Damage kDamages[] = {
    {"Empty", [](const Bytes&) { return Bytes(); }},
    {"Noise", [](const Bytes& sound) { return Noise(sound.size()); }},
    {"CutShort", [](const Bytes& sound) { return Bytes(sound.begin(), sound.begin() + sound.size() / 16); }},
    {"NoHeader", [](const Bytes& sound) { return Bytes(sound.begin() + 512, sound.end()); }},
    {"Scrambled",
     [](const Bytes& sound) {
         Bytes bytes = sound;
         const Bytes noise = Noise(3072);
         std::copy(noise.begin(), noise.end(), bytes.begin() + 1024);
         return bytes;
     }},
};

// The program over a data folder of its own: the program's folder linked in entry by entry, with a
// scenarios folder holding the fixture battle and a saved games folder of the test's own, so that
// the damaged files it adds reach no other test.
class DamagedFilesTest : public ProgramGameFixture {
protected:
    DamagedFilesTest() {
        for (const fs::directory_entry& entry : fs::directory_iterator(CORVANE_DATA_DIR)) {
            const fs::path name = entry.path().filename();
            if (name != "Scenarios" && name != "Saved Games")
                fs::create_symlink(entry.path(), m_data.Path() / name);
        }
        fs::create_directories(Scenarios());
        fs::create_directories(SavedGames());
        fs::copy_file(fs::path(CORVANE_DATA_DIR) / "Scenarios" / "Fixture.crs", Scenarios() / "Fixture.crs");
        fs::current_path(m_data.Path());
    }
    ~DamagedFilesTest() override {
        EndProgram();
        fs::current_path(CORVANE_DATA_DIR);
    }

    fs::path Scenarios() const { return m_data.Path() / "Scenarios"; }
    fs::path SavedGames() const { return m_data.Path() / "Saved Games"; }

    // A saved game of the fixture battle one minute in, written by the scenario runner.
    Bytes SavedGame() const {
        const fs::path saved = m_data.Path() / "sound.crg";
        const std::string run = std::string("\"") + CORVANE_DATA_DIR +
                                "/run_scenario\" --minutes 2 --save-at 1 \"" + saved.string() + "\" \"" +
                                (Scenarios() / "Fixture.crs").string() + "\" >/dev/null";
        EXPECT_EQ(std::system(run.c_str()), 0);
        return ReadBytes(saved);
    }

    // The file's name typed in the next file dialog, and OK.
    void ChooseInFileDialog(const std::string& name) {
        driver.Then([name](HWND dialog) {
            SetDlgItemText(dialog, edt1, name.c_str());
            ModalDialogDriver::Press(dialog, IDOK);
        });
    }

    TempDir m_data;
};

TEST_F(DamagedFilesTest, DamagedScenariosAreLeftOutOfTheScenarioList) {
    const Bytes sound = ReadBytes(Scenarios() / "Fixture.crs");
    for (const Damage& damage : kDamages)
        WriteBytes(Scenarios() / (std::string(damage.name) + ".crs"), damage.make(sound));
    StartupWindow* start = controller->GetStartWindow();
    std::vector<std::string> listed;
    driver.Then([&](HWND window) {
        if (auto* selection = dynamic_cast<GNScenarioSelectionDialog*>(DialogOf(window)))
            for (const GNScenarioSelectionDialog::Entry& entry : selection->GetEntries())
                listed.push_back(entry.name);
        SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    Command(CGameControl::kNewGameCommand);
    Pump();
    EXPECT_EQ(listed, std::vector<std::string>{"Fixture"});
    EXPECT_EQ(controller->GetStartWindow(), start);
    EXPECT_EQ(controller->GetNetwork(), nullptr);
    for (const Damage& damage : kDamages)
        EXPECT_EQ(ReadBytes(Scenarios() / (std::string(damage.name) + ".crs")), damage.make(sound))
            << damage.name;
}

// The game network tells why in one box; the controller adds none, and the start window stays as it
// was. The file is left as it was.
TEST_F(DamagedFilesTest, ADamagedSavedGameIsRefusedInOneBoxAndTheStartWindowStays) {
    const Bytes sound = SavedGame();
    ASSERT_FALSE(sound.empty());
    StartupWindow* start = controller->GetStartWindow();
    for (const Damage& damage : kDamages) {
        const std::string name = std::string(damage.name) + ".crg";
        WriteBytes(SavedGames() / name, damage.make(sound));
        AlertCapture alerts(KSAlertImp::kAlert);
        ChooseInFileDialog(name);
        Command(CGameControl::kLoadGameCommand);
        Pump();
        ASSERT_EQ(alerts.texts.size(), 1u) << damage.name;
        EXPECT_FALSE(alerts.texts[0].empty()) << damage.name;
        EXPECT_EQ(controller->GetStartWindow(), start) << damage.name;
        EXPECT_TRUE(IsWindowVisible(start->GetSafeHwnd())) << damage.name;
        EXPECT_EQ(controller->GetGameWindow(), nullptr) << damage.name;
        EXPECT_EQ(controller->GetNetwork(), nullptr) << damage.name;
        EXPECT_EQ(ReadBytes(SavedGames() / name), damage.make(sound)) << damage.name;
    }
}

// Chosen from a running game, the damaged saved game ends that game first; the player is then at the
// start window, told once.
TEST_F(DamagedFilesTest, ADamagedSavedGameChosenInAGameLeavesThePlayerAtTheStartWindow) {
    WriteBytes(SavedGames() / "Noise.crg", Noise(4096));
    StartNewGame();
    ASSERT_NE(GameWindow(), nullptr);
    AlertCapture alerts(KSAlertImp::kAlert);
    ChooseInFileDialog("Noise.crg");
    GameCommand(KVGameWindow::kLoadGameCommand);
    Pump();
    EXPECT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    ASSERT_NE(controller->GetStartWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(controller->GetStartWindow()->GetSafeHwnd()));
    EXPECT_EQ(controller->GetNetwork(), nullptr);
    EXPECT_EQ(ReadBytes(SavedGames() / "Noise.crg"), Noise(4096));
}

} // namespace
