/*
 * Moves bytes between memory and a file, scrambling on the way out and unscrambling on the way in.
 * Integers and strings are built on Write and Read, so the substitution and the limit apply to
 * them as well. Writer and reader each keep their own count against the limit, starting at zero
 * whatever the file's position.
 */
#include "game/TestFileStream.h"

#include "game/TestFileScramble.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

size_t WithinLimit(size_t limit, size_t count, size_t length) {
    // Zero means no limit. With limit 10000 and count 9996, a length of 7 gives 4.
    if (limit == 0) {
        return length;
    }
    return count >= limit ? 0 : std::min(length, limit - count);
}

void ToLittleEndian(int32_t value, uint8_t (&bytes)[4]) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        // Shifting puts the lowest byte first on any machine: 300 becomes 2C 01 00 00 before
        // scrambling.
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

} // namespace

void TestFileWriter::Write(const void* bytes, size_t length) {
    const size_t allowed = WithinLimit(m_limit, m_count, length);
    m_count += length;
    if (allowed == 0) {
        return;
    }
    const TestFileScramble& tables = TestFileScramble::Instance();
    std::vector<uint8_t> scrambled(allowed);
    const auto* source = static_cast<const uint8_t*>(bytes);
    std::transform(source, source + allowed, scrambled.begin(),
                   [&tables](uint8_t byte) { return tables.Scramble(byte); });
    std::fwrite(scrambled.data(), 1, allowed, m_file);
}

void TestFileWriter::WriteInt32(int32_t value) {
    uint8_t bytes[4];
    ToLittleEndian(value, bytes);
    Write(bytes, sizeof bytes);
}

void TestFileWriter::WriteString(const std::string& text) {
    WriteInt32(static_cast<int32_t>(text.size()));
    Write(text.data(), text.size());
}

int TestFileReader::Read(void* buffer, size_t length) {
    if (length == 0) {
        return kOk;
    }
    const size_t allowed = WithinLimit(m_limit, m_count, length);
    m_count += allowed;
    if (allowed == 0) {
        return kLimitReached;
    }
    std::vector<uint8_t> bytes(allowed);
    const size_t got = std::fread(bytes.data(), 1, allowed, m_file);
    const TestFileScramble& tables = TestFileScramble::Instance();
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got),
                   static_cast<uint8_t*>(buffer),
                   [&tables](uint8_t byte) { return tables.Unscramble(byte); });
    // The bytes that did arrive are already in the buffer, even when the code is not kOk.
    if (got < allowed) {
        return std::ferror(m_file) ? kBadData : kEndOfFile;
    }
    return allowed < length ? kLimitReached : kOk;
}

int TestFileReader::ReadInt32(int32_t& value) {
    uint8_t bytes[4] = {};
    const int code = Read(bytes, sizeof bytes);
    // On a failed read the caller's value stays as it was.
    if (code == kOk) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        }
        value = static_cast<int32_t>(bits);
    }
    return code;
}

int TestFileReader::ReadString(std::string& text) {
    int32_t length = 0;
    if (const int code = ReadInt32(length); code != kOk) {
        return code;
    }
    // Checked before the string is allocated, so a damaged length cannot ask for a huge or
    // negative size.
    if (length < 0 || length > kMaxStringLength) {
        return kBadData;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    if (const int code = Read(bytes.data(), bytes.size()); code != kOk) {
        return code;
    }
    // Characters behind a zero byte are dropped, but the reader has moved past the full length,
    // ready for the next field.
    text.assign(bytes.c_str());
    return kOk;
}
