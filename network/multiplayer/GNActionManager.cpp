/*
 * Carries player actions, speed changes and minute steps between the host and its clients. The
 * host checks that an action belongs to its sender before broadcasting it, and relays speed
 * changes under the sender's own id. A client puts actions and step markers into one queue in
 * order of arrival; its clock waits for a marker and then takes the actions in front of it, so the
 * position in the queue decides the minute an action belongs to.
 */
#include "network/multiplayer/GNActionManager.h"

#include "game/GameSpeedManager.h"
#include "game/Win32GameDocument.h"
#include "network/actions/GNPlayerAction.h"
#include "network/connections/NetConnection.h"
#include "network/events/NetEvent.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNClient.h"
#include "network/multiplayer/GNServer.h"
#include "network/multiplayer/GNServerGameSetupManager.h"
#include "network/multiplayer/GNUser.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"

#include <algorithm>
#include <chrono>

namespace {

// True only if the action's player, looked up in the host's own scenario, holds the command in the
// sender's settings. Other kinds of action, a missing game and a player without a command all give
// false.
bool ActsForItsSender(const GNAction& action, const GNServerUser& sender, GameDocument* game) {
    const auto* playerAction = dynamic_cast<const GNPlayerAction*>(&action);
    if (playerAction == nullptr || game == nullptr)
        return false;
    // The host's game may be stepping meanwhile.
    ThreadResourceLock stepLock(game->GetStepLock());
    const ScenHumanPlayer* player = playerAction->FindPlayerIn(game->GetScenarioDatabase());
    const ScenCommand* command = player != nullptr ? player->GetCommand() : nullptr;
    return command != nullptr && command->GetObjectID() == sender.settings.command;
}

} // namespace

bool GNActionManager::HandleMessage(NetMessage* message) {
    if (auto* action = dynamic_cast<GNAction*>(message)) {
        OnAction(action);
        return true;
    }
    return NetMessageHook::HandleMessage(message);
}

void GNServerActionManager::OnAction(GNAction* action) {
    const GNServerUser* sender = m_server.UserOfMessage(action);
    if (sender == nullptr)
        return;
    // The check comes before the broadcast, so a refused action reaches no client and costs its
    // sender the connection.
    if (!ActsForItsSender(*action, *sender, m_server.GetServerSetupManager().GetGame())) {
        m_server.DropConnectionOf(action, NetEvent::kUnhandledMessageCode);
        return;
    }
    m_server.Broadcast(action);
}

bool GNServerActionManager::OnMessage(NetMessage* message) {
    auto* speed = dynamic_cast<GNChangeGameSpeedMessage*>(message);
    if (speed == nullptr)
        return false;
    const GNServerUser* sender = m_server.UserOfMessage(speed);
    if (sender == nullptr)
        return true;
    // Zero and kFastest are both still valid speeds.
    if (speed->speed < 0 || speed->speed > GameSpeedManager::kFastest) {
        m_server.DropConnectionOf(speed, NetEvent::kInvalidDataCode);
        return true;
    }
    // The host names the sender: a machine can ask only for its own player's speed.
    CPtr<GNChangeGameSpeedMessage> relayed(new GNChangeGameSpeedMessage);
    relayed->sender = sender->id;
    relayed->speed = speed->speed;
    for (NetServerConnection* connection : m_server.GetConnections())
        if (connection != speed->GetConnection())
            m_server.SendTo(connection, relayed.Get());
    return true;
}

bool GNClientActionManager::OnMessage(NetMessage* message) {
    if (dynamic_cast<GNStepNextMinuteMessage*>(message) != nullptr) {
        {
            std::lock_guard lock(m_lock);
            m_entries.push_back(Entry{true, nullptr});
        }
        // Notified after the lock is released, so a woken clock need not wait for this thread to
        // let go of it.
        m_stepArrived.notify_all();
        return true;
    }
    if (auto* speed = dynamic_cast<GNChangeGameSpeedMessage*>(message)) {
        if (Win32GameDocument* document = m_client.GetGameDocument())
            document->SetPlayerSpeed(speed->sender, speed->speed);
        return true;
    }
    return false;
}

// Nothing is notified, because a waiting clock looks for a step marker and an action alone does
// not end its wait.
void GNClientActionManager::OnAction(GNAction* action) {
    std::lock_guard lock(m_lock);
    m_entries.push_back(Entry{false, CPtr<GNMessage>(action)});
}

// The caller must hold m_lock. The marker may stand behind any number of actions.
bool GNClientActionManager::HasStepLocked() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.isStep; });
}

bool GNClientActionManager::IsStepPending() {
    std::lock_guard lock(m_lock);
    return HasStepLocked();
}

// Returns at once if a step is already queued, and false when the time runs out. The step stays
// queued until TakeActionsForMinute removes it. The wait releases the lock, so IsClockWaiting can
// see the raised count meanwhile.
bool GNClientActionManager::WaitForStep(uint32_t milliseconds) {
    std::unique_lock lock(m_lock);
    ++m_waitingClocks;
    const bool stepped = m_stepArrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                                [this] { return HasStepLocked(); });
    --m_waitingClocks;
    return stepped;
}

bool GNClientActionManager::IsClockWaiting() {
    std::lock_guard lock(m_lock);
    return m_waitingClocks > 0;
}

// Appends to the caller's list and consumes one marker: from action, action, step, action it takes
// the first two and leaves the last for the next minute. Without a marker it would empty the
// queue, so a step should be known to be pending first.
void GNClientActionManager::TakeActionsForMinute(std::vector<CPtr<GNMessage>>& actions) {
    std::lock_guard lock(m_lock);
    while (!m_entries.empty()) {
        Entry entry = m_entries.front();
        m_entries.pop_front();
        if (entry.isStep)
            return;
        actions.push_back(entry.action);
    }
}

void GNClientActionManager::Clear() {
    std::lock_guard lock(m_lock);
    m_entries.clear();
}
