/*
 * Pins down the cache file's layout on disk and how MapCacheFile behaves when that file is
 * incomplete or damaged. A file is a 4-byte count, then the tiles by slot, then an index of
 * 16-byte records sorted by shift, row and column. Some tests write through MapCacheFile and
 * inspect the raw bytes, while others build the bytes with WriteFile and see whether Open accepts
 * them. New tiles overwrite the index until Flush writes it again behind them, which is the state
 * the second test catches.
 */
#include "mapview/MapCacheFile.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Eight bytes a tile keep the offsets easy to work out: slot n starts at 4 + 8n.
constexpr int32_t kTile = 8;

using Tile = std::array<unsigned char, kTile>;

Tile TileOf(unsigned char value) {
    Tile tile;
    tile.fill(value);
    return tile;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies the bytes out because a field may lie at an unaligned offset. The caller makes sure that
// four bytes are there.
int32_t Int32At(const std::vector<unsigned char>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

// A cache file written by hand: a count, the tiles and the records as given.
struct Record {
    int16_t shift;
    int32_t row;
    int32_t column;
    int32_t slot;
};
// The count and the number of tiles are separate so that a file can claim something other than
// what it holds.
void WriteFile(const std::string& path, int32_t count, int32_t tiles, const std::vector<Record>& records) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (int32_t tile = 0; tile < tiles; ++tile) {
        // Tile 0 is filled with 1, tile 1 with 2 and so on, so tiles can be told apart.
        const Tile bytes = TileOf(static_cast<unsigned char>(tile + 1));
        file.write(reinterpret_cast<const char*>(bytes.data()), kTile);
    }
    for (const Record& record : records) {
        // Fields are written one by one, with two zero bytes after the shift, which makes 2 + 2 +
        // 4 + 4 + 4 = 16 bytes a record.
        const int16_t reserved = 0;
        file.write(reinterpret_cast<const char*>(&record.shift), 2);
        file.write(reinterpret_cast<const char*>(&reserved), 2);
        file.write(reinterpret_cast<const char*>(&record.row), 4);
        file.write(reinterpret_cast<const char*>(&record.column), 4);
        file.write(reinterpret_cast<const char*>(&record.slot), 4);
    }
}

TEST(MapCacheFileTest, ANewTileMovesTheIndexBehindTheLastSlot) {
    TempDir folder;
    const std::string path = folder.File("map.crm.cache");
    {
        MapCacheFile file;
        ASSERT_TRUE(file.Open(path, kTile, true));
        EXPECT_TRUE(file.IsWritable());
        file.WriteTile(3, 2, 5, TileOf(7).data());
        file.WriteTile(1, 0, 0, TileOf(9).data());
        file.Flush();
        const std::vector<unsigned char> bytes = FileBytes(path);
        // 4 + 16 + 32 = 52 bytes. This has to be an ASSERT, as the reads below index into the
        // vector unchecked.
        ASSERT_EQ(bytes.size(), 4u + 2 * kTile + 2 * 16);
        EXPECT_EQ(Int32At(bytes, 0), 2);
        // Sorted by shift first: (1, 0, 0) in slot 1 comes before (3, 2, 5) in slot 0.
        const size_t index = 4 + 2 * kTile;
        EXPECT_EQ(bytes[index], 1);
        EXPECT_EQ(Int32At(bytes, index + 12), 1);
        EXPECT_EQ(bytes[index + 16], 3);
        EXPECT_EQ(Int32At(bytes, index + 16 + 4), 2);
        EXPECT_EQ(Int32At(bytes, index + 16 + 8), 5);
        EXPECT_EQ(Int32At(bytes, index + 16 + 12), 0);
        // The same shift, row and column again: the tile is rewritten in slot 0 and, with no Flush
        // here, must be in the file once the object is gone.
        file.WriteTile(3, 2, 5, TileOf(8).data());
    }
    EXPECT_EQ(FileBytes(path).size(), 4u + 2 * kTile + 2 * 16) << "an overwrite keeps its slot";
    MapCacheFile reopened;
    ASSERT_TRUE(reopened.Open(path, kTile, false));
    EXPECT_FALSE(reopened.IsWritable());
    Tile tile{};
    ASSERT_TRUE(reopened.ReadTile(3, 2, 5, tile.data()));
    EXPECT_EQ(tile, TileOf(8));
    EXPECT_FALSE(reopened.ReadTile(3, 5, 2, tile.data())) << "rows and columns are not interchangeable";
    EXPECT_FALSE(reopened.ReadTile(2, 2, 5, tile.data()));
}

TEST(MapCacheFileTest, UntilTheIndexIsWrittenAgainTheFileClaimsNoTiles) {
    TempDir folder;
    const std::string path = folder.File("map.crm.cache");
    MapCacheFile file;
    ASSERT_TRUE(file.Open(path, kTile, true));
    file.WriteTile(1, 0, 0, TileOf(1).data());
    file.Flush();
    // One tile and its record fill 4 + 8 + 16 = 28 bytes, with the index at 12. The second tile
    // goes to slot 1, also at 12, so the old record is lost and the count must already read 0.
    file.WriteTile(1, 0, 1, TileOf(2).data());
    // A program stopped here: the tile has overwritten the index on disk.
    MapCacheFile stopped;
    ASSERT_TRUE(stopped.Open(path, kTile, false));
    EXPECT_EQ(stopped.GetTileCount(), 0);
    file.Flush();
    MapCacheFile flushed;
    ASSERT_TRUE(flushed.Open(path, kTile, false));
    EXPECT_EQ(flushed.GetTileCount(), 2);
}

TEST(MapCacheFileTest, ADamagedFileDoesNotOpen) {
    struct Case {
        const char* what;
        int32_t count;
        int32_t tiles;
        std::vector<Record> records;
    };
    // Each case breaks one rule. The second, for example, claims two tiles, which takes 52 bytes,
    // but has a single record and so only 36.
    const std::vector<Case> cases = {
        {"a negative count", -1, 0, {}},
        {"fewer bytes than the count asks", 2, 2, {{1, 0, 0, 0}}},
        {"records out of order", 2, 2, {{1, 0, 1, 0}, {1, 0, 0, 1}}},
        {"a record twice", 2, 2, {{1, 0, 0, 0}, {1, 0, 0, 1}}},
        {"a shift of 0", 1, 1, {{0, 0, 0, 0}}},
        {"a shift of 7", 1, 1, {{7, 0, 0, 0}}},
        {"a negative row", 1, 1, {{1, -1, 0, 0}}},
        {"a negative column", 1, 1, {{1, 0, -1, 0}}},
        {"a slot past the count", 1, 1, {{1, 0, 0, 1}}},
        {"one slot for two tiles", 2, 2, {{1, 0, 0, 1}, {1, 0, 1, 1}}},
    };
    TempDir folder;
    const std::string path = folder.File("map.crm.cache");
    for (const Case& damaged : cases) {
        WriteFile(path, damaged.count, damaged.tiles, damaged.records);
        const std::vector<unsigned char> before = FileBytes(path);
        // Opening for writing must refuse the file too, and must not empty or repair it, which the
        // byte comparison after the loop checks.
        for (bool writable : {false, true}) {
            MapCacheFile file;
            EXPECT_FALSE(file.Open(path, kTile, writable)) << damaged.what;
            EXPECT_FALSE(file.IsOpen()) << damaged.what;
        }
        EXPECT_EQ(FileBytes(path), before) << damaged.what << " is left as it was";
    }
    // The control case: the same writer makes a file that opens, and slots 1 and 0 show that only
    // the records need an order, not the slots.
    WriteFile(path, 2, 2, {{1, 0, 0, 1}, {1, 0, 1, 0}});
    MapCacheFile sound;
    EXPECT_TRUE(sound.Open(path, kTile, false));
}

TEST(MapCacheFileTest, AReadErrorMakesTheFileReadOnly) {
    TempDir folder;
    const std::string path = folder.File("map.crm.cache");
    WriteFile(path, 2, 2, {{1, 0, 0, 0}, {1, 0, 1, 1}});
    MapCacheFile file;
    ASSERT_TRUE(file.Open(path, kTile, true));
    // Cuts the file behind its count while it is open. The index was read at Open, so the tile at
    // offset 12 is still known but its bytes are gone.
    std::filesystem::resize_file(path, 4);
    Tile tile{};
    EXPECT_FALSE(file.ReadTile(1, 0, 1, tile.data()));
    EXPECT_FALSE(file.IsWritable());
    EXPECT_TRUE(file.IsOpen());
    // A new tile would go to slot 2 and make the file grow, so a size of 4 proves that the write
    // was dropped.
    file.WriteTile(1, 0, 2, TileOf(3).data());
    file.Flush();
    EXPECT_EQ(FileBytes(path).size(), 4u) << "nothing more is written";
}

} // namespace
