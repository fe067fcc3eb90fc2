#include "persistence/KepJournal.h"

#include "persistence/CKepFile.h"
#include "persistence/KepFileStream.h"
#include "persistence/KepFileSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {
constexpr char kMagic[4] = {'K', 'E', 'P', 'J'};
constexpr uint32_t kVersion = 1;
// Magic, version, database size, the two save counters, record count, record bytes; then the
// checksum over all of that and the records.
constexpr size_t kHeaderFields = 36;
constexpr size_t kHeaderSize = kHeaderFields + 8;
// A record: offset, length, then the bytes.
constexpr size_t kRecordHeadSize = 12;
constexpr size_t kPieceSize = size_t{64} << 10;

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

// A fast checksum that a torn or partly written journal fails; it guards against crashes, not
// against someone forging a journal.
class Checksum {
public:
    void Add(const uint8_t* bytes, size_t length) {
        m_length += length;
        size_t i = 0;
        while (m_filled != 0 && i < length)
            AddByte(bytes[i++]);
        for (; length - i >= 8; i += 8)
            Mix(GetWord(bytes + i, 8));
        while (i < length)
            AddByte(bytes[i++]);
    }

    uint64_t Value() const {
        Checksum last = *this;
        last.Mix(last.m_word);
        last.Mix(m_length);
        return last.m_hash;
    }

private:
    void AddByte(uint8_t byte) {
        m_word |= uint64_t{byte} << (8 * m_filled);
        if (++m_filled == 8) {
            Mix(m_word);
            m_word = 0;
            m_filled = 0;
        }
    }

    void Mix(uint64_t word) {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15u;
        m_hash ^= m_hash >> 29;
    }

    uint64_t m_hash = 0x6A09E667F3BCC908u;
    uint64_t m_word = 0;
    size_t m_filled = 0;
    uint64_t m_length = 0;
};

struct JournalHeader {
    int64_t databaseSize = 0;
    int32_t saveCounterBefore = 0;
    int32_t saveCounterAfter = 0;
    uint32_t recordCount = 0;
    uint64_t recordBytes = 0;
    uint64_t checksum = 0;
};

std::array<uint8_t, kHeaderSize> EncodeHeader(const JournalHeader& header) {
    std::array<uint8_t, kHeaderSize> bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    PutWord(bytes.data() + 4, kVersion, 4);
    PutWord(bytes.data() + 8, static_cast<uint64_t>(header.databaseSize), 8);
    PutWord(bytes.data() + 16, static_cast<uint32_t>(header.saveCounterBefore), 4);
    PutWord(bytes.data() + 20, static_cast<uint32_t>(header.saveCounterAfter), 4);
    PutWord(bytes.data() + 24, header.recordCount, 4);
    PutWord(bytes.data() + 28, header.recordBytes, 8);
    PutWord(bytes.data() + kHeaderFields, header.checksum, 8);
    return bytes;
}

bool DecodeHeader(const uint8_t* bytes, JournalHeader& header) {
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || GetWord(bytes + 4, 4) != kVersion)
        return false;
    header.databaseSize = static_cast<int64_t>(GetWord(bytes + 8, 8));
    header.saveCounterBefore = static_cast<int32_t>(GetWord(bytes + 16, 4));
    header.saveCounterAfter = static_cast<int32_t>(GetWord(bytes + 20, 4));
    header.recordCount = static_cast<uint32_t>(GetWord(bytes + 24, 4));
    header.recordBytes = GetWord(bytes + 28, 8);
    header.checksum = GetWord(bytes + kHeaderFields, 8);
    return true;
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

using PieceVisitor = std::function<bool(int64_t offset, const uint8_t* bytes, size_t length)>;

// Walks a journal file's records piece by piece, checking each against the header, and visits the
// pieces of a journal that could belong to a file of fileSize bytes. Answers kIncomplete for a
// journal that a crash cut short or that broke off when visit answered false, and kImplausible for
// a whole one that records what no commit of that file could have: a length no file had or bytes
// past it.
KepJournal::State WalkJournal(KepFileStream& journal, int64_t fileSize, JournalHeader& header,
                              const PieceVisitor& visit) {
    using State = KepJournal::State;
    uint8_t head[kHeaderSize];
    const int64_t size = journal.GetSize();
    if (size < static_cast<int64_t>(kHeaderSize) || !journal.Read(0, head, kHeaderSize) ||
        !DecodeHeader(head, header) || header.recordBytes != static_cast<uint64_t>(size) - kHeaderSize)
        return State::kIncomplete;
    bool possible = IsPossibleLength(header.databaseSize, fileSize);
    Checksum checksum;
    checksum.Add(head, kHeaderFields);
    std::vector<uint8_t> piece(kPieceSize);
    int64_t position = kHeaderSize;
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
    JournalHeader header{databaseSize,     saveCounterBefore,
                         saveCounterAfter, static_cast<uint32_t>(m_records.size()),
                         records.size(),   0};
    Checksum checksum;
    checksum.Add(EncodeHeader(header).data(), kHeaderFields);
    checksum.Add(records.data(), records.size());
    header.checksum = checksum.Value();
    KepFileStream journal;
    return journal.Open(m_path, KepFileStream::Mode::kCreate) &&
           journal.Write(0, EncodeHeader(header).data(), kHeaderSize) &&
           journal.Write(kHeaderSize, records.data(), records.size()) && journal.Sync() && journal.Close() &&
           KepSyncFolderOf(m_path);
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
