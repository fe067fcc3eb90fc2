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

class CountingServer : public RecordingServer {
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

void SetWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t word) {
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
        bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

std::vector<uint8_t> Mutated(const std::vector<std::vector<uint8_t>>& frames, std::mt19937& random) {
    std::vector<uint8_t> bytes = frames[random() % frames.size()];
    const auto at = [&](size_t from) {
        return bytes.size() > from ? from + random() % (bytes.size() - from) : 0;
    };
    switch (random() % 6) {
    case 0:
        for (unsigned flips = 1 + random() % 4; flips > 0; --flips)
            bytes[at(0)] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
    case 1:
        bytes.resize(at(1));
        break;
    case 2: {
        static const uint32_t kHuge[] = {0x7FFFFFFF, 0xFFFFFFFF, 65537, 0x80000000};
        SetWord(bytes, at(8), kHuge[random() % 4]);
        break;
    }
    case 3: {
        static const int32_t kIds[] = {1, 100, 101, 103, -5, -101, 0x7FFFFFFF};
        SetWord(bytes, 0,
                static_cast<uint32_t>(random() % 2 ? kIds[random() % 7] : static_cast<int32_t>(random())));
        break;
    }
    case 4:
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        break;
    default: {
        const std::vector<uint8_t>& next = frames[random() % frames.size()];
        bytes.insert(bytes.end(), next.begin(), next.end());
        break;
    }
    }
    return bytes;
}

TEST(NetFuzzTest, AHostilePeerEndsOnlyItsOwnConnection) {
    NetEventLoop loop;
    AfxSocketInit();
    CountingServer server;
    auto* listener = new Win32TCPIPListener;
    listener->SetPort(0);
    server.AddListener(listener);
    const auto port = static_cast<UINT>(listener->GetListeningPort());

    const std::vector<std::vector<uint8_t>> frames = ValidFrames();
    ASSERT_GT(frames.size(), 5u);
    std::mt19937 random(1944);
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<uint8_t> bytes = Mutated(frames, random);
        CSocket peer;
        ASSERT_TRUE(peer.Create());
        ASSERT_TRUE(peer.Connect("127.0.0.1", port));
        if (!bytes.empty())
            peer.Send(bytes.data(), static_cast<int>(bytes.size()));
        // Half the peers close; the others fall silent and are sent away by the host.
        if (round % 2 == 0)
            peer.Close();
        ASSERT_TRUE(loop.PumpUntil([&] {
            if (round % 2 == 1 && server.accepted == round + 1 && !server.GetConnections().empty())
                server.Disconnect(server.GetConnections()[0]);
            return server.accepted == round + 1 && server.GetConnections().empty();
        })) << "round "
            << round;
    }
    for (const int32_t code : server.errors)
        EXPECT_TRUE(code == 1 || code == 2) << code;
    EXPECT_EQ(server.disconnects, kRounds);
}

} // namespace
