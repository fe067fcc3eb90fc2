#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSObserver.h"
#include "platform/window/User.h"
#include "tools/run_scenario/RunScenarioOptions.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class GNMasterNetwork;
class GNMultiPlayerNetwork;
class GNSlaveNetwork;
class Win32GameDocument;

// A game for two played without a front end: the host's or the joining machine's set-up steps,
// taken through the real set-up managers and messages, and the wait at the end for the other
// machine. Each person takes the side the host gives him and leaves it to his staff. The chat lines
// this machine receives are printed as they come.
class NetworkGame : public KSObserver {
public:
    // How long each step of the set-up, and the wait at the end, may take.
    static constexpr int kWaitMilliseconds = 120000;

    // The network events wake this thread; the files are found below the data folder; the lines
    // go to `out`.
    NetworkGame(const RunScenarioOptions& options, std::ostream& out);
    ~NetworkGame() override;
    NetworkGame(const NetworkGame&) = delete;
    NetworkGame& operator=(const NetworkGame&) = delete;

    // Host: listens ("Listening on port N") and chooses the game; joining machine: connects.
    bool Open(std::string& error);
    // Every step up to the started game.
    bool Start(std::string& error);
    GNMultiPlayerNetwork& GetNetwork() const;
    Win32GameDocument* GetDocument() const;
    // Runs what the network has to tell this thread.
    static void RunNetworkEvents();
    // Sleeps until something comes to this thread (or the deadline timer ticks), then runs them.
    static void WaitForNetworkEvents();
    // This machine has played its last minute: the host waits until the other has confirmed it;
    // the joining machine until the host has gone.
    bool FinishPlaying(const KSDateTime& lastMinute, std::string& error);

    void ReceiveNotification(int32_t code, void* data) override;

private:
    bool PumpUntil(const std::function<bool()>& done);
    // Once the host has given this machine its side: the staff's support for it.
    void AskForStaffSupport();
    // Once both persons have logged in: the chat line asked for, sent to everyone.
    void SendChatOnceBothLoggedIn();
    // The steps each machine takes by itself while the set-up waits.
    void TakeSetupSteps();
    bool StartHostedGame(std::string& error);
    bool WaitForHostsStart(std::string& error);

    const RunScenarioOptions& m_options;
    std::ostream& m_out;
    HWND m_window;
    std::unique_ptr<GNMasterNetwork> m_host;
    std::unique_ptr<GNSlaveNetwork> m_joiner;
    bool m_askedForStaff = false;
    bool m_chatSent = false;
};
