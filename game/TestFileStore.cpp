/*
 * Keeps a scrambled file of one fixed-size header block followed by entries. Open writes the
 * block, after which WriteHeader can replace it in place and AppendEntry adds to the end; both do
 * nothing without an open file. The static readers work on a caller's reader instead: ReadHeader
 * first, then ReadEntry until it answers kOk with no entry.
 */
#include "game/TestFileStore.h"

#include "game/TestFileEntry.h"
#include "game/TestFileStream.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kPadding = "padding";

} // namespace

bool TestFileStore::Open(const std::filesystem::path& path, const TestFileHeader& header) {
    Close();
    m_file = std::fopen(path.string().c_str(), "wb+");
    if (m_file == nullptr) {
        return false;
    }
    WriteHeader(header);
    return true;
}

void TestFileStore::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_header.reset();
}

void TestFileStore::WriteHeader(const TestFileHeader& header) {
    if (m_file == nullptr) {
        return;
    }
    m_header = std::make_unique<TestFileHeader>(header);
    std::fseek(m_file, 0, SEEK_SET);
    TestFileWriter writer(m_file, kHeaderBlockSize);
    for (size_t i = 0; i < TestFileHeader::kMagicLength; ++i) {
        writer.Write(&TestFileHeader::kMagic[i], 1);
    }
    writer.WriteInt32(m_header->value);
    for (int32_t counter : m_header->counters) {
        writer.WriteInt32(counter);
    }
    // The magic, value and counters take 8 + 4 + 8000 = 8012 bytes. Each padding string adds 4 +
    // 7, so 181 of them bring the count to 10003; the writer's limit drops the last 3, and the
    // entries behind the block stay untouched.
    while (writer.GetCount() < kHeaderBlockSize) {
        writer.WriteString(kPadding);
    }
    std::fseek(m_file, 0, SEEK_END);
    std::fflush(m_file);
}

void TestFileStore::AppendEntry(const TestFileEntry& entry) {
    if (m_file == nullptr) {
        return;
    }
    std::fseek(m_file, 0, SEEK_END);
    TestFileWriter writer(m_file);
    writer.WriteByte(static_cast<int8_t>(entry.GetType()));
    entry.Write(writer);
    std::fflush(m_file);
}

int TestFileStore::ReadHeader(TestFileReader& reader, TestFileHeader& header) {
    char magic[TestFileHeader::kMagicLength] = {};
    if (const int code = reader.Read(magic, sizeof magic); code != TestFileReader::kOk) {
        return code;
    }
    if (std::memcmp(magic, TestFileHeader::kMagic, sizeof magic) != 0) {
        return TestFileReader::kBadData;
    }
    if (const int code = reader.ReadInt32(header.value); code != TestFileReader::kOk) {
        return code;
    }
    for (int32_t& counter : header.counters) {
        if (const int code = reader.ReadInt32(counter); code != TestFileReader::kOk) {
            return code;
        }
    }
    constexpr size_t kReadSoFar = TestFileHeader::kMagicLength + 4 + 4 * TestFileHeader::kCounterCount;
    std::string padding(kHeaderBlockSize - kReadSoFar, '\0');
    // The padding is read only to bring the reader to byte 10000, where the first entry starts;
    // its contents are not checked.
    return reader.Read(padding.data(), padding.size());
}

int TestFileStore::ReadEntry(TestFileReader& reader, std::unique_ptr<TestFileEntry>& entry) {
    entry.reset();
    int8_t type = 0;
    if (const int code = reader.ReadByte(type); code != TestFileReader::kOk) {
        return code == TestFileReader::kEndOfFile ? TestFileReader::kOk : code;
    }
    std::unique_ptr<TestFileEntry> read = TestFileEntry::Create(type);
    if (!read) {
        return TestFileReader::kBadData;
    }
    if (const int code = read->Read(reader); code != TestFileReader::kOk) {
        return code;
    }
    // Handed over only after the whole body was read, so a failure leaves the caller with null.
    entry = std::move(read);
    return TestFileReader::kOk;
}
