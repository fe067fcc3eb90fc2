/*
 * Checks how messages cross a connection: framed into bytes on a pipe, or handed over as objects
 * between a client and a server in one process. Pipe tests push bytes in through ReceiveBytes or
 * read what went out from the shared SentBlocks, telling reports apart by their game time.
 * Arrivals and disconnects are collected by the recording client or server, and the tests pump the
 * event loop until the expected ones are there.
 */
#include "tests/network/NetTestMessages.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

CPtr<NetMessage> Report(int32_t gameTime) {
    auto* report = new NetTestMinuteReport;
    report->gameTime = gameTime;
    return report;
}

// Casting to a reference makes a message of another type throw std::bad_cast instead of yielding a
// wrong time.
int32_t GameTimeOf(const CPtr<NetMessage>& message) {
    return dynamic_cast<NetTestMinuteReport&>(*message).gameTime;
}

// The bytes of the blocks in the order they were sent.
std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& blocks) {
    // Block boundaries are lost here, so a comparison holds however the writer grouped the frames.
    std::vector<uint8_t> stream;
    for (const std::vector<uint8_t>& block : blocks)
        stream.insert(stream.end(), block.begin(), block.end());
    return stream;
}

// The frames of the reports of game times 1, 2 and 3, one after another.
std::vector<uint8_t> FramesOfFirstThreeReports() {
    std::vector<uint8_t> frames;
    for (const int32_t time : {1, 2, 3}) {
        const std::vector<uint8_t> frame = FrameOf(*Report(time));
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

// A client on a connection whose bytes are recorded.
class PipeClientTest : public ::testing::Test {
protected:
    PipeClientTest() { client.ConnectRemote(connection); }
    ~PipeClientTest() override { client.Disconnect(); }

    NetEventLoop loop;
    RecordingClient client;
    PipeConnection* connection = new PipeConnection;
};

// Whole frames only, as many as are queued in one send, in order.
TEST(PipeConnectionTest, TheQueueDrainsInOrderBeforeTheShut) {
    NetEventLoop loop;
    RecordingClient client;
    auto* connection = new PipeConnection;
    client.ConnectRemote(connection);
    for (const int32_t time : {1, 2, 3})
        connection->Send(Report(time));
    connection->Disconnect();
    // Too late to be sent: the expected stream ends with report 3, although the three queued
    // before the disconnect still go out.
    connection->Send(Report(4));
    // Taken before pumping, so the recorded bytes can be read without touching the connection once
    // its disconnect has been handled.
    const std::shared_ptr<SentBlocks> blocks = connection->sent;
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
    EXPECT_EQ(Joined(blocks->Get()), FramesOfFirstThreeReports());
}

// A pipe with room for so many bytes at once: what it takes without waiting goes out on the sending
// thread, the rest through the writer.
class RoomyPipeConnection : public PipeConnection {
public:
    uint32_t SendBytesWithoutWaiting(const void* data, uint32_t length) override {
        // The exchange uses up the room in one offer, even if part of it was not needed. With room
        // 5 a longer frame gives 5 bytes now; the next offer finds 0 and takes nothing until the
        // test sets room again.
        const uint32_t taken = std::min(room.exchange(0), length);
        if (taken != 0) {
            sent->Add(data, taken);
            sentAtOnce.push_back(std::this_thread::get_id());
        }
        return taken;
    }

    std::atomic<uint32_t> room{0};
    std::vector<std::thread::id> sentAtOnce;
};

// A report with nothing before it reaches the transport without waking the writer; a frame the
// transport takes only in part has its rest sent before any later frame.
TEST(PipeConnectionTest, AFrameGoesOutOnTheSendingThreadAndWhatIsLeftBeforeLaterFrames) {
    NetEventLoop loop;
    RecordingClient client;
    auto* connection = new RoomyPipeConnection;
    client.ConnectRemote(connection);
    const size_t frameLength = FrameOf(*Report(1)).size();
    connection->room = 1000;
    connection->Send(Report(1));
    connection->room = 5;
    connection->Send(Report(2));
    // Plenty of room again, but the rest of report 2 may still be waiting for the writer, and
    // report 3 must not overtake it.
    connection->room = 1000;
    connection->Send(Report(3));
    connection->Disconnect();
    const std::shared_ptr<SentBlocks> blocks = connection->sent;
    const std::vector<std::thread::id> sentAtOnce = connection->sentAtOnce;
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
    const std::vector<std::vector<uint8_t>> sent = blocks->Get();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), frameLength);
    EXPECT_EQ(sent[1].size(), 5u);
    // The third frame too, once the writer has sent what was left of the second.
    ASSERT_GE(sentAtOnce.size(), 2u);
    // Two or three entries are possible, depending on whether the writer was done before report 3
    // was sent; each must come from this thread.
    EXPECT_EQ(std::count(sentAtOnce.begin(), sentAtOnce.end(), std::this_thread::get_id()),
              static_cast<std::ptrdiff_t>(sentAtOnce.size()));
    EXPECT_EQ(Joined(sent), FramesOfFirstThreeReports());
}

TEST_F(PipeClientTest, ADisconnectWithNothingSentShutsAtOnce) {
    connection->Disconnect();
    EXPECT_TRUE(connection->IsClosing());
    // Nothing was sent or received, so there is no thread to wait for; the client still hears of
    // the disconnect through the loop.
    EXPECT_FALSE(connection->HasThreads());
    ASSERT_TRUE(loop.PumpUntil([&] { return client.disconnects == 1; }));
}

TEST_F(PipeClientTest, SeveralMessagesInOneBlockArriveOneByOneInOrder) {
    std::vector<uint8_t> block;
    for (const int32_t time : {7, 8, 9}) {
        const std::vector<uint8_t> frame = FrameOf(*Report(time));
        block.insert(block.end(), frame.begin(), frame.end());
    }
    connection->ReceiveBytes(block.data(), static_cast<uint32_t>(block.size()));
    ASSERT_TRUE(loop.PumpUntil([&] { return client.received.size() == 3; }));
    EXPECT_EQ(GameTimeOf(client.received[0]), 7);
    EXPECT_EQ(GameTimeOf(client.received[2]), 9);
    EXPECT_EQ(client.received[1]->GetConnection(), connection);
}

TEST_F(PipeClientTest, AfterCloseNoThreadRunsAndNothingMoreArrivesAndASecondCloseIsIgnored) {
    const std::vector<uint8_t> frame = FrameOf(*Report(1));
    // Four bytes are less than a frame, so the reader is left in the middle of a message when
    // Close comes.
    connection->ReceiveBytes(frame.data(), 4);
    connection->Send(Report(2));
    EXPECT_TRUE(connection->HasThreads());
    connection->Close();
    connection->Close();
    EXPECT_FALSE(connection->HasThreads());
    // These bytes would complete the message if a reader were still listening, and they must not
    // start a new one either.
    connection->ReceiveBytes(frame.data() + 4, static_cast<uint32_t>(frame.size() - 4));
    EXPECT_FALSE(connection->HasThreads());
    loop.PumpFor(100);
    EXPECT_TRUE(client.received.empty());
    EXPECT_EQ(client.disconnects, 1);
}

TEST_F(PipeClientTest, DataThatCannotBeAMessageEndsTheReaderWithCode2) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The unregistered id comes with no bytes after it, so the reader has to give up at the id
    // itself rather than wait for more.
    const std::vector<Case> cases = {
        {"wrong magic", {0xCE, 3, 0, 0, 1, 2, 3, 4}},
        {"unregistered id", {0x67, 0, 0, 0}},
        {"abstract id", {100, 0, 0, 0, 0xFF, 0xCA, 0xED, 0xFE}},
    };
    for (const Case& c : cases) {
        RecordingClient other;
        auto* pipe = new PipeConnection;
        other.ConnectRemote(pipe);
        pipe->ReceiveBytes(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_TRUE(loop.PumpUntil([&] { return other.disconnects == 1; })) << c.what;
        EXPECT_EQ(other.errors, std::vector<int32_t>{2}) << c.what;
    }
}

TEST(LocalConnectionTest, TheSameObjectReachesThePeerWithItsConnectionSet) {
    NetEventLoop loop;
    RecordingServer server;
    RecordingClient client;
    client.ConnectLocal(&server);
    ASSERT_EQ(server.GetConnections().size(), 1u);
    const CPtr<NetMessage> message = Report(5);
    client.Send(message);
    ASSERT_TRUE(loop.PumpUntil([&] { return server.received.size() == 1; }));
    // Pointer equality shows that the message was neither copied nor turned into bytes. There is
    // one object, so its connection is overwritten on delivery: the server's end first, then the
    // client's after the reply.
    EXPECT_EQ(server.received[0].Get(), message.Get());
    EXPECT_EQ(message->GetConnection(), server.GetConnections()[0]);
    server.SendTo(server.GetConnections()[0], message);
    ASSERT_TRUE(loop.PumpUntil([&] { return client.received.size() == 1; }));
    EXPECT_EQ(message->GetConnection(), client.GetConnection());
    // Shutting one side closes both.
    client.Disconnect();
    ASSERT_TRUE(loop.PumpUntil([&] { return server.disconnects == 1; }));
    EXPECT_TRUE(server.GetConnections().empty());
}

} // namespace
