/*
 * Drives the multiplayer set-up dialog over loopback connections on one machine: as host, as the
 * joining player and as a third machine that is refused. DoModal blocks, so each test first queues
 * a step with driver.Then; the step runs while the dialog is open, clicks and types, and gathers
 * what the controls show for comparison once DoModal has returned. Network events arrive as
 * messages, so a step that waits for the other side has to keep pumping with PumpUntil. The port
 * and the local addresses are program-wide, so the fixture puts them back after each test.
 */
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/MultiplayerGameSetupDialog.h"
#include "network/dialogs/NetEventWindow.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSlaveNetwork.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "platform/net/WinSock.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "wgui/controls/WGListBoxControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using platform::test::InputInjector;
using Dialog = MultiplayerGameSetupDialog;

const std::string kMultiplayerSetupPictures = CORVANE_SCREENSHOT_DIR "/../multiplayer";

// Runs the messages as the dialog's loop does until the condition holds; false after five seconds.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        // The condition is tested before the clock, so one that comes true in the last round still
        // counts as success.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunDialogMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Takes mouse messages alone, for whichever window of the thread they are meant, and leaves keys,
// timers and posted messages queued. ChooseFirstScenario needs this to deliver a waiting click
// from inside a driver step without running the rest of the queue.
void RunMouseMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

bool IsShown(WGDialog& dialog, UINT id) {
    return dialog.GetControl(id)->IsVisible();
}

std::vector<std::string> AddressesListed(WGDialog& dialog) {
    auto* list = dynamic_cast<WGListBoxControl*>(dialog.GetControl(Dialog::kAddressListId));
    std::vector<std::string> texts;
    for (int index = 0; index < static_cast<int>(list->GetItemCount()); ++index)
        texts.push_back(list->GetItemText(index));
    texts.push_back("selected " + std::to_string(list->GetSelectedItem()));
    return texts;
}

// Network events wake a window of the program's, as they wake its main window, rather than run
// inside the call that posts them.
class ProgramEventWindow {
public:
    // Without WS_VISIBLE the top window stays hidden, so it cannot cover the dialog or take its
    // clicks.
    ProgramEventWindow()
        : m_top(CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
        m_events.Create(CWnd::FromHandle(m_top));
    }
    ~ProgramEventWindow() {
        // Released in the reverse order of creation, since m_events was created on m_top.
        m_events.DestroyWindow();
        DestroyWindow(m_top);
    }
    // The destructor destroys m_top, so a copy would destroy the same window a second time.
    ProgramEventWindow(const ProgramEventWindow&) = delete;
    ProgramEventWindow& operator=(const ProgramEventWindow&) = delete;

private:
    HWND m_top;
    NetEventWindow m_events;
};

class MultiplayerSetupDialogTest : public FrontEndFixture {
protected:
    // Port 0 lets the system pick a free port, so a run does not collide with another program on
    // the default one. Join therefore has to ask the host which port it got.
    MultiplayerSetupDialogTest() { GNMultiPlayerNetwork::SetPort(0); }
    ~MultiplayerSetupDialogTest() override {
        GNMultiPlayerNetwork::SetPort(GNMultiPlayerNetwork::kDefaultPort);
        WinSockSetLocalAddresses(std::nullopt);
    }

    // A failed ASSERT in a helper such as this or Join returns from the helper alone; the test
    // that called it carries on with the failure recorded.
    void Host() {
        std::string error;
        ASSERT_TRUE(host.StartHosting("Hostess", error)) << error;
    }
    void Join(const std::string& name) {
        std::string error;
        ASSERT_TRUE(joiner.ConnectToHost(name, "127.0.0.1:" + std::to_string(host.GetListeningPort()), error))
            << error;
    }
    // The scenario selection opened with "Choose Scenario": its first entry, then OK. The selection
    // is looked for until it is the window on top.
    void ChooseFirstScenario(Dialog& dialog) {
        InputInjector::Click(PointIn(dialog, Dialog::kChooseScenarioId, 6, 5));
        // Kept in a member because the step queues itself again: it needs a name it can reach
        // through this, and one that outlives this call.
        m_selectionStep = [this](HWND window) {
            auto* shown = dynamic_cast<WGDialogHost*>(CWnd::FromHandle(window));
            // The window on top may be the set-up dialog itself or no dialog host at all; both end
            // up as null here and lead to another try.
            auto* selection =
                shown ? dynamic_cast<GNScenarioSelectionDialog*>(shown->GetDelegate()) : nullptr;
            if (selection == nullptr) {
                // The click that opens it waits behind this step: it is taken now, and this step
                // runs again in the selection's own loop.
                driver.Then(m_selectionStep);
                RunMouseMessages();
                return;
            }
            // Setting the name ends the wait in PumpUntil below. It is not cleared afterwards, so
            // the helper serves one choice per test.
            chosenName = selection->GetEntries().front().name;
            InputInjector::Click(PointIn(*selection, GNScenarioSelectionDialog::kScenarioListId, 10, 5));
            // The click on the row is handled before OK is pressed, so that OK finds the first
            // entry selected.
            RunDialogMessages();
            InputInjector::Click(PointIn(*selection, IDOK, 6, 5));
        };
        driver.Then(m_selectionStep);
        PumpUntil([this] { return !chosenName.empty(); });
    }
    static void Shot(HWND window, const char* name) {
        // UpdateWindow paints at once instead of waiting for the queue, so the picture shows the
        // controls as they are at this step.
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        SaveDialogPicture(window, kMultiplayerSetupPictures, name);
    }

    AlertCapture alerts{KSAlertImp::kAlert};
    ModalDialogDriver driver;
    ProgramEventWindow programEvents;
    // Declared after programEvents, and so destroyed before it: the event window still exists
    // while the two networks shut down.
    GNMasterNetwork host;
    GNSlaveNetwork joiner;
    std::string chosenName;
    std::function<void(HWND)> m_selectionStep;
};

TEST_F(MultiplayerSetupDialogTest, OneAddressIsNamedAloneAndSelected) {
    // A fixed address list makes the expected texts independent of the machine the test runs on.
    WinSockSetLocalAddresses(std::vector<std::uint32_t>{inet_addr("192.168.7.2")});
    Host();
    Dialog dialog(host, nullptr);
    std::vector<std::string> seen;
    driver.Then([&](HWND) {
        seen = AddressesListed(dialog);
        seen.push_back(TextOf(dialog, Dialog::kAddressCaptionId));
        seen.push_back(TextOf(dialog, Dialog::kStatusId));
        seen.push_back(IsEnabled(dialog, Dialog::kBeginGameId) ? "begin enabled" : "begin disabled");
        InputInjector::Click(PointIn(dialog, IDCANCEL, 6, 5));
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(seen, (std::vector<std::string>{"192.168.7.2", "selected 0", "Your IP address is:",
                                              "No scenario or saved-game chosen.\n\nWaiting for an opponent.",
                                              "begin disabled"}));
}

// The host's whole set-up: the other player logs on, a chat line each way, a scenario, a side change,
// ready to start; then the other player leaves again.
TEST_F(MultiplayerSetupDialogTest, TheHostSeesTheOpponentChatsChoosesAndIsReadyToStart) {
    WinSockSetLocalAddresses(std::vector<std::uint32_t>{inet_addr("10.0.0.5"), inet_addr("172.16.4.1"),
                                                        inet_addr("192.168.1.20")});
    Host();
    Dialog dialog(host, nullptr);
    std::vector<std::string> seen;
    driver.Then([&](HWND window) {
        seen = AddressesListed(dialog);
        seen.push_back(TextOf(dialog, Dialog::kAddressCaptionId));
        seen.push_back(TextOf(dialog, Dialog::kLocalNameId));
        EXPECT_FALSE(IsShown(dialog, Dialog::kOpponentNameId));
        Shot(window, "setup_waiting.png");

        Join("Guest");
        // The log-on reaches the dialog through messages; the name becoming visible is the sign
        // that it has been handled.
        ASSERT_TRUE(PumpUntil([&] { return IsShown(dialog, Dialog::kOpponentNameId); }));
        seen.push_back(TextOf(dialog, Dialog::kOpponentNameId));
        EXPECT_FALSE(IsShown(dialog, Dialog::kAddressListId)) << "the address panel goes with an opponent";
        Shot(window, "setup_opponent.png");

        TypeInto(dialog, Dialog::kChatEntryId, "Good morning");
        PressDialogKey(VK_RETURN, '\r');
        seen.push_back("entry after Enter: '" + TextOf(dialog, Dialog::kChatEntryId) + "'");
        joiner.SendChat(-2, "Morning, ready when you are");
        ASSERT_TRUE(PumpUntil([&] {
            return TextOf(dialog, Dialog::kChatLogId).find("ready when you are") != std::string::npos;
        }));
        Shot(window, "setup_chat.png");

        ChooseFirstScenario(dialog);
        // The side reads "-" until the scenario's details have arrived.
        ASSERT_TRUE(PumpUntil([&] { return TextOf(dialog, Dialog::kLocalSideId) != "-"; }));
        seen.push_back(TextOf(dialog, ScenarioSetupDialog::kScenarioNameId));
        // Remembered so that the wait below ends on a change of side, whichever side was shown
        // first.
        const std::string sideBefore = TextOf(dialog, Dialog::kLocalSideId);
        InputInjector::Click(PointIn(dialog, Dialog::kLocalSideId, 6, 5));
        ASSERT_TRUE(PumpUntil([&] { return TextOf(dialog, Dialog::kLocalSideId) != sideBefore; }));
        seen.push_back(TextOf(dialog, Dialog::kLocalSideId) == dialog.SideItems()[1] ? "second side"
                                                                                     : "other side");
        Shot(window, "setup_side_change.png");
        ASSERT_TRUE(PumpUntil([&] { return TextOf(dialog, Dialog::kStatusId) == "Ready to start!"; }))
            << TextOf(dialog, Dialog::kStatusId);
        seen.push_back(IsEnabled(dialog, Dialog::kBeginGameId) ? "begin enabled" : "begin disabled");
        Shot(window, "setup_ready.png");

        joiner.Shutdown();
        ASSERT_TRUE(PumpUntil([&] { return !IsShown(dialog, Dialog::kOpponentNameId); }));
        seen.push_back(IsShown(dialog, Dialog::kAddressListId) ? "addresses again" : "no addresses");
        // Read before the long line is typed; that line is not sent, so the log holds the two chat
        // lines between the log-on and the disconnection.
        seen.push_back(TextOf(dialog, Dialog::kChatLogId));
        // A chat line stops at 200 characters.
        TypeInto(dialog, Dialog::kChatEntryId, std::string(210, 'x'));
        seen.push_back(std::to_string(TextOf(dialog, Dialog::kChatEntryId).size()));
        InputInjector::Click(PointIn(dialog, IDCANCEL, 6, 5));
    });
    EXPECT_FALSE(dialog.DoModal());
    // An ASSERT that fails inside the step leaves it early with fewer texts, so the count is
    // checked before indexing. The 14 are three addresses, the selection, the caption, two names
    // and the emptied entry (0 to 7), then scenario, side, button, address panel, log and length
    // (8 to 13).
    ASSERT_EQ(seen.size(), 14u);
    EXPECT_EQ(
        std::vector<std::string>(seen.begin(), seen.begin() + 8),
        (std::vector<std::string>{"10.0.0.5", "172.16.4.1", "192.168.1.20", "selected 2",
                                  "Your IP addresses are:", "Hostess", "Guest", "entry after Enter: ''"}));
    EXPECT_EQ(seen[8], chosenName);
    EXPECT_EQ(seen[9], "second side");
    EXPECT_EQ(seen[10], "begin enabled");
    EXPECT_EQ(seen[11], "addresses again");
    EXPECT_EQ(seen[12],
              "Guest has just logged on\nHostess : Good morning\nGuest : Morning, ready when you are\n"
              "Guest has disconnected\n");
    EXPECT_EQ(seen[13], "200");
    // On the host, the opponent's leaving appears in the chat log and raises no alert.
    EXPECT_TRUE(alerts.texts.empty());
}

// The joining machine shows the host's choice without letting it be changed, and learns when the
// host lets it go.
TEST_F(MultiplayerSetupDialogTest, TheJoiningMachineOnlyShowsTheOptionsAndLeavesWhenTheHostGoes) {
    Host();
    Join("Guest");
    Dialog dialog(joiner, nullptr);
    std::vector<bool> seen;
    // Starts as a text the dialog is not expected to show, so a step that stops before reading the
    // status cannot pass for the empty status expected below.
    std::string status = "?";
    driver.Then([&](HWND window) {
        ASSERT_TRUE(PumpUntil([&] { return IsShown(dialog, Dialog::kOpponentNameId); }));
        // The host has no dialog here: the choice is made on its network object and has to travel
        // to the joiner before the dialog can show it.
        host.ChooseGame("Scenarios/Fixture.crs", false);
        ASSERT_TRUE(
            PumpUntil([&] { return dialog.HasDetails() && TextOf(dialog, Dialog::kOpponentSideId) != "-"; }));
        for (const UINT id :
             {ScenarioSetupDialog::kSupplyComboIds[0], ScenarioSetupDialog::kBetterWeatherId,
              ScenarioSetupDialog::kOrdersDelayId, Dialog::kBeginGameId, Dialog::kLocalSideId})
            seen.push_back(IsEnabled(dialog, id));
        for (const UINT id : {Dialog::kChooseScenarioId, Dialog::kChooseSavedGameId, Dialog::kAddressListId})
            seen.push_back(IsShown(dialog, id));
        status = TextOf(dialog, Dialog::kStatusId);
        Shot(window, "setup_joining.png");
        host.DisconnectUser(joiner.GetUserKey());
        PumpUntil([&] { return !alerts.texts.empty(); });
    });
    // Whatever went wrong above, the dialog is not left open.
    driver.Then([&](HWND) {
        if (alerts.texts.empty())
            dialog.CloseCancel();
    });
    EXPECT_FALSE(dialog.DoModal());
    // Five controls that must be disabled, then three that must be hidden, make the eight false
    // values.
    EXPECT_EQ(seen, std::vector<bool>(8, false));
    EXPECT_EQ(status, "");
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"You were disconnected from the server"});
}

// A third machine finds the game taken: the host's refusal is told and the set-up closes.
TEST_F(MultiplayerSetupDialogTest, AMachineTheHostRefusesIsToldWhyAndLeavesTheSetup) {
    Host();
    Join("Guest");
    GNSlaveNetwork third;
    std::string error;
    // Connecting succeeds even though the game is full; the refusal comes later as a message, once
    // the dialog is running.
    ASSERT_TRUE(third.ConnectToHost("Third", "127.0.0.1:" + std::to_string(host.GetListeningPort()), error))
        << error;
    Dialog dialog(third, nullptr);
    driver.Then([&](HWND) {
        PumpUntil([&] { return !alerts.texts.empty(); });
        if (alerts.texts.empty())
            dialog.CloseCancel();
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(alerts.texts, std::vector<std::string>{GNServerGameSetupManager::kTwoPlayersText});
}

} // namespace
