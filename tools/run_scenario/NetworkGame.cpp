/*
 * Takes one machine, host or joiner, through connecting, set-up, start and the final wait of a
 * game for two. Everything runs on one thread: a step sends its request, then pumps window
 * messages until a condition holds or its time runs out. The conditions themselves take the set-up
 * steps that have become possible, so progress depends on the pumping. GameRun calls Open, Start
 * and FinishPlaying in that order and uses the same message wait while the game plays.
 */
#include "tools/run_scenario/NetworkGame.h"

#include "game/Win32GameDocument.h"
#include "network/events/NetEvent.h"
#include "network/game/GNMasterNetwork.h"
#include "network/game/GNSlaveNetwork.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "platform/framework/CSocket.h"
#include "tools/run_scenario/GameSetup.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr UINT kNetworkWakeMessage = 0x402;
// Wakes the waiting thread now and then, so that a wait that nothing ends still sees its deadline.
constexpr UINT_PTR kDeadlineTimer = 1;
constexpr UINT kDeadlineTimerMilliseconds = 100;

} // namespace

// The window is never shown; it exists to receive the wake messages and the timer. The event
// target is set before either network object is created, so that their events have somewhere to
// go.
NetworkGame::NetworkGame(const RunScenarioOptions& options, std::ostream& out)
    : m_options(options), m_out(out),
      m_window(CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
    AfxSocketInit();
    PushNetEventTarget();
    SetNetEventTarget(m_window, kNetworkWakeMessage);
    SetTimer(m_window, kDeadlineTimer, kDeadlineTimerMilliseconds, nullptr);
    if (m_options.hostPort) {
        // Set on the class rather than on an object, hence before the host is constructed.
        GNMultiPlayerNetwork::SetPort(*m_options.hostPort);
        m_host = std::make_unique<GNMasterNetwork>();
    } else {
        m_joiner = std::make_unique<GNSlaveNetwork>();
    }
    GetNetwork().SetGameFileLocations(
        GameFileLocations{m_options.dataFolder, m_options.map, m_options.establishment});
    GetNetwork().Attach(this);
}

NetworkGame::~NetworkGame() {
    GetNetwork().Detach(this);
    m_host.reset();
    m_joiner.reset();
    // The disconnect events own their connections: they are run before the target goes.
    RunNetworkEvents();
    PopNetEventTarget();
    KillTimer(m_window, kDeadlineTimer);
    DestroyWindow(m_window);
}

// The constructor creates exactly one of the two, by whether a host port was given, so the joiner
// needs no check here.
GNMultiPlayerNetwork& NetworkGame::GetNetwork() const {
    if (m_host)
        return *m_host;
    return *m_joiner;
}

Win32GameDocument* NetworkGame::GetDocument() const {
    return GetNetwork().GetDocument();
}

void NetworkGame::RunNetworkEvents() {
    MSG message;
    // The null window takes the messages of every window of this thread, not just this object's
    // own. The main thread calls run once the queue is empty.
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&message);
    RunMainThreadCalls();
}

// Each minute's report and permission pass through here on both machines: the sockets'
// notifications, the network events and the game clock's notifications all come as messages to
// this thread, which sleeps until one does.
void NetworkGame::WaitForNetworkEvents() {
    WaitMessage();
    RunNetworkEvents();
}

bool NetworkGame::PumpUntil(const std::function<bool()>& done) {
    // Each call gets its own full time limit. The condition is tested before the clock, so one
    // that comes true in the last round still counts as success.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        WaitForNetworkEvents();
    }
    return true;
}

bool NetworkGame::Open(std::string& error) {
    // The joining machine chooses no game here, so its document may still be null when this
    // returns; GameRun accepts that and asks for it again after Start.
    if (m_joiner)
        return m_joiner->ConnectToHost(GameSetup::kJoinerName, *m_options.joinAddress, error);
    if (!m_host->StartHosting(GameSetup::kHostName, error))
        return false;
    // Tells the port the host reports, not the option's value, and flushes so that a waiting
    // program can read it at once.
    m_out << "Listening on port " << m_host->GetListeningPort() << std::endl;
    m_host->SetSeed(static_cast<uint32_t>(m_options.seed));
    m_host->ChooseGame(m_options.GameFile().string(), false);
    // The choice hands back no result here, so a missing document is what tells that it failed.
    if (m_host->GetDocument() == nullptr) {
        error = m_options.GameFile().string() + ": the game cannot be opened";
        return false;
    }
    return true;
}

bool NetworkGame::Start(std::string& error) {
    return m_host ? StartHostedGame(error) : WaitForHostsStart(error);
}

void NetworkGame::AskForStaffSupport() {
    GNMultiPlayerNetwork& network = GetNetwork();
    const GNUser* self = network.GetUsers().FindOrNull(network.GetUserKey());
    // Called on every round of the set-up wait, but sends only once, and not before the host has
    // assigned a command (-1 until then). The command and player option are sent back as they
    // stand; only the support changes.
    if (m_askedForStaff || self == nullptr || self->settings.command == -1)
        return;
    network.SendUpdatePlayer(self->settings.command, GameSetup::kStaffSupport, self->settings.playerOption);
    m_askedForStaff = true;
}

void NetworkGame::SendChatOnceBothLoggedIn() {
    GNMultiPlayerNetwork& network = GetNetwork();
    const auto& users = network.GetUsers().GetUsers();
    const auto loggedIn = std::count_if(users.begin(), users.end(),
                                        [](const auto& entry) { return entry.second.IsLoggedIn(); });
    if (m_chatSent || !m_options.chat || loggedIn < 2)
        return;
    network.SendChat(GNChatMessage::kEveryUser, *m_options.chat);
    m_chatSent = true;
}

void NetworkGame::TakeSetupSteps() {
    AskForStaffSupport();
    SendChatOnceBothLoggedIn();
}

// Printed at once: a test beside the program reads the lines as they come.
void NetworkGame::ReceiveNotification(int32_t code, void* data) {
    if (code == GNClient::kChatLine && data != nullptr)
        m_out << "chat " << *static_cast<const std::string*>(data) << std::endl;
}

bool NetworkGame::StartHostedGame(std::string& error) {
    GNServerGameSetupManager& setup = m_host->GetServerSetupManager();
    // This condition also acts: each test first takes this machine's set-up steps. Being able to
    // start is not enough, as the game could then begin before every user's staff support has
    // arrived.
    const auto everyoneReady = [&] {
        TakeSetupSteps();
        std::vector<std::string> reasons;
        if (!setup.CanStartGame(reasons))
            return false;
        for (const GNServerUser* user : m_host->GetServerUsers())
            if (user->settings.staffSupport != GameSetup::kStaffSupport)
                return false;
        return true;
    };
    if (!PumpUntil(everyoneReady)) {
        std::vector<std::string> reasons;
        // Asked again because the condition keeps its reasons to itself. An empty list means that
        // only the staff support was lacking; of several reasons the last is told.
        setup.CanStartGame(reasons);
        error = "the game for two could not be set up: " + (reasons.empty() ? "no staff" : reasons.back());
        return false;
    }
    setup.SetLock(true);
    setup.RequestStart();
    // The request alone does not show that the game has started, so messages are pumped until it
    // has. The qualified name bypasses any override in the host's class.
    if (!PumpUntil([&] { return m_host->GNClient::IsGameStarted(); })) {
        error = "the game for two did not start";
        return false;
    }
    m_host->StopListening();
    return true;
}

bool NetworkGame::WaitForHostsStart(std::string& error) {
    // A lost connection ends the wait early too, which is why the start is tested once more below.
    const bool started = PumpUntil([&] {
        TakeSetupSteps();
        return m_joiner->IsGameStarted() || !m_joiner->IsConnected();
    });
    if (started && m_joiner->IsGameStarted())
        return true;
    // The second text covers both a lost connection and a wait that ran out.
    error = m_joiner->IsRefused() ? "the host refused this machine" : "the host did not start the game";
    return false;
}

bool NetworkGame::FinishPlaying(const KSDateTime& lastMinute, std::string& error) {
    if (m_joiner) {
        // The host goes once it has every report; its going is no error now, and no warning either.
        GetDocument()->MarkLeaving();
        // The result is ignored on purpose: the joiner succeeds even if the host is still
        // connected when the time runs out.
        PumpUntil([&] { return !m_joiner->IsConnected(); });
        return true;
    }
    // The last minute is confirmed once the first open one lies beyond it: after a last minute of
    // 12:00, a first open minute of 12:01 will do. Fewer than two logged-in users means the other
    // machine has gone and waiting is pointless.
    const auto confirmedOrGone = [&] {
        return m_host->GetTally().GetFirstOpen() > lastMinute || m_host->CountLoggedInUsers() < 2;
    };
    // The second test separates the two endings: a machine that confirmed and then left is a
    // success, one that left without confirming is not.
    if (PumpUntil(confirmedOrGone) && m_host->GetTally().GetFirstOpen() > lastMinute)
        return true;
    error = "the other machine did not confirm the last minute";
    return false;
}
