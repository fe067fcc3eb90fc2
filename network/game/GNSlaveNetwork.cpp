/*
 * Joins a game hosted elsewhere. PrepareGame asks for a name and address, ConnectToHost splits the
 * address and opens the connection, and once that succeeds the prompts run the game set-up.
 * Connection failures come back as text for PrepareGame to show.
 */
#include "network/game/GNSlaveNetwork.h"

#include "foundation/KSAlert.h"
#include "network/messages/NetException.h"
#include "network/tcpip/Win32TCPIPConnections.h"

#include <charconv>

namespace {

// "host" or "host:port"; the port is the set one unless a valid one follows the last colon.
void SplitHostAddress(const std::string& address, std::string& host, int& port) {
    // These defaults stand whenever the text after the last colon is not a usable port.
    host = address;
    port = GNMultiPlayerNetwork::GetPort();
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos)
        return;
    int parsed = 0;
    const char* first = address.data() + colon + 1;
    const char* last = address.data() + address.size();
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The whole tail must be a number from 1 to 65535: "host:2300" gives "host" and 2300, while
    // "host:", "host:80x" and "host:70000" are kept whole with the set port.
    if (error != std::errc() || end != last || first == last || parsed <= 0 || parsed > 65535)
        return;
    host = address.substr(0, colon);
    port = parsed;
}

} // namespace

GNSlaveNetwork::~GNSlaveNetwork() {
    GNMultiPlayerNetwork::Shutdown();
}

bool GNSlaveNetwork::PrepareGame() {
    GNMultiPlayerPrompts* prompts = GetPrompts();
    std::string playerName;
    std::string address;
    if (prompts == nullptr || !prompts->AskJoinSettings(playerName, address))
        return false;
    prompts->ShowWorking(kConnectingText);
    prompts->ShowWorking(kPleaseWaitText);
    std::string error;
    const bool connected = ConnectToHost(playerName, address, error);
    // Cleared on success and failure alike, before the alert or the set-up appears.
    prompts->ShowWorking("");
    if (!connected) {
        KSAlert{error};
        return false;
    }
    return prompts->RunGameSetup(*this);
}

bool GNSlaveNetwork::ConnectToHost(const std::string& playerName, const std::string& address,
                                   std::string& error) {
    SetPlayerName(playerName);
    std::string host;
    int port = 0;
    SplitHostAddress(address, host, port);
    // Handed over to ConnectRemote, so it is not deleted here, even on failure.
    auto* connection = new Win32TCPIPClientConnection;
    connection->SetHost(host, port);
    try {
        ConnectRemote(connection);
    } catch (const NetException& problem) {
        error = std::string(kConnectFailedText) + problem.what();
        return false;
    }
    return true;
}
