/*
 * Pins down the bytes of a message frame and how the archives read them back. Expected frames are
 * put together by hand from words and compared with what FrameOf writes, or fed to a reading
 * archive that must return an equal message or throw the right text. A frame holds class id, magic
 * and fields but no overall length, so the reader finds the next frame only by reading exactly the
 * fields of the one before.
 */
#include "network/actions/GNPlayerAction.h"
#include "network/messages/NetException.h"
#include "scenario/core/ScenPlayer.h"
#include "tests/network/NetTestMessages.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

void Fill(ByteBuffer& buffer, const Bytes& bytes) {
    buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Lowest byte first, whatever the byte order of the machine: 950 is 0x3B6 and gives B6 03 00 00.
// The cast to unsigned turns a negative value into its two's complement, so -255 gives 01 FF FF
// FF.
Bytes Word(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

const Bytes kMagic = {0xFF, 0xCA, 0xED, 0xFE};

TEST(NetMessageTest, FramesHoldTheClassIdTheMagicAndTheFieldsOnly) {
    EXPECT_EQ(FrameOf(NetTestBareMessage()), Joined({Word(950), kMagic}));

    NetTestMinuteReport report;
    report.randomState = 0xDEADBEEF;
    report.objectCount = 1234;
    report.eventCount = 56;
    report.gameTime = 3000000;
    const Bytes frame = FrameOf(report);
    // Four bytes each for the class id, the magic and the four fields.
    ASSERT_EQ(frame.size(), 24u);
    EXPECT_EQ(frame, Joined({Word(951), kMagic, Word(static_cast<int32_t>(0xDEADBEEF)), Word(1234), Word(56),
                             Word(3000000)}));

    // The two zero words are the length of the text and the number of values; an empty text leaves
    // no terminator or padding behind.
    NetTestTextMessage empty;
    EXPECT_EQ(FrameOf(empty), Joined({Word(952), kMagic, Word(0), Word(0)}));

    // A null player travels as class -255, object -1.
    GNRequestStrikeAction strike({1200, -3400});
    EXPECT_EQ(FrameOf(strike), Joined({Word(105), kMagic, Word(-255), Word(-1), Word(1200), Word(-3400)}));
}

TEST(NetMessageTest, AMemoryCopyIsADistinctObjectWithTheSameFields) {
    NetTestTextMessage original;
    original.text = "Over the ridge";
    original.values = {3, -1, 7};
    const CPtr<NetMessage> copy = CopyMessageThroughMemory(original);
    auto* text = dynamic_cast<NetTestTextMessage*>(copy.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, &original);
    EXPECT_EQ(text->text, "Over the ridge");
    EXPECT_EQ(text->values, original.values);
    // The returned pointer must be the only owner, so nothing used in copying may keep a reference
    // to the new message.
    EXPECT_EQ(copy->GetRefCount(), 1);

    GNRequestStrikeAction strike({5, 6});
    const CPtr<NetMessage> strikeCopy = CopyMessageThroughMemory(strike);
    auto* copied = dynamic_cast<GNRequestStrikeAction*>(strikeCopy.Get());
    ASSERT_NE(copied, nullptr);
    // The pair -255 and -1 that stands for no player must come back as null, not as an error.
    EXPECT_EQ(copied->GetPlayer(), nullptr);
    EXPECT_EQ(copied->GetPoint(), KSPoint<int32_t>(5, 6));
}

TEST(NetMessageTest, FramesThatCannotBeMessagesAreRefusedWithTheirTexts) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
        // How far the reader got before it refused the frame, which fixes the order of its checks.
        uint32_t consumed;
    };
    // An unknown id is refused after its own 4 bytes, before the magic is looked at. An abstract
    // class is refused after the magic, at 8. The cut frame fails on its second field, after id,
    // magic and one word, at 12. A bad count is refused at 16, right after the count itself.
    const std::vector<Case> cases = {
        {"wrong magic", Joined({Word(950), Word(0x12345678)}), "Invalid network data", 8},
        {"GNMessage", Joined({Word(1), kMagic}),
         "An network message was received which cannot be created:   Message ID 1", 8},
        {"GNAction", Joined({Word(100), kMagic}),
         "An network message was received which cannot be created:   Message ID 100", 8},
        {"id 103", Joined({Word(103), kMagic}), "An unknown network message was received:   Message ID 103",
         4},
        {"negative id", Joined({Word(-101), kMagic}),
         "An unknown network message was received:   Message ID -101", 4},
        {"cut frame", Joined({Word(951), kMagic, Word(1)}), "Invalid network data", 12},
        {"huge count", Joined({Word(952), kMagic, Word(0), Word(65537)}), "Invalid network data", 16},
        {"negative count", Joined({Word(952), kMagic, Word(0), Word(-1)}), "Invalid network data", 16},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        Fill(buffer, c.bytes);
        GNMemoryInputNetReadArchive archive(buffer, 48);
        try {
            archive.ReadMessage();
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << c.what << " was read";
        } catch (const NetException& error) {
            EXPECT_EQ(std::string(error.what()), c.text) << c.what;
        }
        EXPECT_EQ(buffer.GetReadPosition(), c.consumed) << c.what;
    }
    // An over-long text is the persistence layer's bad data, whoever reads it.
    ByteBuffer longText;
    Fill(longText, Joined({Word(952), kMagic, Word(65537)}));
    GNMemoryInputNetReadArchive archive(longText, 48);
    EXPECT_ANY_THROW(archive.ReadMessage());
}

TEST(NetMessageTest, AnOverLongTextIsRefusedBeforeAnyOfItIsWritten) {
    NetTestTextMessage message;
    message.text.assign(65537, 'x');
    ByteBuffer buffer;
    GNMemoryOutputNetWriteArchive archive(buffer, 48);
    // 65536 characters are the most a text may have. The empty buffer shows that not even the id
    // and magic were written, so a refused message leaves no half frame in the stream, and the
    // same archive can write the next one.
    EXPECT_THROW(archive.WriteMessage(message), NetDataErrorException);
    EXPECT_EQ(buffer.GetSize(), 0u);
    message.text.assign(65536, 'x');
    archive.WriteMessage(message);
    // Id and magic, text length, the characters, and a value count of zero: 65552 bytes.
    EXPECT_EQ(buffer.GetSize(), 8u + 4u + 65536u + 4u);
}

TEST(NetMessageTest, TheReaderDoesNotDependOnBlockBoundaries) {
    NetTestMinuteReport report;
    report.gameTime = 77;
    NetTestTextMessage text;
    text.text = "chat";
    const Bytes first = FrameOf(report);
    const Bytes second = FrameOf(text);
    const Bytes stream = Joined({first, second, first});

    NetReadArchive split(nullptr, kNetConnectionDataVersion);
    // One byte at a time, so every word is spread over several blocks. The other archive gets all
    // 68 bytes (24, 20 and 24) in one block.
    for (const uint8_t byte : stream)
        split.OnReceive(nullptr, &byte, 1);
    NetReadArchive merged(nullptr, kNetConnectionDataVersion);
    merged.OnReceive(nullptr, stream.data(), static_cast<uint32_t>(stream.size()));
    for (NetReadArchive* archive : {&split, &merged}) {
        // A wrong class makes the reference cast throw. The message returned by ReadMessage lives
        // until the end of the statement, long enough for its field to be compared.
        EXPECT_EQ(dynamic_cast<NetTestMinuteReport&>(*archive->ReadMessage()).gameTime, 77);
        EXPECT_EQ(dynamic_cast<NetTestTextMessage&>(*archive->ReadMessage()).text, "chat");
        EXPECT_EQ(dynamic_cast<NetTestMinuteReport&>(*archive->ReadMessage()).gameTime, 77);
    }
}

TEST(NetMessageTest, TheRegistryKnowsTheTableOfClasses) {
    const NetClassRegistry& registry = NetClassRegistry::Instance();
    for (const int32_t id : {1, 100, 101, 102, 104, 105, 106, 107})
        EXPECT_TRUE(registry.IsRegistered(id)) << id;
    for (const int32_t id : {-101, -100, 0, 103, 100000})
        EXPECT_FALSE(registry.IsRegistered(id)) << id;
    EXPECT_EQ(std::string(GNSendOrdersAction().GetClass().GetName()), "GNSendOrdersAction");
    EXPECT_EQ(GNSendOrdersAction().GetClass().GetParentID(), 101);
    // The disconnect message has a class id but is not registered under it, so a frame with id
    // -101 is refused as unknown and cannot arrive as a message.
    EXPECT_EQ(NetDisconnectMessage().GetClass().GetClassID(), -101);
}

} // namespace
