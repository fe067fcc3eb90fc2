/*
 * Tests receiving a scenario file over the network, first on GNFileReceive alone and then through
 * a GNClient connected to a local host. A transfer is a header, chunks that are acknowledged one
 * by one, and a closing header; the file appears in the Scenarios folder only if it matches the
 * awaited description. GNFileWanted is the state shared between transfers: what is awaited,
 * whether a transfer runs and how many bytes may still come. Paths are relative, so each fixture
 * makes a temporary folder current before it creates Scenarios in it.
 */
#include "network/multiplayer/GNFileReceive.h"

#include "foundation/KSObserver.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "network/connections/NetConnection.h"
#include "network/messages/GNGameMessages.h"
#include "network/multiplayer/GNClient.h"
#include "tests/fixtures/TempDir.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The connection a transfer arrives on: it keeps what the receiver sends back.
class AckRecorder : public NetClientConnection {
public:
    // The threads have to stop here, while sent and the overrides still exist; once the base
    // destructor runs, virtual calls no longer reach this class.
    ~AckRecorder() override { StopThreads(); }
    void Send(const CPtr<NetMessage>& message) override { sent.push_back(message); }
    void Shut() override {}
    void SendBytes(const void*, uint32_t) override {}

    std::vector<CPtr<NetMessage>> sent;
};

class FileReceivedLog : public KSObserver {
public:
    // The comparison adds 1 for the awaited code and 0 for others, so a completion told twice
    // would show as 2.
    void ReceiveNotification(int32_t code, void*) override { count += code == GNFileReceive::kFileReceived; }
    int32_t count = 0;
};

std::string Contents(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a caller reads it. An existing file is overwritten.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The description of a scenario of these bytes, as a host sends it; the file lies outside the
// folder the receiver works in.
GNFileSpec SpecOf(const TempDir& elsewhere, const std::string& name, const std::string& bytes) {
    // The file must be there before Fill describes it. The description covers more than the
    // length, as other bytes of the same length are refused below.
    WriteFile(elsewhere.Path() / name, bytes);
    GNFileSpec spec;
    spec.Fill(elsewhere.File(name));
    return spec;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + "=" + Contents(entry.path()));
    // A directory is listed in no fixed order, so the names are sorted before they are compared
    // with a fixed list. Each entry carries its contents, and a leftover partial file would show
    // up as an extra one.
    std::sort(names.begin(), names.end());
    return names;
}

class GNFileReceiveTest : public testing::Test {
protected:
    GNFileReceiveTest() : folder(dir.Path().string()) {
        std::filesystem::create_directory("Scenarios");
        wanted->spec = SpecOf(elsewhere, "Battle.crs", "abc");
    }

    CPtr<GNFileHeaderMessage> Header(int32_t status, const std::string& path = "Battle.crs", int32_t id = 5) {
        CPtr<GNFileHeaderMessage> header(new GNFileHeaderMessage);
        header->transferId = id;
        header->status = status;
        header->path = path;
        // The acknowledgements go back over the connection the message came on, which is how they
        // end up in connection.sent.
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
    // A whole transfer of the bytes under the name; whether the completion was told.
    bool Transfer(const std::string& path, const std::vector<std::string>& chunks) {
        GNFileReceive receive(*Header(GNFileHeaderMessage::kBegin, path), wanted);
        FileReceivedLog log;
        receive.Attach(&log);
        for (const std::string& bytes : chunks)
            receive.HandleMessage(Chunk(bytes).Get());
        receive.HandleMessage(Header(GNFileHeaderMessage::kComplete, path).Get());
        // The log is declared after the receiver and so destroyed before it; it has to be detached
        // while both are alive.
        receive.Detach(&log);
        EXPECT_TRUE(receive.IsFinished());
        EXPECT_FALSE(wanted->transferring);
        return log.count == 1;
    }

    // dir comes before folder, whose initialiser needs its path. On the way out the order is
    // reversed: the former current directory is restored before dir is removed.
    TempDir dir;
    TempDir elsewhere;
    ScopedCurrentDirectory folder;
    AckRecorder connection;
    // All transfers of one test share this object, so a failed one can be followed by another that
    // sees what it left: the bytes used up and whether a transfer may begin.
    std::shared_ptr<GNFileWanted> wanted = std::make_shared<GNFileWanted>();
};

TEST_F(GNFileReceiveTest, TheAwaitedScenarioIsWrittenBesideItsPlaceAndMovedInOnceWhole) {
    GNFileReceive receive(*Header(GNFileHeaderMessage::kBegin), wanted);
    FileReceivedLog log;
    receive.Attach(&log);
    EXPECT_TRUE(wanted->transferring);
    EXPECT_TRUE(receive.HandleMessage(Chunk("ab").Get()));
    EXPECT_TRUE(receive.HandleMessage(Chunk("").Get()));
    EXPECT_FALSE(receive.HandleMessage(Chunk("xyz", 6).Get())) << "another transfer's chunk";
    EXPECT_TRUE(receive.HandleMessage(Chunk("c").Get()));
    EXPECT_FALSE(std::filesystem::exists("Scenarios/Battle.crs")) << "not before it is whole";
    EXPECT_TRUE(receive.HandleMessage(Header(GNFileHeaderMessage::kComplete).Get()));
    receive.Detach(&log);
    EXPECT_EQ(FilesIn("Scenarios"), std::vector<std::string>{"Battle.crs=abc"});
    // The three are for "ab", the empty chunk and "c". The chunk of transfer 6 was turned down
    // with false and gets no acknowledgement.
    ASSERT_EQ(connection.sent.size(), 3u);
    for (const auto& ack : connection.sent)
        EXPECT_EQ(dynamic_cast<GNFileAckMessage&>(*ack).transferId, 5);
    EXPECT_EQ(log.count, 1);
    EXPECT_TRUE(receive.IsFinished());
    EXPECT_FALSE(wanted->MayBegin()) << "the scenario is here now";
}

// Whatever is not the awaited scenario, whole, leaves nothing behind; every chunk is still
// acknowledged.
TEST_F(GNFileReceiveTest, WhatIsNotTheAwaitedScenarioLeavesNothing) {
    // The awaited bytes are "abc". "abd" has the right length but other contents, "ab" ends a byte
    // early, and "d" comes as a fourth byte. After each failure MayBegin is still true, so the
    // scenario can be sent again.
    const struct {
        const char* what;
        std::vector<std::string> chunks;
    } cases[] = {
        {"other bytes of the same length", {"abd"}},
        {"too short", {"ab"}},
        {"more than described", {"abc", "d"}},
    };
    for (const auto& other : cases) {
        connection.sent.clear();
        EXPECT_FALSE(Transfer("Battle.crs", other.chunks)) << other.what;
        EXPECT_TRUE(std::filesystem::is_empty("Scenarios")) << other.what;
        EXPECT_EQ(connection.sent.size(), other.chunks.size()) << other.what;
        EXPECT_TRUE(wanted->MayBegin()) << other.what;
    }
    GNFileReceive receive(*Header(GNFileHeaderMessage::kBegin), wanted);
    receive.HandleMessage(Chunk("ab").Get());
    // A header of status 1 ends the transfer after two of the three bytes, and the part already
    // received is removed.
    receive.HandleMessage(Header(1).Get());
    EXPECT_TRUE(receive.IsFinished());
    EXPECT_TRUE(std::filesystem::is_empty("Scenarios")) << "a transfer ended unfinished";
}

TEST_F(GNFileReceiveTest, AFileThatIsThereIsNeverReplaced) {
    WriteFile("Scenarios/Battle.crs", "old");
    EXPECT_FALSE(Transfer("Battle.crs", {"abc"}));
    EXPECT_EQ(FilesIn("Scenarios"), std::vector<std::string>{"Battle.crs=old"});

    // Nor one that comes while the transfer runs.
    std::filesystem::remove("Scenarios/Battle.crs");
    // The place is free when this transfer begins and taken when it completes, so the check has to
    // be made again at the move. The file that came first wins, and the received copy is dropped.
    GNFileReceive receive(*Header(GNFileHeaderMessage::kBegin), wanted);
    receive.HandleMessage(Chunk("abc").Get());
    WriteFile("Scenarios/Battle.crs", "new");
    receive.HandleMessage(Header(GNFileHeaderMessage::kComplete).Get());
    EXPECT_TRUE(receive.HasFailed());
    EXPECT_EQ(FilesIn("Scenarios"), std::vector<std::string>{"Battle.crs=new"});
}

// A peer may name a plain file only: nothing is written outside the scenario folder.
TEST_F(GNFileReceiveTest, APathThatIsNotAPlainFileNameWritesNothing) {
    // Both kinds of slash, a drive colon, a leading dot and ".." anywhere in the name are refused,
    // as is an empty name. The sender still gets its acknowledgement for the chunk.
    for (const std::string path :
         {"", "../escape.crs", "sub/x.crs", "sub\\x.crs", "/tmp/x.crs", ".hidden", "..", "a..b", "C:x.crs"}) {
        connection.sent.clear();
        GNFileReceive receive(*Header(GNFileHeaderMessage::kBegin, path), wanted);
        receive.HandleMessage(Chunk("abc").Get());
        EXPECT_TRUE(receive.HasFailed()) << path;
        EXPECT_EQ(connection.sent.size(), 1u) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.crs"));
    EXPECT_TRUE(std::filesystem::is_empty("Scenarios"));
    EXPECT_TRUE(GNFileReceive::IsAcceptablePath("Battle 2.crs"));
}

// The bytes of all transfers of a game together stay within the allowance.
TEST_F(GNFileReceiveTest, TheGamesAllowanceEndsATransfer) {
    wanted->bytesLeft = 4;
    // "ab" and "d" take 3 of the 4 bytes. The transfer fails because "abd" is not the awaited
    // content, but its bytes are not given back, so 1 is left. The right content, sent next, needs
    // 3 and fails on the allowance alone.
    EXPECT_FALSE(Transfer("Battle.crs", {"ab", "d"}));
    EXPECT_EQ(wanted->bytesLeft, 1u);
    EXPECT_FALSE(Transfer("Battle.crs", {"abc"}));
    EXPECT_TRUE(std::filesystem::is_empty("Scenarios"));
}

// What a joining machine's host sends: the details of a scenario, then a file.
class FileOfferTest : public testing::Test {
protected:
    FileOfferTest() : folder(dir.Path().string()) {
        std::filesystem::create_directory("Scenarios");
        WriteFile("Scenarios/Sample.crs", "the sample battle");
        client.Attach(&log);
        client.ConnectLocal(&host);
        // SendToClient takes the first of the host's connections, so the constructor waits until
        // there is one.
        loop.PumpUntil([&] { return !host.GetConnections().empty(); });
    }
    // log is declared after client and destroyed before it, so the client has to forget it here.
    ~FileOfferTest() override { client.Detach(&log); }

    void SendToClient(NetMessage* message) { host.SendTo(host.GetConnections().front(), message); }
    void Describe(const GNFileSpec& spec) {
        CPtr<GNScenarioDetailsMessage> details(new GNScenarioDetailsMessage);
        details->file = spec;
        details->serial = 1;
        details->details.sides.resize(1);
        details->details.sides[0].schedules = {"Standard"};
        details->options.sides.resize(1);
        SendToClient(details.Get());
    }
    // The file of the bytes under the name, in chunks of at most three bytes.
    void Offer(const std::string& path, const std::string& bytes, int32_t id) {
        CPtr<GNFileHeaderMessage> header(new GNFileHeaderMessage);
        header->transferId = id;
        header->path = path;
        SendToClient(header.Get());
        // The last chunk may be shorter: 17 bytes go out as five chunks of three and one of two.
        // Empty contents send no chunk at all.
        for (size_t at = 0; at < bytes.size(); at += 3) {
            CPtr<GNFileChunkMessage> chunk(new GNFileChunkMessage);
            chunk->transferId = id;
            const std::string part = bytes.substr(at, 3);
            chunk->block.assign(part.begin(), part.end());
            SendToClient(chunk.Get());
        }
        CPtr<GNFileHeaderMessage> complete(new GNFileHeaderMessage);
        complete->transferId = id;
        complete->status = GNFileHeaderMessage::kComplete;
        complete->path = path;
        SendToClient(complete.Get());
        // Gives the client time to handle the whole transfer, so that callers can look at the
        // folder and the connection straight away.
        loop.PumpFor(30);
    }
    // The client shows that it refuses an offer by dropping the connection. The wait is bounded,
    // so a client that stays connected gives false instead of hanging the test.
    bool LetGo() {
        return loop.PumpUntil([&] { return !client.IsConnected(); }, 2000);
    }

    class ClosedLog : public KSObserver {
    public:
        void ReceiveNotification(int32_t code, void*) override {
            closed += code == GNClient::kConnectionClosed;
        }
        int closed = 0;
    };

    NetEventLoop loop;
    TempDir dir;
    TempDir elsewhere;
    ScopedCurrentDirectory folder;
    RecordingServer host;
    GNClient client;
    ClosedLog log;
};

TEST_F(FileOfferTest, AFileNobodyAskedForIsRefusedAndNothingWritten) {
    // No description was sent before, so nothing is awaited and the offer costs the connection,
    // even though its name is that of an existing scenario.
    Offer("Sample.crs", "39 bytes of someone else's choosing....", 1);
    EXPECT_TRUE(LetGo());
    EXPECT_EQ(FilesIn("Scenarios"), std::vector<std::string>{"Sample.crs=the sample battle"});
}

TEST_F(FileOfferTest, AScenarioThisMachineHasIsNotSentAgain) {
    GNFileSpec sample;
    // The description is made from the client's own file, so the client finds that it has the
    // scenario and awaits nothing. The offer that follows is refused although its bytes are the
    // right ones.
    sample.Fill("Scenarios/Sample.crs");
    Describe(sample);
    loop.PumpFor(30);
    Offer("Sample.crs", "the sample battle", 1);
    EXPECT_TRUE(LetGo());
    EXPECT_EQ(FilesIn("Scenarios"), std::vector<std::string>{"Sample.crs=the sample battle"});
}

// The scenario it said it lacks comes in once, under a name not yet taken; a second offer is
// refused.
TEST_F(FileOfferTest, TheScenarioThisMachineLacksComesInOnce) {
    Describe(SpecOf(elsewhere, "Missing.crs", "a battle this machine lacks"));
    // The client has to take in the description before the file arrives, or the offer would count
    // as unasked for.
    loop.PumpFor(30);
    // The contents are the awaited ones but the name is in use, so the existing file stays as it
    // is and the scenario is still awaited. That lets the next offer, under a free name, succeed.
    Offer("Sample.crs", "a battle this machine lacks", 1);
    EXPECT_TRUE(client.IsConnected()) << "a name that is taken fails the transfer only";
    Offer("Missing.crs", "a battle this machine lacks", 2);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(FilesIn("Scenarios"), (std::vector<std::string>{"Missing.crs=a battle this machine lacks",
                                                              "Sample.crs=the sample battle"}));
    // The scenario has arrived by now and is no longer awaited, so the same bytes under a third
    // name end the connection.
    Offer("Other.crs", "a battle this machine lacks", 3);
    EXPECT_TRUE(LetGo());
    EXPECT_FALSE(std::filesystem::exists("Scenarios/Other.crs"));
}

} // namespace
