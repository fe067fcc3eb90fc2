/*
 * Holds the whole index in memory and reads or writes each tile directly at its slot in the file.
 * Open loads and checks the index; ReadTile and WriteTile then look tiles up in it by binary
 * search, and WriteTile inserts new records in sorted order. New tiles are laid over the index on
 * disk, so a round of writing has to end with Flush, which puts the index behind the last slot
 * again.
 */
#include "mapview/MapCacheFile.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace {

// Shifting bytes out of an unsigned value gives the same file on any host byte order: 258 becomes
// 2, 1, 0, 0.
void PutInt32(unsigned char* bytes, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int32_t GetInt32(const unsigned char* bytes) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t{bytes[i]} << (8 * i);
    return static_cast<int32_t>(bits);
}

// The cast through uint16_t restores the sign: the bytes 0xFF, 0xFF give -1.
int16_t GetInt16(const unsigned char* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

} // namespace

MapCacheFile::~MapCacheFile() {
    // Flush needs both the open file and the index, and Close gives up both without writing
    // anything.
    if (IsWritable())
        Flush();
    Close();
}

void MapCacheFile::Close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_index.clear();
}

bool MapCacheFile::Open(const std::filesystem::path& path, int32_t tileSize, bool writable) {
    Close();
    m_tileSize = tileSize;
    m_writable = writable;
    m_indexChanged = false;
    if (writable) {
        m_file = std::fopen(path.c_str(), "rb+");
        if (!m_file) {
            m_file = std::fopen(path.c_str(), "wb+");
            // A new file gets its zero count at once, so that it can be opened again even if no
            // tile is ever stored.
            if (m_file && WriteCount(0) && std::fflush(m_file) == 0)
                return true;
            Close();
            return false;
        }
    } else {
        m_file = std::fopen(path.c_str(), "rb");
    }
    if (!m_file)
        return false;
    // Tiles are read and written whole; a buffer would only hide a file cut short meanwhile.
    std::setvbuf(m_file, nullptr, _IONBF, 0);
    if (!ReadIndex()) {
        Close();
        return false;
    }
    return true;
}

bool MapCacheFile::ReadIndex() {
    if (std::fseek(m_file, 0, SEEK_END) != 0)
        return false;
    const int64_t fileSize = ftello(m_file);
    unsigned char countBytes[4];
    if (!Seek(0) || std::fread(countBytes, 1, 4, m_file) != 4)
        return false;
    const int32_t count = GetInt32(countBytes);
    // Checked before the records are allocated, so a damaged count cannot ask for more memory than
    // the file has bytes. With tiles of 100 bytes, a count of 2 needs 4 + 2 * 116 = 236 bytes; the
    // sum is made in 64 bits, and extra bytes at the end are accepted.
    if (count < 0 || fileSize < 4 + int64_t{count} * (m_tileSize + kRecordSize))
        return false;
    if (!Seek(SlotOffset(count)))
        return false;
    std::vector<unsigned char> records(static_cast<size_t>(count) * kRecordSize);
    if (std::fread(records.data(), 1, records.size(), m_file) != records.size())
        return false;
    m_index.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < m_index.size(); ++i) {
        const unsigned char* bytes = &records[i * kRecordSize];
        // Bytes 2 and 3 of a record are padding, which Flush writes as zero.
        m_index[i] = {GetInt16(&bytes[0]), GetInt32(&bytes[4]), GetInt32(&bytes[8]), GetInt32(&bytes[12])};
    }
    return !std::ferror(m_file) && IsSoundIndex();
}

// Find relies on the strict order, which also rules out two records for one tile. As the slots are
// distinct and below the count, they fill 0 to count - 1 exactly, and so the count is the next
// free slot.
bool MapCacheFile::IsSoundIndex() const {
    std::set<int32_t> slots;
    const auto key = [](const Record& record) { return std::tie(record.shift, record.row, record.column); };
    for (size_t i = 0; i < m_index.size(); ++i) {
        const Record& record = m_index[i];
        if (record.shift < kFirstShift || record.shift > kLastShift || record.row < 0 || record.column < 0 ||
            record.slot < 0 || record.slot >= GetTileCount() || !slots.insert(record.slot).second)
            return false;
        if (i > 0 && !(key(m_index[i - 1]) < key(record)))
            return false;
    }
    return true;
}

// Gives the first record not below the wanted key, which may be the end or another tile, so
// callers compare the key themselves. For a missing tile it is also the place to insert.
std::vector<MapCacheFile::Record>::iterator MapCacheFile::Find(int16_t shift, int32_t row, int32_t column) {
    return std::lower_bound(m_index.begin(), m_index.end(), std::make_tuple(shift, row, column),
                            [](const Record& record, const std::tuple<int16_t, int32_t, int32_t>& wanted) {
                                return std::tie(record.shift, record.row, record.column) < wanted;
                            });
}

// Each read and write here comes after a seek, which C requires when a stream open for update
// switches between the two.
bool MapCacheFile::Seek(int64_t offset) {
    return fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool MapCacheFile::WriteCount(int32_t count) {
    unsigned char bytes[4];
    PutInt32(bytes, count);
    return Seek(0) && std::fwrite(bytes, 1, 4, m_file) == 4;
}

// The buffer must have room for the tile size given to Open; after a failed read its contents may
// be partly overwritten.
bool MapCacheFile::ReadTile(int16_t shift, int32_t row, int32_t column, void* buffer) {
    if (!IsOpen())
        return false;
    const auto found = Find(shift, row, column);
    if (found == m_index.end() || found->shift != shift || found->row != row || found->column != column)
        return false;
    const auto size = static_cast<size_t>(m_tileSize);
    if (Seek(SlotOffset(found->slot)) && std::fread(buffer, 1, size, m_file) == size)
        return true;
    // Nothing more is written to a file that could not be read back.
    m_writable = false;
    std::clearerr(m_file);
    return false;
}

void MapCacheFile::WriteTile(int16_t shift, int32_t row, int32_t column, const void* data) {
    if (!IsWritable())
        return;
    auto found = Find(shift, row, column);
    int32_t slot = 0;
    if (found != m_index.end() && found->shift == shift && found->row == row && found->column == column) {
        slot = found->slot;
    } else {
        // The new slot takes the place of the index on disk: until Flush writes the index anew the
        // file claims no tiles, so that a program stopped in between leaves no index pointing at
        // tile data.
        if (!m_countCleared && !WriteCount(0))
            return;
        m_countCleared = true;
        // Taken before the insertion: with 3 tiles stored in slots 0 to 2, the new one gets slot
        // 3, where the index began on disk.
        slot = GetTileCount();
        m_index.insert(found, Record{shift, row, column, slot});
    }
    m_indexChanged = true;
    if (!Seek(SlotOffset(slot)) ||
        std::fwrite(data, 1, static_cast<size_t>(m_tileSize), m_file) != static_cast<size_t>(m_tileSize))
        std::clearerr(m_file);
}

void MapCacheFile::Flush() {
    if (!IsWritable() || !m_indexChanged)
        return;
    if (!Seek(SlotOffset(GetTileCount())))
        return;
    std::vector<unsigned char> records(m_index.size() * kRecordSize, 0);
    for (size_t i = 0; i < m_index.size(); ++i) {
        unsigned char* bytes = &records[i * kRecordSize];
        const Record& record = m_index[i];
        bytes[0] = static_cast<unsigned char>(record.shift & 0xFF);
        bytes[1] = static_cast<unsigned char>((record.shift >> 8) & 0xFF);
        PutInt32(&bytes[4], record.row);
        PutInt32(&bytes[8], record.column);
        PutInt32(&bytes[12], record.slot);
    }
    std::fwrite(records.data(), 1, records.size(), m_file);
    // The count goes last, so that after new tiles it stays 0 until the records have been written.
    WriteCount(GetTileCount());
    std::fflush(m_file);
    m_indexChanged = false;
    m_countCleared = false;
}
