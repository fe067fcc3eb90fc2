/*
 * Sends damaged frames to a listening host over loopback sockets and checks that each costs the
 * host one connection and nothing more. Valid frames are collected first; each round then derives
 * one block of bytes from them, sends it from a fresh peer and pumps the loop until the host has
 * let that peer go. Server and loop live through all rounds, so the counts grow from round to
 * round.
 */
#include "network/messages/NetClass.h"
#include "network/messages/NetException.h"
#include "network/tcpip/Win32TCPIPListener.h"
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kRounds = 2000;
constexpr int32_t kHighestId = 1000;

class FaultCountingServer : public RecordingServer {
public:
    bool AcceptConnection(NetServerConnection* connection) override {
        ++accepted;
        return RecordingServer::AcceptConnection(connection);
    }
    int accepted = 0;
};

// A frame of every class the wire can make.
std::vector<std::vector<uint8_t>> ValidFrames() {
    std::vector<std::vector<uint8_t>> frames;
    const NetClassRegistry& registry = NetClassRegistry::Instance();
    for (int32_t id = 0; id <= kHighestId; ++id) {
        if (!registry.IsRegistered(id))
            continue;
        // An abstract class is registered but throws on creation, as ids 1 and 100 do, and has no
        // frame to give.
        try {
            const CPtr<NetMessage> message = registry.Create(id);
            frames.push_back(FrameOf(*message));
        } catch (const NetAbstractMessageException&) {
        }
    }
    auto* text = new NetTestTextMessage;
    text->text = "a chat line";
    text->values = {1, 2, 3, 4};
    frames.push_back(FrameOf(*CPtr<NetMessage>(text)));
    return frames;
}

TEST(NetFuzzTest, AHostilePeerEndsOnlyItsOwnConnection) {
    NetEventLoop loop;
    AfxSocketInit();
    FaultCountingServer server;
    auto* listener = new Win32TCPIPListener;
    listener->SetPort(0);
    server.AddListener(listener);
    const auto port = static_cast<UINT>(listener->GetListeningPort());

    const std::vector<std::vector<uint8_t>> frames = ValidFrames();
    ASSERT_GT(frames.size(), 5u);
    std::mt19937 random(1944);
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<uint8_t> bytes = MutatedFrame(frames, random);
        CSocket peer;
        ASSERT_TRUE(peer.Create());
        ASSERT_TRUE(peer.Connect("127.0.0.1", port));
        if (!bytes.empty())
            peer.Send(bytes.data(), static_cast<int>(bytes.size()));
        // Half the peers close; the others fall silent and are sent away by the host.
        if (round % 2 == 0)
            peer.Close();
        // An empty list alone would also hold before the host has accepted the peer, so the count
        // of accepts is checked with it.
        ASSERT_TRUE(loop.PumpUntil([&] {
            // The bytes may already have ended the connection, hence the check for an empty list
            // before its first entry is taken.
            if (round % 2 == 1 && server.accepted == round + 1 && !server.GetConnections().empty())
                server.Disconnect(server.GetConnections()[0]);
            return server.accepted == round + 1 && server.GetConnections().empty();
        })) << "round "
            << round;
    }
    // Code 1 stands for a message nobody handled, code 2 for data that could not be read.
    for (const int32_t code : server.errors)
        EXPECT_TRUE(code == 1 || code == 2) << code;
    EXPECT_EQ(server.disconnects, kRounds);
}

} // namespace
