/*
 * Exercises ByteBuffer in memory, with a fresh buffer for each test or case: Append grows the
 * storage and returns the new size, while the read calls move a position that Reserve sets back to
 * the start.
 */
#include "foundation/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(ByteBufferTest, AppendDoublesFromAKilobyte) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    std::vector<uint8_t> bytes(1020, 7);
    EXPECT_EQ(buffer.Append(bytes.data(), 10), 10u);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    // 10 + 1020 = 1030 bytes no longer fit in 1024, so the capacity doubles to 2048.
    EXPECT_EQ(buffer.Append(bytes.data(), 1020), 1030u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
}

TEST(ByteBufferTest, ReadOfExactlyTheRestSucceedsAndOneMoreFailsInPlace) {
    ByteBuffer buffer;
    buffer.Append("abcdef", 6);
    char out[8] = {};
    ASSERT_TRUE(buffer.Read(out, 2));
    ASSERT_TRUE(buffer.Read(out, 4));
    // The second read overwrites "ab", and the zeros already in out end the string.
    EXPECT_STREQ(out, "cdef");
    EXPECT_FALSE(buffer.Read(out, 1));
    EXPECT_EQ(buffer.GetReadPosition(), 6u);
}

TEST(ByteBufferTest, ReserveSizesForFillingAndReadsFromTheStart) {
    ByteBuffer buffer;
    buffer.Append("xyz", 3);
    char out[3];
    buffer.Read(out, 3);
    buffer.Reserve(5);
    EXPECT_EQ(buffer.GetSize(), 5u);
    EXPECT_EQ(buffer.GetReadPosition(), 0u);
    EXPECT_GE(buffer.GetCapacity(), 5u);
}

TEST(ByteBufferTest, ReadStringCutsAtZeroAndRefusesAMegabyte) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool read;
        std::string text;
        uint32_t position;
    };
    // A text starts with a four-byte little-endian length. The first case consumes 4 + 3 bytes but
    // keeps what precedes the zero; 0x100000 is refused after the length is read, and a length cut
    // short moves nothing.
    const std::vector<Case> cases = {
        {{3, 0, 0, 0, 'a', 0, 'b', 'z'}, true, "a", 7},
        {{0, 0, 0, 0}, true, "", 4},
        {{0, 0, 0x10, 0, 'a'}, false, "", 4},
        {{5, 0, 0, 0, 'a'}, false, "", 4},
        {{5, 0}, false, "", 0},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        std::string text;
        EXPECT_EQ(buffer.ReadString(text), c.read);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(buffer.GetReadPosition(), c.position);
    }
}
