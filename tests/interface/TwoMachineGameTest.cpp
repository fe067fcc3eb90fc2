#include "foundation/ThreadResource.h"
#include "game/GameEventThread.h"
#include "game/GamePlan.h"
#include "game/GameSpeedManager.h"
#include "game/GameTask.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVGameWindow.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "interface/Win32ToolFactory.h"
#include "interface/frontend/StartupWindow.h"
#include "interface/sidebar/KVGameTab.h"
#include "interface/sidebar/KVOrdersTab.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolButton.h"
#include "interface/sidebar/KVToolPalette.h"
#include "mapview/Win32GameView.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/MultiplayerGameSetupDialog.h"
#include "network/dialogs/PlayerConfigDialog.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSlaveNetwork.h"
#include "network/multiplayer/GNMinuteTally.h"
#include "network/multiplayer/GNUser.h"
#include "platform/framework/CSocket.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/WindowCensus.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/interface/LoneUnit.h"
#include "tests/interface/ProgramFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "tools/run_scenario/RunReport.h"
#include "tools/run_scenario/ScenarioChecksum.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGTabControl.h"
#include "wgui/window/WGDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::test::InputInjector;
using platform::test::WindowCensus;
using SetupDialog = MultiplayerGameSetupDialog;

const std::string kPictures = CORVANE_SCREENSHOT_DIR "/../multiplayer";
const std::string kRunner = CORVANE_DATA_DIR "/run_scenario";
constexpr int kPlayedMinutes = 5;
// Enough for an order's tasks to have made the two battles differ, were they carried out on one
// machine only.
constexpr int kMinutesAfterAnOrder = 20;
constexpr int kGameTabIndex = 3;
constexpr const char* kRunnerChat = "Good hunting";
constexpr const char* kSetupChat = "Ready when you are";
constexpr const char* kMapChat = "Moving up";
constexpr const char* kHostLost = "Connection with the host has been lost.";
constexpr const char* kOpponentLost = "Connection with your opponent machine has been lost.";
// How long any one awaited step may take: generous, as CI runs these sanitised beside other suites on
// two cores, and a step that comes ends the wait at once.
constexpr auto kPatience = 30s;

void Shot(HWND window, const char* name) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    SaveDialogPicture(window, kPictures, name);
}

void SaveScreen(const std::string& name) {
    std::filesystem::create_directories(kPictures);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(kPictures + "/" + name));
}

std::string Picture(const char* prefix, const char* step) {
    return std::string(prefix) + "_" + step + ".png";
}

POINT CentreOnScreen(WGControl& control) {
    const CPoint corner = control.GetPositionInScreen();
    return POINT{corner.x + control.GetControlSize().cx / 2, corner.y + control.GetControlSize().cy / 2};
}

// The program's own checksum line at each minute's end, taken as the runner takes its own: while the
// battle's clock waits for the minute's notifications to be handled.
class MinuteChecksums : public KSObserver {
public:
    explicit MinuteChecksums(Win32GameDocument& document) : m_document(document) { document.Attach(this); }

    bool TakesQueued(int32_t code) const override { return code == GameEventThread::kAfterMinute; }
    void ReceiveNotification(int32_t code, void*) override {
        if (code != GameEventThread::kAfterMinute)
            return;
        std::ostringstream line;
        PrintChecksumLine(line, m_document.GetScenario()->GetCurrentTime(),
                          ComputeScenarioChecksum(m_document.GetScenarioDatabase()));
        const std::string text = line.str();
        m_lines[MinuteOf(text)] = text.substr(0, text.size() - 1);
    }

    // "checksum <clock> <hash>" without its hash.
    static std::string MinuteOf(const std::string& line) { return line.substr(0, line.rfind(' ')); }
    const std::string* Find(const std::string& line) const {
        const auto found = m_lines.find(MinuteOf(line));
        return found == m_lines.end() ? nullptr : &found->second;
    }

private:
    Win32GameDocument& m_document;
    std::map<std::string, std::string> m_lines;
};

// Which end of the game the program takes; the runner takes the other.
enum class ProgramEnd { kHost, kJoiner };

// The program, shown on the start window, plays a game for two against the scenario runner in a
// process of its own, each end through its real messages over 127.0.0.1.
class TwoMachineGameTest : public ProgramFixture {
protected:
    TwoMachineGameTest() { TestFile::Instance().SetFastMode(true); }
    ~TwoMachineGameTest() override {
        // A game a failed test left open is left as the program's quit leaves it, before it closes.
        if (controller != nullptr && controller->GetGameWindow() != nullptr) {
            Command(CGameControl::kBackToStartCommand);
            Settle();
        }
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
    // What a person's input sets off, run to its end as the program's loop runs it.
    void Settle() {
        RunProgramMessages();
        Pump();
        RunProgramMessages();
    }
    // Runs the program's loop until the condition holds; false once out of patience.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunProgramMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The runner prints the line in time, the program running meanwhile.
    bool RunnerSays(const std::string& line) {
        return runner != nullptr && runner->WaitForLine([&](const std::string& said) { return said == line; },
                                                        kPatience, [this] { RunProgramMessages(); });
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
            if (picture != nullptr)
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

    // The program hosts: once the runner, started with the arguments, shows as the opponent, the
    // steps run; then the first scenario is chosen and the game begun. Pictures named after the
    // prefix, when one is given.
    void HostTheRunner(std::vector<std::string> arguments, const char* pictures = nullptr,
                       std::function<bool(SetupDialog&, HWND)> steps = {}) {
        GNMultiPlayerNetwork::SetPort(0);
        AnswerConfig("Multiplayer Host Setup", pictures ? "two_host_config.png" : nullptr,
                     {{PlayerConfigDialog::kNameId, "Hostess"}});
        InSetup([=, this](SetupDialog& dialog, HWND window) {
            auto* host = dynamic_cast<GNMasterNetwork*>(controller->GetNetwork());
            if (host == nullptr)
                return false;
            std::vector<std::string> joining{"--join",
                                             "127.0.0.1:" + std::to_string(host->GetListeningPort())};
            joining.insert(joining.end(), arguments.begin(), arguments.end());
            runner = std::make_unique<ChildProcess>(kRunner, joining);
            if (!PumpUntil([&] { return dialog.GetControl(SetupDialog::kOpponentNameId)->IsVisible(); }))
                return false;
            opponent = TextOf(dialog, SetupDialog::kOpponentNameId);
            if (pictures)
                Shot(window, Picture(pictures, "opponent").c_str());
            if (steps && !steps(dialog, window))
                return false;
            ChooseFirstScenario(dialog);
            if (!PumpUntil([&] { return TextOf(dialog, SetupDialog::kStatusId) == SetupDialog::kReadyText; }))
                return false;
            if (pictures)
                Shot(window, Picture(pictures, "ready").c_str());
            InputInjector::Click(PointIn(dialog, SetupDialog::kBeginGameId, 6, 5));
            return true;
        });
        Command(CGameControl::kHostGameCommand);
        Pump();
        ASSERT_NE(runner, nullptr);
    }

    // The runner hosts the fixture battle; the program joins it and, once both sides show, takes the
    // steps, or else leaves its command to its staff, as the runner begins only then.
    void JoinTheRunner(std::vector<std::string> arguments, const char* pictures = nullptr,
                       std::function<bool(SetupDialog&, HWND)> steps = {}) {
        arguments.insert(arguments.begin(), {"--host", "0"});
        arguments.push_back("Scenarios/Fixture.crs");
        runner = std::make_unique<ChildProcess>(kRunner, arguments);
        const std::string prefix = "Listening on port ";
        const auto listening =
            runner->WaitForLine([&](const std::string& line) { return line.starts_with(prefix); }, kPatience);
        ASSERT_TRUE(listening.has_value());
        GNMultiPlayerNetwork::SetPort(std::stoi(listening->substr(prefix.size())));
        AnswerConfig(
            "Multiplayer Client Setup", pictures ? "two_join_config.png" : nullptr,
            {{PlayerConfigDialog::kNameId, "Guest"}, {MultiplayerSlaveConfigDialog::kHostId, "127.0.0.1"}});
        InSetup([=, this](SetupDialog& dialog, HWND window) {
            auto* joining = dynamic_cast<GNSlaveNetwork*>(controller->GetNetwork());
            const auto sidesShown = [&] {
                return dialog.GetControl(SetupDialog::kOpponentNameId)->IsVisible() &&
                       TextOf(dialog, SetupDialog::kLocalSideId) != SetupDialog::kNoSideText;
            };
            if (joining == nullptr || !PumpUntil(sidesShown))
                return false;
            opponent = TextOf(dialog, SetupDialog::kOpponentNameId);
            if (pictures)
                Shot(window, Picture(pictures, "opponent").c_str());
            if (steps)
                return steps(dialog, window);
            const GNUser* self = joining->GetUsers().FindOrNull(joining->GetUserKey());
            if (self == nullptr)
                return false;
            joining->SendUpdatePlayer(self->settings.command, 1, self->settings.playerOption);
            return true;
        });
        Command(CGameControl::kJoinGameCommand);
        Pump();
    }

    void PlayAgainstTheRunner(ProgramEnd end, const std::vector<std::string>& arguments) {
        if (end == ProgramEnd::kHost)
            HostTheRunner(arguments);
        else
            JoinTheRunner(arguments);
    }

    Win32GameDocument* Document() const {
        return controller->GetNetwork() ? controller->GetNetwork()->GetDocument() : nullptr;
    }
    KSDateTime GameClock() {
        ThreadResourceLock lock(Document()->GetStepLock());
        return Document()->GetScenario()->GetCurrentTime();
    }
    KVGameWindow& GameWindow() const { return *controller->GetGameWindow(); }
    KVToolPalette& Palette() const { return *GameWindow().GetSideBar()->GetToolPalette(); }
    Win32GameView& View() const { return *GameWindow().GetGameView(); }
    POINT OnScreen(const KSPoint<int32_t>& map) const {
        CPoint point = View().MapToClient(map);
        View().ClientToScreen(&point);
        return point;
    }

    // Whether the game goes on once the minutes are played: a runner that hosts for just these
    // minutes leaves the moment its last one ends, which may be before the picture.
    enum class Afterwards { kGoesOn, kMayEnd };

    // The game window, at the fastest speed, until the battle's clock has gone the minutes on and,
    // on the host, the other machine has confirmed the last of them; the picture is then taken when
    // a name is given.
    void PlayMinutes(int minutes, const char* picture = nullptr,
                     Afterwards afterwards = Afterwards::kGoesOn) {
        ASSERT_NE(controller->GetGameWindow(), nullptr);
        ASSERT_NE(Document(), nullptr);
        ASSERT_TRUE(Document()->IsRunning());
        const KSDateTime start = GameClock();
        Document()->SetGameSpeed(GameSpeedManager::kFastest);
        const KSDateTime lastMinute = start + KSDuration(minutes);
        auto* host = dynamic_cast<GNMasterNetwork*>(controller->GetNetwork());
        const bool played = PumpUntil([&] {
            // A game ended on a loss of sync has no document left to ask.
            return Document() == nullptr ||
                   (GameClock() >= lastMinute &&
                    (host == nullptr || host->GetTally().GetFirstOpen() > lastMinute));
        });
        ASSERT_NE(Document(), nullptr) << (alerts.texts.empty() ? "" : alerts.texts.front());
        EXPECT_TRUE(played) << "the clock stands at " << (GameClock() - start).GetMinutes()
                            << " minutes, speed " << Document()->GetEffectiveSpeed();
        Document()->SetGameSpeed(0);
        Pump();
        if (picture)
            SaveScreen(picture);
        if (afterwards == Afterwards::kGoesOn) {
            EXPECT_FALSE(Document()->IsEnded());
        }
    }

    // The runner's lines, each with its line end.
    std::string RunnerOutput() const {
        std::string output;
        for (const std::string& line : runner->Lines())
            output += line + "\n";
        return output;
    }
    std::optional<int> WaitForRunnerExit() {
        return runner->WaitForExit(kPatience, [this] { RunProgramMessages(); });
    }
    // The runner played every minute, a checksum line each, and ended well; the program's messages
    // run while it finishes.
    void ExpectRunnerFinished(int minutes = kPlayedMinutes) {
        const auto code = WaitForRunnerExit();
        const auto checksumLines =
            std::count_if(runner->Lines().begin(), runner->Lines().end(),
                          [](const std::string& line) { return line.starts_with("checksum "); });
        EXPECT_EQ(code, std::optional<int>(0)) << RunnerOutput();
        EXPECT_EQ(checksumLines, minutes) << RunnerOutput();
    }
    // The runner's game was stopped by the other machine's going: its last line says so, and it
    // failed.
    void ExpectRunnerStoppedWith(const std::string& message) {
        EXPECT_EQ(WaitForRunnerExit(), std::optional<int>(1)) << RunnerOutput();
        ASSERT_FALSE(runner->Lines().empty());
        EXPECT_TRUE(runner->Lines().back().starts_with("Stopped: ")) << RunnerOutput();
        EXPECT_TRUE(runner->Lines().back().ends_with(message)) << RunnerOutput();
    }

    // Each of the runner's checksum lines for a minute the program saw end is the program's own, and
    // the program saw the runner's last minute.
    void ExpectTheRunnersChecksums(const MinuteChecksums& program) {
        std::vector<std::string> runnerLines;
        std::copy_if(runner->Lines().begin(), runner->Lines().end(), std::back_inserter(runnerLines),
                     [](const std::string& line) { return line.starts_with("checksum "); });
        ASSERT_FALSE(runnerLines.empty()) << RunnerOutput();
        EXPECT_NE(program.Find(runnerLines.back()), nullptr) << RunnerOutput();
        for (const std::string& line : runnerLines) {
            if (const std::string* own = program.Find(line)) {
                EXPECT_EQ(*own, line);
            }
        }
    }

    // A lone unit of the program's side clicked on the map, Move on the orders tab and a click on
    // the ground beside the unit; the orders delay then sends the order. The order, or null.
    GameTask* GiveAMoveOrderOnTheMap() {
        ScenRealForce* unit = LoneUnitThatMoves(*Document());
        if (unit == nullptr)
            return nullptr;
        const KSPoint<int32_t> at = unit->GetAnimationObject()->GetPosition();
        View().ShowAt(3, at);
        Settle();
        InputInjector::Click(OnScreen(at));
        Settle();
        const auto& selected = ToolSelections::Instance().GetForces();
        EXPECT_EQ(selected.size(), 1u);
        InputInjector::Click(CentreOnScreen(*Palette().GetOrdersTab()->GetTaskButton(0)));
        Settle();
        const KSPoint<int32_t> target(at.GetX() + 1600, at.GetY());
        InputInjector::Click(OnScreen(target));
        Settle();
        GameTask* order = Document()->GetGamePlan().FindTaskForForce(unit);
        if (order == nullptr || order->GetWayPointCount() == 0)
            return nullptr;
        const KSPoint<int32_t> end = order->GetWayPoint(order->GetWayPointCount() - 1);
        // The click lands on the pixel's corner at 8 metres a pixel, or on the nearest passable cell.
        EXPECT_LE(std::abs(end.GetX() - target.GetX()) + std::abs(end.GetY() - target.GetY()), 64);
        platform::test::MessagePump::AdvanceClock(session.Clock(), KVGameWindow::kSendOrdersDelay);
        return order;
    }

    // The player's scenario task that carries the order, once the sent orders have been taken.
    ScenTask* ScenarioTaskOf(const GameTask& order) {
        ThreadResourceLock lock(Document()->GetStepLock());
        return Document()->GetLocalPlayer()->GetPlayerPlan()->FindTaskByGameTaskId(order.GetTaskId());
    }

    // Enter on the map, the text, and Enter again: the line goes to everyone.
    void ChatOnTheMap(const std::string& text, const char* picture) {
        View().SetFocus();
        InputInjector::PressKey(VK_RETURN, '\r');
        Settle();
        EXPECT_TRUE(View().IsChatMode());
        InputInjector::TypeText(text);
        Settle();
        EXPECT_EQ(View().GetChatText(), text);
        SaveScreen(picture);
        InputInjector::PressKey(VK_RETURN, '\r');
        Settle();
        EXPECT_FALSE(View().IsChatMode());
    }

    // The game tab's "Leave Game", and "Leave Game" in the question that follows.
    void LeaveThroughTheGameTab() {
        ASSERT_NE(controller->GetGameWindow(), nullptr);
        Palette().GetTabControl()->SetActiveTab(kGameTabIndex);
        Pump();
        onCreation.Add("End Game", [](HWND window) {
            if (WGDialog* question = DialogOf(window))
                InputInjector::Click(PointIn(*question, KVEndGameConfirmationDialog::kLeaveId, 6, 5));
            else
                SendMessage(window, WM_CLOSE, 0, 0);
        });
        InputInjector::Click(CentreOnScreen(*Palette().GetGameTab()->GetButton(KVGameTab::kLeaveGameId)));
        Pump();
    }

    // The start window is back and nothing of the game is left: no game window, network, document
    // or map view, and no window or timer but those there were before the game.
    void ExpectNothingOfTheGameLeft() {
        EXPECT_NE(controller->GetStartWindow(), nullptr);
        EXPECT_EQ(controller->GetGameWindow(), nullptr);
        EXPECT_EQ(controller->GetNetwork(), nullptr);
        EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
        EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), nullptr);
        EXPECT_EQ(ToolView::GetMain(), nullptr);
        const WindowCensus now = WindowCensus::Take();
        EXPECT_TRUE(now == atStart) << "at the start:\n"
                                    << Describe(atStart) << "after the game:\n"
                                    << Describe(now);
    }

    // The program's start makes it: without it no map tool would take a click.
    Win32ToolFactory toolFactory;
    AlertCapture alerts{KSAlertImp::kAlert};
    AlertCapture warnings{KSAlertImp::kWarning};
    ModalDialogDriver driver;
    QueueOnCreation onCreation{driver};
    const WindowCensus atStart = WindowCensus::Take();
    std::unique_ptr<ChildProcess> runner;
    std::string opponent;
};

// The whole of a game for two as the host plays it: the set-up with a chat line each way, Begin
// Game, an order given on the map and a chat line typed there, then twenty lock-step minutes in which
// the runner's battle stays the program's minute by minute.
TEST_F(TwoMachineGameTest, TheProgramHostsTheRunnerChatsOrdersAndPlaysInLockStep) {
    const std::vector<std::string> arguments{"--minutes", std::to_string(kMinutesAfterAnOrder), "--checksum",
                                             "--chat", kRunnerChat};
    std::string chatLog;
    HostTheRunner(arguments, "two_host", [&](SetupDialog& dialog, HWND window) {
        const std::string heard = std::string("Joiner : ") + kRunnerChat;
        if (!PumpUntil(
                [&] { return TextOf(dialog, SetupDialog::kChatLogId).find(heard) != std::string::npos; }))
            return false;
        TypeInto(dialog, SetupDialog::kChatEntryId, kSetupChat);
        PressDialogKey(VK_RETURN, '\r');
        if (!RunnerSays(std::string("chat Hostess : ") + kSetupChat))
            return false;
        PumpUntil([&] {
            return TextOf(dialog, SetupDialog::kChatLogId).ends_with(std::string(kSetupChat) + "\n");
        });
        chatLog = TextOf(dialog, SetupDialog::kChatLogId);
        Shot(window, "two_host_chat.png");
        return TextOf(dialog, SetupDialog::kChatEntryId).empty();
    });
    EXPECT_EQ(opponent, "Joiner");
    EXPECT_EQ(chatLog, "Joiner has just logged on\nJoiner : Good hunting\nHostess : Ready when you are\n");
    ASSERT_NE(controller->GetGameWindow(), nullptr);
    MinuteChecksums checksums(*Document());

    GameTask* order = GiveAMoveOrderOnTheMap();
    ASSERT_NE(order, nullptr);
    ChatOnTheMap(kMapChat, "two_host_chat_line.png");
    EXPECT_TRUE(RunnerSays(std::string("chat Hostess : ") + kMapChat)) << RunnerOutput();
    Pump();
    SaveScreen("two_host_order.png");
    ASSERT_NO_FATAL_FAILURE(PlayMinutes(kMinutesAfterAnOrder, "two_host_game.png"));
    const ScenTask* task = ScenarioTaskOf(*order);
    ASSERT_NE(task, nullptr) << "the order never reached the battle";
    EXPECT_EQ(task->GetPoints().back(), order->GetWayPoint(order->GetWayPointCount() - 1));

    CloseProgram();
    ExpectRunnerFinished(kMinutesAfterAnOrder);
    // The order was carried out alike on both machines.
    ExpectTheRunnersChecksums(checksums);
    // The runner's own line came back to it through the host as well.
    const std::vector<std::string>& lines = runner->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("chat Joiner : ") + kRunnerChat), lines.end())
        << RunnerOutput();
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
    EXPECT_TRUE(warnings.texts.empty()) << warnings.texts.front();
}

// The runner hosts and leaves after its minutes: the program, which joined, is told once that the
// host has gone, its game stops, and leaving it brings back the start window.
TEST_F(TwoMachineGameTest, TheProgramJoinsTheRunnerPlaysInLockStepAndHearsTheHostLeave) {
    JoinTheRunner({"--minutes", std::to_string(kPlayedMinutes), "--checksum"}, "two_join");
    EXPECT_EQ(opponent, "Host");
    PlayMinutes(kPlayedMinutes, "two_join_game.png", Afterwards::kMayEnd);
    ExpectRunnerFinished();
    EXPECT_TRUE(PumpUntil([&] { return !warnings.texts.empty(); }));
    Pump();
    SaveScreen("two_join_host_gone.png");
    EXPECT_EQ(warnings.texts, std::vector<std::string>{kHostLost});
    EXPECT_TRUE(Document()->IsEnded());
    EXPECT_FALSE(Document()->CanGiveOrders());
    LeaveThroughTheGameTab();
    ExpectNothingOfTheGameLeft();
    EXPECT_EQ(warnings.texts, std::vector<std::string>{kHostLost});
    EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
}

// Either end left through the game tab: the runner at the other end is told the connection was
// lost and stops; the program, which left, shows nothing and is back at its start window.
TEST_F(TwoMachineGameTest, ThePlayerWhoLeavesSeesNoBoxAndTheRunnerIsToldOnce) {
    for (const auto& [end, told] :
         {std::pair{ProgramEnd::kHost, kHostLost}, std::pair{ProgramEnd::kJoiner, kOpponentLost}}) {
        SCOPED_TRACE(end == ProgramEnd::kHost ? "the program hosts" : "the program joins");
        PlayAgainstTheRunner(end, {"--checksum"});
        PlayMinutes(2);
        LeaveThroughTheGameTab();
        ExpectNothingOfTheGameLeft();
        ExpectRunnerStoppedWith(told);
        Pump();
        EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
        EXPECT_TRUE(warnings.texts.empty()) << warnings.texts.front();
    }
}

// The runner killed in the middle of the game, at either end: the program warns once that the
// connection is lost, the battle's clock stands, and leaving brings back the start window with
// nothing of the game left.
TEST_F(TwoMachineGameTest, APeerKilledMidGameStopsTheGameWithOneWarning) {
    for (const auto& [end, told] :
         {std::pair{ProgramEnd::kHost, kOpponentLost}, std::pair{ProgramEnd::kJoiner, kHostLost}}) {
        SCOPED_TRACE(end == ProgramEnd::kHost ? "the program hosts" : "the program joins");
        warnings.texts.clear();
        PlayAgainstTheRunner(end, {"--checksum"});
        PlayMinutes(2);
        Document()->SetGameSpeed(GameSpeedManager::kFastest);
        runner->Kill();
        EXPECT_TRUE(PumpUntil([&] { return !warnings.texts.empty(); }));
        const KSDateTime stoppedAt = GameClock();
        std::this_thread::sleep_for(200ms);
        Pump();
        EXPECT_EQ(GameClock(), stoppedAt);
        EXPECT_EQ(Document()->GetEffectiveSpeed(), 0);
        EXPECT_FALSE(Document()->CanGiveOrders());
        if (end == ProgramEnd::kHost)
            SaveScreen("two_host_peer_killed.png");
        LeaveThroughTheGameTab();
        ExpectNothingOfTheGameLeft();
        EXPECT_EQ(warnings.texts, std::vector<std::string>{told});
        EXPECT_TRUE(alerts.texts.empty()) << alerts.texts.front();
    }
}

// The runner's battle differs from the program's after its second minute: the program, which hosts,
// tells its player once, the game ends and the start window comes back; the runner is then told the
// host has gone.
TEST_F(TwoMachineGameTest, ALossOfSyncIsToldOnceAndEndsTheGame) {
    HostTheRunner({"--checksum", "--desync-at", "2"});
    ASSERT_NE(controller->GetGameWindow(), nullptr);
    Document()->SetGameSpeed(GameSpeedManager::kFastest);
    EXPECT_TRUE(PumpUntil([&] { return controller->GetGameWindow() == nullptr; }));
    Settle();
    EXPECT_EQ(alerts.texts,
              std::vector<std::string>{
                  "Synchronisation with your opponent has been lost, and the game cannot continue."});
    EXPECT_TRUE(warnings.texts.empty()) << warnings.texts.front();
    ExpectNothingOfTheGameLeft();
    ExpectRunnerStoppedWith(kHostLost);
}

// The host gone while the joining machine's player is still in the set-up: he is told once that he
// was disconnected, and the start window is back with nothing of the game left.
TEST_F(TwoMachineGameTest, AHostKilledDuringTheSetUpIsToldOnceOnTheJoiningMachine) {
    JoinTheRunner({"--checksum"}, nullptr, [this](SetupDialog&, HWND) {
        runner->Kill();
        return PumpUntil([&] { return !alerts.texts.empty(); });
    });
    Pump();
    EXPECT_EQ(alerts.texts, std::vector<std::string>{SetupDialog::kDisconnectedText});
    EXPECT_TRUE(warnings.texts.empty()) << warnings.texts.front();
    ExpectNothingOfTheGameLeft();
}

// Joining where nobody listens: the socket's reason after "Connection failed: ", once, and the start
// window as it was.
TEST_F(TwoMachineGameTest, AJoinerThatFindsNoHostIsToldWhyAndStaysAtTheStartWindow) {
    CSocket silent;
    ASSERT_TRUE(silent.Create());
    CString address;
    UINT port = 0;
    ASSERT_TRUE(silent.GetSockName(address, port));
    GNMultiPlayerNetwork::SetPort(static_cast<int>(port));
    ModalDialogDriver::ShownBox startError;
    onCreation.Add("Stormcrest Error", [&](HWND box) {
        startError = {ModalDialogDriver::Caption(box), ModalDialogDriver::BoxText(box)};
        ModalDialogDriver::Press(box, IDOK);
    });
    AnswerConfig(
        "Multiplayer Client Setup", nullptr,
        {{PlayerConfigDialog::kNameId, "Guest"}, {MultiplayerSlaveConfigDialog::kHostId, "127.0.0.1"}});
    StartupWindow* start = controller->GetStartWindow();
    Command(CGameControl::kJoinGameCommand);
    Pump();
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"Connection failed: TCP/IP Error: Connection refused."});
    EXPECT_EQ(startError.text, "");
    EXPECT_EQ(controller->GetStartWindow(), start);
    ExpectNothingOfTheGameLeft();
}

} // namespace
