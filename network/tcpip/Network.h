/*
 * Describes each kind of network through one interface that gives a name and a description and
 * creates the listening end or the joining end. The TCP/IP kind is reached through a shared
 * instance.
 */
#pragma once

#include <string>
#include <vector>

class NetClientRemoteConnection;
class NetServerListener;

// A kind of network to play over; every kind made is listed for the whole process.
class Network {
public:
    Network();
    virtual ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual NetServerListener* CreateListener() const = 0;
    virtual NetClientRemoteConnection* CreateClientConnection() const = 0;

    static const std::vector<Network*>& GetNetworks();
};

class Win32TCPIPNetwork : public Network {
public:
    // The configure dialogs hold a separate constant with this value, so changing one leaves the
    // other as it was.
    static constexpr int kDefaultPort = 1944;

    static Win32TCPIPNetwork& Instance();

    std::string GetName() const override { return "TCP/IP"; }
    std::string GetDescription() const override {
        return "Play over the internet, or a TCP/IP local area network";
    }
    NetServerListener* CreateListener() const override;
    NetClientRemoteConnection* CreateClientConnection() const override;
};
