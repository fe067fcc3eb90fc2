/*
 * Fixes the byte layout of the network messages and checks that they survive a trip through it.
 * Each message is written to a frame by FrameOf, read back through an archive and compared by
 * field or by bytes. A frame starts with the class id and four constant bytes, and the registry
 * uses that id to choose the class to create. Other tests cover the registered ids and parents,
 * and the refusal of blocks whose announced length cannot be right.
 */
#include "network/messages/GNGameMessages.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"
#include "network/messages/NetException.h"
#include "tests/network/NetTestMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whatever the archive throws on a bad frame passes through to the caller, which the tests of
// refused blocks rely on.
CPtr<NetMessage> ReadMessageFrame(const std::vector<uint8_t>& frame) {
    ByteBuffer buffer;
    buffer.Append(frame.data(), static_cast<uint32_t>(frame.size()));
    GNMemoryInputNetReadArchive archive(buffer, kNetConnectionDataVersion);
    return archive.ReadMessage();
}

// The returned reference points into the message that holder keeps, so it is good only until
// holder is given another one. Tests that share one holder finish with a copy before they ask for
// the next.
template <class Message>
Message& WireCopyOf(const Message& message, CPtr<NetMessage>& holder) {
    holder = ReadMessageFrame(FrameOf(message));
    auto* copy = dynamic_cast<Message*>(holder.Get());
    EXPECT_NE(copy, nullptr);
    EXPECT_NE(copy, &message);
    return *copy;
}

TEST(GNGameMessagesTest, EveryClassIsRegisteredUnderItsNameIdAndParent) {
    struct Registration {
        const char* name;
        int32_t id;
        int32_t parent;
    };
    // The third number is the parent's class id: the file transfer messages 42 to 45 descend from
    // 41, the others from 1, and 1 itself has no parent.
    const Registration registrations[] = {
        {"GNMessage", 1, 0},
        {"GNClientHelloMessage", 10, 1},
        {"GNClientAcceptedMessage", 11, 1},
        {"GNClientRejectedMessage", 12, 1},
        {"GNUserUpdateMessage", 13, 1},
        {"GNChatMessage", 25, 1},
        {"GNScenarioDetailsMessage", 30, 1},
        {"GNScenarioAckMessage", 31, 1},
        {"GNUpdatePlayerMessage", 32, 1},
        {"GNGameSetupLockMessage", 33, 1},
        {"GNDownloadOrDieMessage", 34, 1},
        {"GNStartGameMessage", 35, 1},
        {"GNTweakScenarioMessage", 36, 1},
        {"GNChangeCommandMessage", 37, 1},
        {"GNFileRequestMessage", 40, 1},
        {"GNFileTransferMessage", 41, 1},
        {"GNFileHeaderMessage", 42, 41},
        {"GNFileChunkMessage", 43, 41},
        {"GNFileAckMessage", 44, 41},
        {"GNFileCancelMessage", 45, 41},
        {"GNStepNextMinuteMessage", 50, 1},
        {"GNStartingNextMinuteMessage", 51, 1},
        {"GNChangeGameSpeedMessage", 52, 1},
    };
    // Linked in: the messages' own object file registers them all.
    EXPECT_EQ(GNStepNextMinuteMessage().GetClass().GetClassID(), 50);
    for (const Registration& registration : registrations) {
        ASSERT_TRUE(NetClassRegistry::Instance().IsRegistered(registration.id)) << registration.name;
        // For id 1 only the registration is checked; no instance is created from it.
        if (registration.id == 1)
            continue;
        CPtr<NetMessage> made = NetClassRegistry::Instance().Create(registration.id);
        EXPECT_STREQ(made->GetClass().GetName(), registration.name);
        EXPECT_EQ(made->GetClass().GetClassID(), registration.id);
        EXPECT_EQ(made->GetClass().GetParentID(), registration.parent);
        // Every class reads back what it wrote.
        CPtr<NetMessage> copy = ReadMessageFrame(FrameOf(*made));
        // Comparing frames instead of fields lets one line serve every class, whatever it
        // contains.
        EXPECT_EQ(FrameOf(*copy), FrameOf(*made)) << registration.name;
    }
}

TEST(GNGameMessagesTest, TheHelloNamesTheGameAndVersionOneTwoFortySix) {
    GNClientHelloMessage hello;
    hello.playerName = "Ann";
    const std::vector<uint8_t> frame = FrameOf(hello);
    // The id 10 goes out as four bytes, lowest first, then the four constant bytes, then the
    // hello's own four characters.
    const std::vector<uint8_t> start = {10, 0, 0, 0, 0xFF, 0xCA, 0xED, 0xFE, '7', 'Q', 'W', 'K'};
    ASSERT_GE(frame.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 12), start);
    // The version is sent twice, lowest byte first: 2E 00 02 01 reads as 0x0102002E, that is 1, 2
    // and 0x2E = 46.
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 12, frame.begin() + 20),
              (std::vector<uint8_t>{0x2E, 0, 0x02, 0x01, 0x2E, 0, 0x02, 0x01}));
    EXPECT_EQ(FormatNetVersion(GNClientHelloMessage::kVersion), "1.2.46");
    CPtr<NetMessage> holder;
    EXPECT_EQ(WireCopyOf(hello, holder).playerName, "Ann");
}

TEST(GNGameMessagesTest, FieldsComeBackThroughTheWire) {
    CPtr<NetMessage> holder;
    GNScenarioDetailsMessage details;
    details.file.name = "Battle.crs";
    details.file.path = "Scenarios\\Battle.crs";
    details.file.size = 1234;
    details.file.checksum.sums[16] = 9;
    details.file.checksum.position = 3;
    details.savedGame = 1;
    details.serial = 5;
    details.details.name = "Fixture";
    details.details.duration = KSDuration(2160);
    details.details.sides.resize(2);
    details.details.sides[1].schedules = {"Standard", "No Reinforcements"};
    details.options.sides.resize(2);
    details.options.weather = 2;
    const GNScenarioDetailsMessage& detailsCopy = WireCopyOf(details, holder);
    EXPECT_EQ(detailsCopy.file.path, "Scenarios\\Battle.crs");
    EXPECT_EQ(detailsCopy.file.checksum, details.file.checksum);
    EXPECT_EQ(detailsCopy.savedGame, 1);
    EXPECT_EQ(detailsCopy.details.duration.GetMinutes(), 2160);
    EXPECT_EQ(detailsCopy.details.sides[1].schedules.size(), 2u);
    EXPECT_EQ(detailsCopy.options.weather, 2);

    GNUpdatePlayerMessage update;
    update.command = 42;
    update.staffSupport = 1;
    update.hasScenario = true;
    const GNUpdatePlayerMessage& updateCopy = WireCopyOf(update, holder);
    EXPECT_EQ(updateCopy.command, 42);
    EXPECT_EQ(updateCopy.staffSupport, 1);
    // hasScenario was set to true before sending but does not travel: the frame is the eight bytes
    // of the header plus five values of four bytes, and the copy has false.
    EXPECT_FALSE(updateCopy.hasScenario);
    EXPECT_EQ(FrameOf(update).size(), 8u + 5 * 4);

    EXPECT_EQ(GNGameSetupLockMessage().locked, 1);
    // A message without fields is just its header, four bytes of id and four constant bytes.
    EXPECT_EQ(FrameOf(GNDownloadOrDieMessage()).size(), 8u);

    GNStartingNextMinuteMessage minute;
    minute.report = {7, 300, 12};
    minute.time = KSDateTime::FromMinutes(99);
    const std::vector<uint8_t> minuteFrame = FrameOf(minute);
    // Eight bytes of header leave sixteen for the report and the time.
    EXPECT_EQ(minuteFrame.size(), 24u);
    EXPECT_EQ(minuteFrame[0], 51);
    const GNStartingNextMinuteMessage& minuteCopy = WireCopyOf(minute, holder);
    EXPECT_EQ(minuteCopy.report, minute.report);
    EXPECT_EQ(minuteCopy.time.GetMinutes(), 99);

    GNFileHeaderMessage header;
    header.transferId = 3;
    header.status = GNFileHeaderMessage::kComplete;
    header.path = "Scenarios\\New.crs";
    const std::vector<uint8_t> headerFrame = FrameOf(header);
    // Behind the header comes the transfer id 3 in four bytes, lowest first, and then the status,
    // so kComplete goes out as 2.
    EXPECT_EQ(std::vector<uint8_t>(headerFrame.begin() + 8, headerFrame.begin() + 14),
              (std::vector<uint8_t>{3, 0, 0, 0, 2, 0}));
}

TEST(GNGameMessagesTest, AChunkBlockMayBeEmptyButNeverAboveItsLimit) {
    CPtr<NetMessage> holder;
    GNFileChunkMessage empty;
    empty.transferId = 4;
    // Header 8, transfer id 4 and block length 4 make 16, with no block bytes after them.
    EXPECT_EQ(FrameOf(empty).size(), 16u);
    EXPECT_TRUE(WireCopyOf(empty, holder).block.empty());

    GNFileChunkMessage full;
    full.block.assign(GNFileChunkMessage::kMaxBlock, 0xAB);
    EXPECT_EQ(WireCopyOf(full, holder).block, full.block);

    // A block that announces more than the limit is refused before anything is allocated for it.
    std::vector<uint8_t> announced = {43, 0, 0, 0, 0xFF, 0xCA, 0xED, 0xFE,
                                      0,  0, 0, 0, 0x01, 0x00, 0x01, 0x00};
    // The last four bytes are the length, lowest first: 01 00 01 00 is 0x00010001, or 65537.
    EXPECT_THROW(ReadMessageFrame(announced), NetDataErrorException);
    // One within the limit but beyond the bytes there are is refused as well.
    announced[14] = 0;
    // Clearing byte 14 turns the length into 1, but the frame ends right after it. The kind of
    // exception is left open here.
    EXPECT_ANY_THROW(ReadMessageFrame(announced));
}

} // namespace
