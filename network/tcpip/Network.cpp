/*
 * Lists every transport as it is constructed and provides the TCP/IP one, which makes listeners
 * and client connections preset to the default port.
 */
#include "network/tcpip/Network.h"

#include "network/tcpip/Win32TCPIPConnections.h"
#include "network/tcpip/Win32TCPIPListener.h"

#include <algorithm>

namespace {

std::vector<Network*>& Networks() {
    // Made on first use, so it is ready for the first Network constructor, and it outlives the
    // static Win32TCPIPNetwork, whose destructor still needs it.
    static std::vector<Network*> networks;
    return networks;
}

} // namespace

Network::Network() {
    Networks().push_back(this);
}

Network::~Network() {
    std::vector<Network*>& networks = Networks();
    networks.erase(std::remove(networks.begin(), networks.end(), this), networks.end());
}

const std::vector<Network*>& Network::GetNetworks() {
    // The one transport there is is always listed.
    Win32TCPIPNetwork::Instance();
    return Networks();
}

Win32TCPIPNetwork& Win32TCPIPNetwork::Instance() {
    static Win32TCPIPNetwork network;
    return network;
}

NetServerListener* Win32TCPIPNetwork::CreateListener() const {
    auto* listener = new Win32TCPIPListener;
    listener->SetPort(kDefaultPort);
    return listener;
}

NetClientRemoteConnection* Win32TCPIPNetwork::CreateClientConnection() const {
    auto* connection = new Win32TCPIPClientConnection;
    connection->SetHost("localhost", kDefaultPort);
    return connection;
}
