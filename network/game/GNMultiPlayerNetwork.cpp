/*
 * Connects the game's network interface to the client that talks to the host. Actions and speed
 * changes go out as messages, and the actions that come back are queued at the end of each minute.
 * The port and the prompts are shared by the whole process, so they must be set before a game is
 * prepared.
 */
#include "network/game/GNMultiPlayerNetwork.h"

#include "network/messages/GNGameMessages.h"
#include "network/messages/NetArchive.h"

namespace {

int g_port = GNMultiPlayerNetwork::kDefaultPort;
GNMultiPlayerPrompts* g_prompts = nullptr;

} // namespace

void GNMultiPlayerNetwork::SetPort(int port) {
    g_port = port;
}

int GNMultiPlayerNetwork::GetPort() {
    return g_port;
}

void GNMultiPlayerNetwork::SetPrompts(GNMultiPlayerPrompts* prompts) {
    g_prompts = prompts;
}

GNMultiPlayerPrompts* GNMultiPlayerNetwork::GetPrompts() {
    return g_prompts;
}

void GNMultiPlayerNetwork::GetPlayerKeys(std::vector<int32_t>& keys) const {
    // Appends to the caller's list without clearing it.
    for (const auto& entry : GetUsers().GetUsers())
        keys.push_back(entry.first);
}

void GNMultiPlayerNetwork::GetScenarioOptions(GNScenarioOptions& options) const {
    options = GetSettings().options;
}

void GNMultiPlayerNetwork::GetGameSettings(GNGameSettings& settings) const {
    settings = GetSettings();
}

void GNMultiPlayerNetwork::Shutdown() {
    ClearInboundActions();
    // Named with its class because Close is overridden here to call Shutdown; a plain call would
    // recurse without end.
    GNClient::Close();
}

void GNMultiPlayerNetwork::Close() {
    Shutdown();
}

void GNMultiPlayerNetwork::SendAction(const GNAction& action) {
    if (!IsConnected())
        return;
    // A copy is sent, so the caller keeps its own action.
    const CPtr<NetMessage> copy = CopyMessageThroughMemory(action);
    Send(copy.Get());
}

void GNMultiPlayerNetwork::SetGameSpeed(int32_t speed) {
    if (!IsConnected())
        return;
    CPtr<GNChangeGameSpeedMessage> request(new GNChangeGameSpeedMessage);
    request->sender = GetUserKey();
    request->speed = speed;
    Send(request.Get());
}

void GNMultiPlayerNetwork::MinuteDone() {
    std::vector<CPtr<GNMessage>> actions;
    StartingNextMinute(actions);
    for (const CPtr<GNMessage>& action : actions)
        QueueInboundAction(action);
}
