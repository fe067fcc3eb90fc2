#include "network/multiplayer/GNFileReceive.h"

#include "foundation/KSObserver.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "network/connections/NetConnection.h"
#include "network/messages/GNGameMessages.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The connection a transfer arrives on: it keeps what the receiver sends back.
class AckRecorder : public NetClientConnection {
public:
    ~AckRecorder() override { StopThreads(); }
    void Send(const CPtr<NetMessage>& message) override { sent.push_back(message); }
    void Shut() override {}
    void SendBytes(const void*, uint32_t) override {}

    std::vector<CPtr<NetMessage>> sent;
};

class FileReceivedLog : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void*) override { count += code == GNFileReceive::kFileReceived; }
    int32_t count = 0;
};

class GNFileReceiveTest : public testing::Test {
protected:
    GNFileReceiveTest() : folder(dir.Path().string()) { std::filesystem::create_directory("Scenarios"); }

    CPtr<GNFileHeaderMessage> Header(int32_t status, const std::string& path = "Battle.crs", int32_t id = 5) {
        CPtr<GNFileHeaderMessage> header(new GNFileHeaderMessage);
        header->transferId = id;
        header->status = status;
        header->path = path;
        header->SetConnection(&connection);
        return header;
    }
    CPtr<GNFileChunkMessage> Chunk(const std::string& bytes, int32_t id = 5) {
        CPtr<GNFileChunkMessage> chunk(new GNFileChunkMessage);
        chunk->transferId = id;
        chunk->block.assign(bytes.begin(), bytes.end());
        chunk->SetConnection(&connection);
        return chunk;
    }
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TempDir dir;
    ScopedCurrentDirectory folder;
    AckRecorder connection;
};

TEST_F(GNFileReceiveTest, ChunksAreWrittenUnderTheScenarioFolderAndEachIsAcknowledgedOnce) {
    auto header = Header(GNFileHeaderMessage::kBegin);
    GNFileReceive receive(*header);
    FileReceivedLog log;
    receive.Attach(&log);
    EXPECT_TRUE(receive.HandleMessage(Chunk("abc").Get()));
    EXPECT_TRUE(receive.HandleMessage(Chunk("").Get()));
    EXPECT_FALSE(receive.HandleMessage(Chunk("xyz", 6).Get())) << "another transfer's chunk";
    EXPECT_TRUE(receive.HandleMessage(Header(GNFileHeaderMessage::kComplete).Get()));
    receive.Detach(&log);
    EXPECT_EQ(Contents("Scenarios/Battle.crs"), "abc");
    ASSERT_EQ(connection.sent.size(), 2u);
    for (const auto& ack : connection.sent)
        EXPECT_EQ(dynamic_cast<GNFileAckMessage&>(*ack).transferId, 5);
    EXPECT_EQ(log.count, 1);
    EXPECT_TRUE(receive.IsFinished());
}

TEST_F(GNFileReceiveTest, AClosingHeaderOfAnotherStatusEndsWithoutTheCompletionNotice) {
    auto header = Header(GNFileHeaderMessage::kBegin);
    GNFileReceive receive(*header);
    FileReceivedLog log;
    receive.Attach(&log);
    receive.HandleMessage(Header(1).Get());
    receive.Detach(&log);
    EXPECT_EQ(log.count, 0);
    EXPECT_TRUE(receive.IsFinished());
}

// A peer may name a plain file only: nothing is written outside the scenario folder, and the chunks
// are acknowledged all the same.
TEST_F(GNFileReceiveTest, APathThatIsNotAPlainFileNameWritesNothing) {
    for (const std::string path :
         {"", "../escape.crs", "sub/x.crs", "sub\\x.crs", "/tmp/x.crs", ".hidden", "..", "a..b", "C:x.crs"}) {
        connection.sent.clear();
        auto header = Header(GNFileHeaderMessage::kBegin, path);
        GNFileReceive receive(*header);
        receive.HandleMessage(Chunk("abc").Get());
        EXPECT_TRUE(receive.HasFailed()) << path;
        EXPECT_EQ(connection.sent.size(), 1u) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.crs"));
    EXPECT_TRUE(std::filesystem::is_empty("Scenarios"));
    EXPECT_TRUE(GNFileReceive::IsAcceptablePath("Battle 2.crs"));
}

TEST_F(GNFileReceiveTest, ATransferBeyondTheLimitIsRemoved) {
    auto header = Header(GNFileHeaderMessage::kBegin);
    GNFileReceive receive(*header);
    const std::string block(GNFileChunkMessage::kMaxBlock, 'x');
    const uint64_t blocks = GNFileReceive::kMaxFileBytes / GNFileChunkMessage::kMaxBlock;
    for (uint64_t at = 0; at < blocks; ++at)
        receive.HandleMessage(Chunk(block).Get());
    EXPECT_FALSE(receive.HasFailed()) << "exactly the limit is kept";
    receive.HandleMessage(Chunk("y").Get());
    EXPECT_TRUE(receive.HasFailed());
    EXPECT_FALSE(std::filesystem::exists("Scenarios/Battle.crs"));
    EXPECT_EQ(connection.sent.size(), blocks + 1);
}

} // namespace
