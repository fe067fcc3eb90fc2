#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

// The file of drawn map tiles beside a map database (its name with ".cache" appended):
// a 32-bit tile count N, N tiles of equal size, then N index records of 16 bytes sorted by zoom
// shift, row and column, each naming the slot of its tile. Little-endian.
//
// A file that does not hold what its count promises, or whose index is out of order or names a
// slot twice or past the end, does not open: the map is drawn as if it had none.
class MapCacheFile {
public:
    static constexpr int32_t kRecordSize = 16;
    static constexpr int16_t kFirstShift = 1;
    static constexpr int16_t kLastShift = 6;

    MapCacheFile() = default;
    // A writable file is flushed first.
    ~MapCacheFile();
    MapCacheFile(const MapCacheFile&) = delete;
    MapCacheFile& operator=(const MapCacheFile&) = delete;

    // Writable: an existing file is opened for update, a missing one made with no tiles.
    bool Open(const std::filesystem::path& path, int32_t tileSize, bool writable);
    bool IsOpen() const { return m_file != nullptr; }
    bool IsWritable() const { return IsOpen() && m_writable; }
    int32_t GetTileCount() const { return static_cast<int32_t>(m_index.size()); }

    // False for a tile not in the index; a read error also makes the file read-only from then on.
    bool ReadTile(int16_t shift, int32_t row, int32_t column, void* buffer);
    // Overwrites a stored tile in its slot, or adds it in a new slot after the last.
    void WriteTile(int16_t shift, int32_t row, int32_t column, const void* data);
    // Writes the index after the last slot and then the count, when they changed.
    void Flush();

private:
    struct Record {
        int16_t shift;
        int32_t row;
        int32_t column;
        int32_t slot;
    };

    bool ReadIndex();
    bool IsSoundIndex() const;
    std::vector<Record>::iterator Find(int16_t shift, int32_t row, int32_t column);
    bool Seek(int64_t offset);
    int64_t SlotOffset(int64_t slot) const { return 4 + slot * m_tileSize; }
    bool WriteCount(int32_t count);
    void Close();

    std::FILE* m_file = nullptr;
    bool m_writable = false;
    int32_t m_tileSize = 0;
    bool m_indexChanged = false;
    // The count on disk says 0 until the next Flush, as a new slot has overwritten the index.
    bool m_countCleared = false;
    std::vector<Record> m_index;
};
