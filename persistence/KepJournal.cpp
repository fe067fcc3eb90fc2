#include "persistence/KepJournal.h"

#include "persistence/CKepFile.h"
#include "persistence/KepChecksum.h"
#include "persistence/KepFileStream.h"
#include "persistence/KepFileSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {
constexpr char kMagic[4] = {'K', 'E', 'P', 'J'};
// Journals of version 1 have no header check; they are still undone when what they record fits
// the file.
constexpr uint32_t kFirstVersion = 1;
constexpr uint32_t kVersion = 2;
// Magic, version, database size, the two save counters, record count, record bytes; from version
// 2 the header check; then the checksum over all of that and the records.
constexpr size_t kHeaderFields = 36;
constexpr size_t kHeaderCheckSize = 8;
constexpr size_t kChecksumSize = 8;
constexpr size_t kLargestHeaderSize = kHeaderFields + kHeaderCheckSize + kChecksumSize;
// A record: offset, length, then the bytes.
constexpr size_t kRecordHeadSize = 12;
constexpr size_t kPieceSize = size_t{64} << 10;
constexpr size_t kFileHeaderSize = KepFileHeader::kHeaderSize;

constexpr size_t HeaderSizeOf(uint32_t version) {
    return version == kFirstVersion ? kHeaderFields + kChecksumSize : kLargestHeaderSize;
}

void PutWord(uint8_t* bytes, uint64_t value, size_t size) {
    for (size_t b = 0; b < size; ++b)
        bytes[b] = static_cast<uint8_t>(value >> (8 * b));
}

uint64_t GetWord(const uint8_t* bytes, size_t size) {
    uint64_t value = 0;
    for (size_t b = 0; b < size; ++b)
        value |= uint64_t{bytes[b]} << (8 * b);
    return value;
}

struct JournalHeader {
    uint32_t version = kVersion;
    int64_t databaseSize = 0;
    int32_t saveCounterBefore = 0;
    int32_t saveCounterAfter = 0;
    uint32_t recordCount = 0;
    uint64_t recordBytes = 0;
    uint64_t headerCheck = 0;
    uint64_t checksum = 0;

    size_t GetSize() const { return HeaderSizeOf(version); }
};

std::array<uint8_t, kLargestHeaderSize> EncodeHeader(const JournalHeader& header) {
    std::array<uint8_t, kLargestHeaderSize> bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    PutWord(bytes.data() + 4, header.version, 4);
    PutWord(bytes.data() + 8, static_cast<uint64_t>(header.databaseSize), 8);
    PutWord(bytes.data() + 16, static_cast<uint32_t>(header.saveCounterBefore), 4);
    PutWord(bytes.data() + 20, static_cast<uint32_t>(header.saveCounterAfter), 4);
    PutWord(bytes.data() + 24, header.recordCount, 4);
    PutWord(bytes.data() + 28, header.recordBytes, 8);
    if (header.version != kFirstVersion)
        PutWord(bytes.data() + kHeaderFields, header.headerCheck, 8);
    PutWord(bytes.data() + header.GetSize() - kChecksumSize, header.checksum, 8);
    return bytes;
}

// Reads the header at the start of a journal file.
bool ReadHeader(KepFileStream& journal, JournalHeader& header) {
    uint8_t bytes[kLargestHeaderSize];
    if (!journal.Read(0, bytes, 8) || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return false;
    header.version = static_cast<uint32_t>(GetWord(bytes + 4, 4));
    if ((header.version != kFirstVersion && header.version != kVersion) ||
        !journal.Read(8, bytes + 8, header.GetSize() - 8))
        return false;
    header.databaseSize = static_cast<int64_t>(GetWord(bytes + 8, 8));
    header.saveCounterBefore = static_cast<int32_t>(GetWord(bytes + 16, 4));
    header.saveCounterAfter = static_cast<int32_t>(GetWord(bytes + 20, 4));
    header.recordCount = static_cast<uint32_t>(GetWord(bytes + 24, 4));
    header.recordBytes = GetWord(bytes + 28, 8);
    if (header.version != kFirstVersion)
        header.headerCheck = GetWord(bytes + kHeaderFields, 8);
    header.checksum = GetWord(bytes + header.GetSize() - kChecksumSize, 8);
    return true;
}

// The check that ties a journal's header to the database it was written for: a checksum of the
// header's fields and of the database's own header as it was before the save, which the journal's
// first record holds. A save writes it; a header whose fields were changed afterwards, the
// database's length among them, fails it.
uint64_t HeaderCheckOf(const JournalHeader& header, const uint8_t* databaseHeader) {
    KepChecksum checksum;
    checksum.Add(EncodeHeader(header).data(), kHeaderFields);
    checksum.Add(databaseHeader, kFileHeaderSize);
    return checksum.Value();
}

// What a commit of the file could have recorded: the file's length before it, which is at least a
// header and at most what the file holds now (a commit only lengthens the file until it is undone).
bool IsPossibleLength(int64_t databaseSize, int64_t fileSize) {
    return databaseSize >= KepFileHeader::kHeaderSize && databaseSize <= fileSize;
}

// Bytes of the file within that length.
bool IsWithin(int64_t offset, int64_t length, int64_t databaseSize) {
    return offset >= 0 && length <= databaseSize && offset <= databaseSize - length;
}

// Whether the header was written by a save of a database: every save records the database's own
// header first, as it was before the save began, which is then a sound header of the save counter
// the journal names before the save, of a file at least as long as its nodes; a journal of version
// 2 carries the header check besides. A journal that fails was damaged or forged after it was
// written, or belongs to no save of this database: undoing it could cut or overwrite the file.
bool IsWrittenBySave(KepFileStream& journal, const JournalHeader& header) {
    uint8_t recordHead[kRecordHeadSize];
    uint8_t databaseHeader[kFileHeaderSize];
    const auto position = static_cast<int64_t>(header.GetSize());
    if (header.recordCount == 0 || !journal.Read(position, recordHead, kRecordHeadSize) ||
        GetWord(recordHead, 8) != 0 || GetWord(recordHead + 8, 4) < kFileHeaderSize ||
        !journal.Read(position + static_cast<int64_t>(kRecordHeadSize), databaseHeader, kFileHeaderSize))
        return false;
    KepFileHeader before;
    return KepDecodeFileHeader(databaseHeader, before) && before.saveCounter == header.saveCounterBefore &&
           before.NodePosition(before.nodeCount) <= header.databaseSize &&
           (header.version == kFirstVersion || header.headerCheck == HeaderCheckOf(header, databaseHeader));
}

using PieceVisitor = std::function<bool(int64_t offset, const uint8_t* bytes, size_t length)>;

// Walks a journal file's records piece by piece, checking each against the header, and visits the
// pieces of a journal that could belong to a file of fileSize bytes. Answers kIncomplete for a
// journal that a crash cut short or that broke off when visit answered false, and kImplausible for
// a whole one that no save of that file could have written: a header that fails its check, a
// length no file had or bytes past it.
KepJournal::State WalkJournal(KepFileStream& journal, int64_t fileSize, JournalHeader& header,
                              const PieceVisitor& visit) {
    using State = KepJournal::State;
    const int64_t size = journal.GetSize();
    if (!ReadHeader(journal, header) || header.recordBytes != static_cast<uint64_t>(size) - header.GetSize())
        return State::kIncomplete;
    bool possible = IsPossibleLength(header.databaseSize, fileSize) && IsWrittenBySave(journal, header);
    KepChecksum checksum;
    checksum.Add(EncodeHeader(header).data(), header.GetSize() - kChecksumSize);
    std::vector<uint8_t> piece(kPieceSize);
    auto position = static_cast<int64_t>(header.GetSize());
    for (uint32_t record = 0; record < header.recordCount; ++record) {
        uint8_t recordHead[kRecordHeadSize];
        if (position + static_cast<int64_t>(kRecordHeadSize) > size ||
            !journal.Read(position, recordHead, kRecordHeadSize))
            return State::kIncomplete;
        checksum.Add(recordHead, kRecordHeadSize);
        position += kRecordHeadSize;
        const auto offset = static_cast<int64_t>(GetWord(recordHead, 8));
        const auto length = static_cast<int64_t>(GetWord(recordHead + 8, 4));
        if (length > size - position)
            return State::kIncomplete;
        possible = possible && IsWithin(offset, length, header.databaseSize);
        for (int64_t done = 0; done < length;) {
            const auto count = static_cast<size_t>(std::min<int64_t>(kPieceSize, length - done));
            if (!journal.Read(position, piece.data(), count))
                return State::kIncomplete;
            checksum.Add(piece.data(), count);
            if (possible && !visit(offset + done, piece.data(), count))
                return State::kIncomplete;
            position += static_cast<int64_t>(count);
            done += static_cast<int64_t>(count);
        }
    }
    if (position != size || checksum.Value() != header.checksum)
        return State::kIncomplete;
    return possible ? State::kComplete : State::kImplausible;
}
} // namespace

KepJournal::KepJournal(const std::string& databasePath) : m_path(PathFor(databasePath)) {}

void KepJournal::Add(int64_t offset, const uint8_t* bytes, size_t length) {
    if (length == 0)
        return;
    Record* last = m_records.empty() ? nullptr : &m_records.back();
    if (last && last->offset + static_cast<int64_t>(last->length) == offset)
        last->length += length;
    else
        m_records.push_back({offset, m_bytes.size(), length});
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
}

bool KepJournal::Write(int64_t databaseSize, int32_t saveCounterBefore, int32_t saveCounterAfter) {
    m_databaseSize = databaseSize;
    std::vector<uint8_t> records;
    records.reserve(m_bytes.size() + kRecordHeadSize * m_records.size());
    for (const Record& record : m_records) {
        uint8_t head[kRecordHeadSize];
        PutWord(head, static_cast<uint64_t>(record.offset), 8);
        PutWord(head + 8, record.length, 4);
        records.insert(records.end(), head, head + kRecordHeadSize);
        records.insert(records.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(record.position),
                       m_bytes.begin() + static_cast<std::ptrdiff_t>(record.position + record.length));
    }
    JournalHeader header;
    header.databaseSize = databaseSize;
    header.saveCounterBefore = saveCounterBefore;
    header.saveCounterAfter = saveCounterAfter;
    header.recordCount = static_cast<uint32_t>(m_records.size());
    header.recordBytes = records.size();
    // The database's header is the first record of every save.
    if (!m_records.empty() && m_records.front().offset == 0 && m_records.front().length >= kFileHeaderSize)
        header.headerCheck = HeaderCheckOf(header, m_bytes.data() + m_records.front().position);
    KepChecksum checksum;
    checksum.Add(EncodeHeader(header).data(), header.GetSize() - kChecksumSize);
    checksum.Add(records.data(), records.size());
    header.checksum = checksum.Value();
    KepFileStream journal;
    return journal.Open(m_path, KepFileStream::Mode::kCreate) &&
           journal.Write(0, EncodeHeader(header).data(), header.GetSize()) &&
           journal.Write(static_cast<int64_t>(header.GetSize()), records.data(), records.size()) &&
           journal.Sync() && journal.Close() && KepSyncFolderOf(m_path);
}

bool KepJournal::RollBack(KepFileStream& database) const {
    for (const Record& record : m_records)
        if (!database.Write(record.offset, m_bytes.data() + record.position, record.length))
            return false;
    return database.Truncate(m_databaseSize) && database.Sync();
}

bool KepJournal::Remove() const {
    return KepRemoveFile(m_path);
}

KepJournal::State KepJournal::Inspect(int64_t databaseSize, int32_t& saveCounterBefore,
                                      int32_t& saveCounterAfter) const {
    if (!KepFileExists(m_path))
        return State::kNone;
    KepFileStream journal;
    JournalHeader header;
    if (!journal.Open(m_path, KepFileStream::Mode::kReadOnly))
        return State::kIncomplete;
    const State state =
        WalkJournal(journal, databaseSize, header, [](int64_t, const uint8_t*, size_t) { return true; });
    saveCounterBefore = header.saveCounterBefore;
    saveCounterAfter = header.saveCounterAfter;
    return state;
}

bool KepJournal::RollBackFromFile(KepFileStream& database) const {
    KepFileStream journal;
    JournalHeader header;
    return journal.Open(m_path, KepFileStream::Mode::kReadOnly) &&
           WalkJournal(journal, database.GetSize(), header,
                       [&database](int64_t offset, const uint8_t* bytes, size_t length) {
                           return database.Write(offset, bytes, length);
                       }) == State::kComplete &&
           database.Truncate(header.databaseSize) && database.Sync();
}
