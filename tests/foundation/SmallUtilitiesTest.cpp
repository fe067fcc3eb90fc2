/*
 * Tests three small helpers. The byte buffer is checked for how it grows, how reads advance its
 * position and what a failed read leaves untouched. The module version is read from a record that
 * the test registers first, and the clipboard helper is checked by reading the text back and by
 * holding the clipboard from another thread.
 */
#include "foundation/ByteBuffer.h"
#include "foundation/CModuleVersion.h"
#include "foundation/CopyTextToClipboard.h"
#include "platform/base/GlobalMemory.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/UserClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A length word, little-endian, as archives write it.
void AppendLength(ByteBuffer& buffer, std::uint32_t length) {
    // Lowest byte first, so a length of 5 is stored as 5, 0, 0, 0.
    const std::uint8_t bytes[4] = {std::uint8_t(length), std::uint8_t(length >> 8),
                                   std::uint8_t(length >> 16), std::uint8_t(length >> 24)};
    buffer.Append(bytes, 4);
}

TEST(ByteBufferTest, AppendStartsAt1024AndDoubles) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    const std::vector<std::uint8_t> bytes(1020, 7);
    EXPECT_EQ(buffer.Append(bytes.data(), 10), 10u);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    // 10 + 1020 = 1030 bytes no longer fit in 1024, so the capacity doubles once. Append returns
    // the new size, not the number of bytes added.
    EXPECT_EQ(buffer.Append(bytes.data(), 1020), 1030u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    EXPECT_EQ(buffer.GetData()[1029], 7);
}

TEST(ByteBufferTest, ReserveMakesExactlyRoomAndRewinds) {
    ByteBuffer buffer;
    buffer.Reserve(300);
    EXPECT_EQ(buffer.GetCapacity(), 300u);
    EXPECT_EQ(buffer.GetSize(), 300u);
    std::uint8_t byte;
    // Reserve has already set the size, so a byte can be read without any append. The read moves
    // the position to 1, which makes the later rewind visible.
    ASSERT_TRUE(buffer.Read(&byte, 1));
    buffer.Reserve(100);
    EXPECT_EQ(buffer.GetCapacity(), 300u);
    EXPECT_EQ(buffer.GetSize(), 100u);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);
}

TEST(ByteBufferTest, ReadOfTheRemainingBytesSucceedsOneMoreFailsWithoutMoving) {
    ByteBuffer buffer;
    const char text[] = "abcdef";
    buffer.Append(text, 6);
    char out[8] = {};
    ASSERT_TRUE(buffer.Read(out, 2));
    ASSERT_TRUE(buffer.Read(out, 4));
    // The second read overwrites the first from the start of the array, and the zero fill behind
    // it ends the string.
    EXPECT_STREQ(out, "cdef");
    EXPECT_FALSE(buffer.Read(out, 1));
    EXPECT_EQ(buffer.GetReadPosition(), 6u);
}

TEST(ByteBufferTest, ReadStringTakesTheLengthThenTheBytesCutAtZero) {
    ByteBuffer buffer;
    AppendLength(buffer, 5);
    // The text stops at the zero, yet all five bytes are consumed; otherwise the next length would
    // not be found at offset 9.
    buffer.Append("ab\0cd", 5);
    AppendLength(buffer, 3);
    buffer.Append("xyz", 3);
    std::string text;
    ASSERT_TRUE(buffer.ReadString(text));
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(buffer.ReadString(text));
    EXPECT_EQ(text, "xyz");
}

TEST(ByteBufferTest, ReadStringRefusesAShortLengthATooLongOneAndMissingBytes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t positionAfter;
    };
    // With fewer than four bytes of length nothing is consumed. Once the length has been read, a
    // refusal leaves the position behind it, at 4.
    const Case cases[] = {
        {"three bytes of length", {1, 0, 0}, 0},
        {"length 1 MiB", {0x00, 0x00, 0x10, 0x00, 'a'}, 4},
        {"length past the end", {5, 0, 0, 0, 'a', 'b'}, 4},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), std::uint32_t(c.bytes.size()));
        std::string text = "kept";
        EXPECT_FALSE(buffer.ReadString(text)) << c.name;
        EXPECT_EQ(buffer.GetReadPosition(), c.positionAfter) << c.name;
        EXPECT_EQ(text, "kept") << c.name;
    }
}

VS_FIXEDFILEINFO ProgramFixedInfo(DWORD signature) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = signature;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    // Each word packs two numbers, high half first: these are 1.2 and 0.46, hence the 46 expected
    // below.
    fixed.dwFileVersionMS = 0x00010002;
    fixed.dwFileVersionLS = 0x0000002E;
    return fixed;
}

class ModuleVersionTest : public ::testing::Test {
protected:
    // The registered record outlasts the test body, so it is removed here; the test for a missing
    // record depends on that.
    ~ModuleVersionTest() override { UnregisterVersionResource(); }
};

TEST_F(ModuleVersionTest, ReadsTheProgramsRegisteredRecord) {
    RegisterVersionResource(ProgramFixedInfo(VS_FFI_SIGNATURE), 0x0409, 1252);
    CModuleVersion version;
    ASSERT_TRUE(version.Read(nullptr));
    EXPECT_EQ(version.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(version.dwFileVersionLS, 46u);
    EXPECT_EQ(version.GetLanguage(), 0x0409);
    EXPECT_EQ(version.GetCodePage(), 1252);
}

TEST_F(ModuleVersionTest, AMissingRecordOrAWrongSignatureIsFalse) {
    CModuleVersion version;
    EXPECT_FALSE(version.Read(nullptr));
    // A failed read on a fresh object leaves the version fields at zero.
    EXPECT_EQ(version.dwFileVersionMS, 0u);
    RegisterVersionResource(ProgramFixedInfo(0x12345678), 0x0409, 1252);
    EXPECT_FALSE(version.Read(nullptr));
    // Another module has no file name here.
    EXPECT_FALSE(version.Read(reinterpret_cast<HMODULE>(1)));
}

TEST(CopyTextToClipboardTest, PutsTheTextOnTheClipboard) {
    platform::test::HeadlessSession session;
    ASSERT_TRUE(CopyTextToClipboard("Corvane Ridge 1.2.46"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "Corvane Ridge 1.2.46");
    // The clipboard still owns the block, so it is unlocked but not freed.
    GlobalUnlock(block);
    CloseClipboard();
}

TEST(CopyTextToClipboardTest, FailsWhileAnotherThreadHoldsTheClipboard) {
    platform::test::HeadlessSession session;
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Starts as true so that only the call itself can make it false. The join ends the attempt
    // before this thread closes the clipboard.
    bool copied = true;
    std::thread([&] { copied = CopyTextToClipboard("x"); }).join();
    CloseClipboard();
    EXPECT_FALSE(copied);
}

} // namespace
