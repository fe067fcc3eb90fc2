#include "foundation/ThreadResource.h"
#include "game/GameSpeedManager.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/MultiplayerGameSetupDialog.h"
#include "network/dialogs/PlayerConfigDialog.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSlaveNetwork.h"
#include "network/multiplayer/GNMinuteTally.h"
#include "network/multiplayer/GNUser.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/interface/ProgramFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "wgui/window/WGDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::test::InputInjector;
using SetupDialog = MultiplayerGameSetupDialog;

const std::string kPictures = CORVANE_SCREENSHOT_DIR "/../multiplayer";
const std::string kRunner = CORVANE_DATA_DIR "/run_scenario";
constexpr int kPlayedMinutes = 5;

void Shot(HWND window, const char* name) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    SaveDialogPicture(window, kPictures, name);
}

// The program, shown on the start window, plays a game for two against the scenario runner in a
// process of its own, each end through its real messages over 127.0.0.1.
class TwoMachineGameTest : public ProgramFixture {
protected:
    TwoMachineGameTest() { TestFile::Instance().SetFastMode(true); }
    ~TwoMachineGameTest() override {
        CloseProgram();
        GNMultiPlayerNetwork::SetPort(GNMultiPlayerNetwork::kDefaultPort);
        TestFile::Instance().SetFastMode(false);
    }

    // The program's loop: the waiting messages, what the program does after them (the network
    // events among it), then its idle work (the game's notifications).
    void RunProgramMessages() {
        RunDialogMessages();
        application.AfterMessage();
        application.OnIdle(0);
    }
    // Runs the program's loop until the condition holds; false after ten seconds.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunProgramMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Each name field of the configuration dialog gets the text, then OK.
    void AnswerConfig(const char* caption, const char* picture,
                      std::vector<std::pair<UINT, std::string>> fields) {
        onCreation.Add(caption, [=, this](HWND window) {
            WGDialog* dialog = DialogOf(window);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no configuration dialog";
                SendMessage(window, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            for (const auto& [id, text] : fields)
                TypeInto(*dialog, id, text);
            Shot(window, picture);
            InputInjector::Click(PointIn(*dialog, IDOK, 6, 5));
        });
    }

    // The set-up dialog's steps; without the dialog, or when a step fails, it is cancelled.
    void InSetup(std::function<bool(SetupDialog&, HWND)> steps) {
        onCreation.Add("Network Game Setup", [this, steps](HWND window) {
            auto* dialog = dynamic_cast<SetupDialog*>(DialogOf(window));
            if (dialog == nullptr || !steps(*dialog, window)) {
                ADD_FAILURE() << "the set-up did not go through";
                SendMessage(window, WM_COMMAND, IDCANCEL, 0);
            }
        });
    }

    // The first scenario of the selection opened by "Choose Scenario".
    void ChooseFirstScenario(SetupDialog& dialog) {
        onCreation.Add("Select Scenario", [](HWND window) {
            auto* selection = dynamic_cast<GNScenarioSelectionDialog*>(DialogOf(window));
            if (selection == nullptr) {
                SendMessage(window, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            InputInjector::Click(PointIn(*selection, GNScenarioSelectionDialog::kScenarioListId, 10, 5));
            RunDialogMessages();
            InputInjector::Click(PointIn(*selection, IDOK, 6, 5));
        });
        InputInjector::Click(PointIn(dialog, SetupDialog::kChooseScenarioId, 6, 5));
    }

    Win32GameDocument* Document() const {
        return controller->GetNetwork() ? controller->GetNetwork()->GetDocument() : nullptr;
    }
    KSDateTime GameClock() {
        ThreadResourceLock lock(Document()->GetStepLock());
        return Document()->GetScenario()->GetCurrentTime();
    }

    // The game window, at the fastest speed, until the battle's clock has gone the minutes on and,
    // on the host, the other machine has confirmed the last of them; the picture is then taken.
    void PlayMinutes(const char* picture) {
        ASSERT_NE(controller->GetGameWindow(), nullptr);
        ASSERT_NE(Document(), nullptr);
        ASSERT_TRUE(Document()->IsRunning());
        const KSDateTime start = GameClock();
        Document()->SetGameSpeed(GameSpeedManager::kFastest);
        const KSDateTime lastMinute = start + KSDuration(kPlayedMinutes);
        auto* host = dynamic_cast<GNMasterNetwork*>(controller->GetNetwork());
        const bool played = PumpUntil([&] {
            return GameClock() >= lastMinute &&
                   (host == nullptr || host->GetTally().GetFirstOpen() > lastMinute);
        });
        EXPECT_TRUE(played) << "the clock stands at " << (GameClock() - start).GetMinutes()
                            << " minutes, speed " << Document()->GetEffectiveSpeed();
        Document()->SetGameSpeed(0);
        Pump();
        std::filesystem::create_directories(kPictures);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(kPictures + "/" + picture));
        EXPECT_FALSE(Document()->IsEnded());
    }

    // The runner played every minute, a checksum line each, and ended well; the program's messages
    // run while it finishes.
    void ExpectRunnerFinished(ChildProcess& runner) {
        const auto code = runner.WaitForExit(10s, [this] { RunProgramMessages(); });
        std::string output;
        int checksumLines = 0;
        for (const std::string& line : runner.Lines()) {
            output += line + "\n";
            checksumLines += line.starts_with("checksum ") ? 1 : 0;
        }
        EXPECT_EQ(code, std::optional<int>(0)) << output;
        EXPECT_EQ(checksumLines, kPlayedMinutes) << output;
    }

    AlertCapture alerts{KSAlertImp::kAlert};
    ModalDialogDriver driver;
    QueueOnCreation onCreation{driver};
};

TEST_F(TwoMachineGameTest, TheProgramHostsTheRunnerAndTheyPlayInLockStep) {
    GNMultiPlayerNetwork::SetPort(0);
    std::unique_ptr<ChildProcess> joiner;
    std::string opponent;
    AnswerConfig("Multiplayer Host Setup", "two_host_config.png", {{PlayerConfigDialog::kNameId, "Hostess"}});
    InSetup([&](SetupDialog& dialog, HWND window) {
        auto* host = dynamic_cast<GNMasterNetwork*>(controller->GetNetwork());
        if (host == nullptr)
            return false;
        const std::string address = "127.0.0.1:" + std::to_string(host->GetListeningPort());
        joiner = std::make_unique<ChildProcess>(
            kRunner, std::vector<std::string>{"--join", address, "--minutes", std::to_string(kPlayedMinutes),
                                              "--checksum"});
        if (!PumpUntil([&] { return dialog.GetControl(SetupDialog::kOpponentNameId)->IsVisible(); }))
            return false;
        opponent = TextOf(dialog, SetupDialog::kOpponentNameId);
        Shot(window, "two_host_opponent.png");
        ChooseFirstScenario(dialog);
        if (!PumpUntil([&] { return TextOf(dialog, SetupDialog::kStatusId) == SetupDialog::kReadyText; }))
            return false;
        Shot(window, "two_host_ready.png");
        InputInjector::Click(PointIn(dialog, SetupDialog::kBeginGameId, 6, 5));
        return true;
    });
    Command(CGameControl::kHostGameCommand);
    Pump();
    ASSERT_NE(joiner, nullptr);
    EXPECT_EQ(opponent, "Joiner");
    PlayMinutes("two_host_game.png");
    CloseProgram();
    ExpectRunnerFinished(*joiner);
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
}

TEST_F(TwoMachineGameTest, TheProgramJoinsTheRunnerAndTheyPlayInLockStep) {
    ChildProcess host(kRunner, {"--host", "0", "--minutes", std::to_string(kPlayedMinutes), "--checksum",
                                "Scenarios/Fixture.crs"});
    const std::string prefix = "Listening on port ";
    const auto listening =
        host.WaitForLine([&](const std::string& line) { return line.rfind(prefix, 0) == 0; }, 10s);
    ASSERT_TRUE(listening.has_value());
    GNMultiPlayerNetwork::SetPort(std::stoi(listening->substr(prefix.size())));
    std::string opponent;
    AnswerConfig(
        "Multiplayer Client Setup", "two_join_config.png",
        {{PlayerConfigDialog::kNameId, "Guest"}, {MultiplayerSlaveConfigDialog::kHostId, "127.0.0.1"}});
    InSetup([&](SetupDialog& dialog, HWND window) {
        auto* joining = dynamic_cast<GNSlaveNetwork*>(controller->GetNetwork());
        const auto sidesShown = [&] {
            return dialog.GetControl(SetupDialog::kOpponentNameId)->IsVisible() &&
                   TextOf(dialog, SetupDialog::kLocalSideId) != SetupDialog::kNoSideText;
        };
        if (joining == nullptr || !PumpUntil(sidesShown))
            return false;
        opponent = TextOf(dialog, SetupDialog::kOpponentNameId);
        Shot(window, "two_join_opponent.png");
        // The runner begins once each person has left his command to his staff.
        const GNUser* self = joining->GetUsers().FindOrNull(joining->GetUserKey());
        if (self == nullptr)
            return false;
        joining->SendUpdatePlayer(self->settings.command, 1, self->settings.playerOption);
        return true;
    });
    Command(CGameControl::kJoinGameCommand);
    Pump();
    EXPECT_EQ(opponent, "Host");
    PlayMinutes("two_join_game.png");
    ExpectRunnerFinished(host);
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
}

} // namespace
