#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

class TestFileEntry;
class TestFileReader;

// The statistics at the head of a statistics and recording file.
struct TestFileHeader {
    static constexpr int32_t kCounterCount = 2000;
    static constexpr char kMagic[] = "CoRiBETA";
    static constexpr size_t kMagicLength = sizeof kMagic - 1;

    int32_t value = 0;
    std::array<int32_t, kCounterCount> counters{};
};

// An open statistics and recording file: the header block of kHeaderBlockSize bytes, then the
// entries, each framed by its type byte.
class TestFileStore {
public:
    static constexpr size_t kHeaderBlockSize = 10000;

    TestFileStore() = default;
    ~TestFileStore() { Close(); }
    TestFileStore(const TestFileStore&) = delete;
    TestFileStore& operator=(const TestFileStore&) = delete;

    // Creates (or empties) the file and writes the header block; false when it cannot be created.
    bool Open(const std::filesystem::path& path, const TestFileHeader& header);
    bool IsOpen() const { return m_file != nullptr; }
    void Close();

    // Rewrites the header block and leaves the position at the end of the file.
    void WriteHeader(const TestFileHeader& header);
    // Appends the entry's type byte and its body.
    void AppendEntry(const TestFileEntry& entry);

    // Reads the header block of a file positioned at its start: a reader code; kBadData when the
    // magic is not there.
    static int ReadHeader(TestFileReader& reader, TestFileHeader& header);
    // The next entry after the header block: kOk with the entry, kOk with none where the entries
    // end cleanly, or the code of the read that failed (kBadData for an unknown type); a file cut
    // inside an entry answers kEndOfFile.
    static int ReadEntry(TestFileReader& reader, std::unique_ptr<TestFileEntry>& entry);

private:
    std::FILE* m_file = nullptr;
    std::unique_ptr<TestFileHeader> m_header;
};
