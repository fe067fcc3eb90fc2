#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes scrambled bytes to an open statistics and recording file. With a limit, writing stops
// there: the part of a write beyond it is dropped.
class TestFileWriter {
public:
    explicit TestFileWriter(std::FILE* file, size_t limit = 0) : m_file(file), m_limit(limit) {}

    void Write(const void* bytes, size_t length);
    void WriteInt32(int32_t value);
    void WriteByte(int8_t value) { Write(&value, 1); }
    // A 32-bit length, then the characters without a terminator.
    void WriteString(const std::string& text);

    // Counts every byte asked for, also those the limit dropped.
    size_t GetCount() const { return m_count; }

private:
    std::FILE* m_file;
    size_t m_limit;
    size_t m_count = 0;
};

// Reads and unscrambles what a TestFileWriter wrote. Every read answers one of the codes below.
class TestFileReader {
public:
    static constexpr int kOk = 0;
    static constexpr int kEndOfFile = 2;
    static constexpr int kLimitReached = 3;
    // A read error, a string length outside 0 to kMaxStringLength, or a negative size.
    static constexpr int kBadData = 4;

    static constexpr int32_t kMaxStringLength = 100000;

    explicit TestFileReader(std::FILE* file, size_t limit = 0) : m_file(file), m_limit(limit) {}

    int Read(void* buffer, size_t length);
    int ReadInt32(int32_t& value);
    int ReadByte(int8_t& value) { return Read(&value, 1); }
    // Keeps the characters up to the first zero byte.
    int ReadString(std::string& text);

private:
    std::FILE* m_file;
    size_t m_limit;
    size_t m_count = 0;
};
