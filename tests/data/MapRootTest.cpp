/*
 * Checks the map root object and its settings record, both in memory and in stored form. The
 * in-memory tests set values on a Map and read them back, also through the terrain table, whose
 * grid follows the map's size. The layout tests assemble a byte stream by hand in stored order
 * (header, name, size, visibility, weather and open-ground factors, then the terrain grid) and
 * pass it to ReadAtVersion with the matching data version. Others go through a database file or
 * compare exact bytes, so a change of the stored order breaks them.
 */
#include "data/map/Map.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapSettings.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "tests/data/MapBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace MapLayerID;

namespace {
constexpr int32_t kOne = CKepFloat::kOne;

// An unset visibility factor reads as raw 41, while the other factors read as 1.0. A terrain cell
// size of 0 means that no grid has been cut yet.
TEST(MapTest, ANewMapReadsItsUnsetFactorsAsTheirNeutralValues) {
    Map map;
    EXPECT_EQ(map.GetSize(), KSSize<int32_t>(8160, 7200));
    EXPECT_EQ(map.GetLayerID(), kMap);
    EXPECT_EQ(map.GetVisibilityFactor(2).GetRaw(), 41);
    EXPECT_EQ(map.GetWeatherFactor(3).GetRaw(), kOne);
    EXPECT_EQ(map.GetWeatherFactor(6).GetRaw(), kOne);
    EXPECT_EQ(map.GetOpenGroundMovementFactor(5).GetRaw(), kOne);
    EXPECT_EQ(map.GetTerrainTable()->GetCellSize(), 0);
}

// The raw 100 set at light index 6 has no effect on what is read back, whereas index 2 returns its
// 1024. Bad indexes give the neutral value instead of failing, so callers need no range check of
// their own.
TEST(MapTest, LightIndex6IsAlwaysFullLightAndIndexesOutOfRangeAreNeutral) {
    Map map;
    map.SetWeatherFactor(6, CKepFloat::FromRaw(100));
    map.SetWeatherFactor(2, CKepFloat::FromRaw(1024));
    map.SetVisibilityFactor(4, CKepFloat::FromRaw(2048));
    EXPECT_EQ(map.GetWeatherFactor(6).GetRaw(), kOne);
    EXPECT_EQ(map.GetWeatherFactor(2).GetRaw(), 1024);
    EXPECT_EQ(map.GetVisibilityFactor(4).GetRaw(), 2048);
    EXPECT_EQ(map.GetVisibilityFactor(5).GetRaw(), 41);
    EXPECT_EQ(map.GetWeatherFactor(-1).GetRaw(), kOne);
    EXPECT_EQ(map.GetOpenGroundMovementFactor(7).GetRaw(), kOne);
    EXPECT_EQ(map.GetLayerMovementFactor(1, kWoods).GetRaw(), kOne) << "a map without the layer";
}

// The last valid coordinate is the size minus one, so 9000 becomes 7199 on a height of 7200.
// ClampPoint also changes the point it is given, not just the one it returns.
TEST(MapTest, PointsAreClampedIntoTheMap) {
    Map map;
    KSPoint<int32_t> point(-5, 9000);
    EXPECT_EQ(map.ClampPoint(point), KSPoint<int32_t>(0, 7199));
    EXPECT_EQ(point, KSPoint<int32_t>(0, 7199));
    EXPECT_TRUE(map.IsInside({0, 0}));
    EXPECT_TRUE(map.IsInside({8159, 7199}));
    EXPECT_FALSE(map.IsInside({8160, 7199}));
    EXPECT_FALSE(map.IsInside({-1, 0}));
}

// A partly filled last row still gets cells: 450 units in cells of 100 make 5 rows, not 4. When
// the grid would become too large the cell size falls back to 0, but the table object stays the
// same, so references to it remain good.
TEST(MapTest, ANewSizeCutsTheTerrainGridAgain) {
    Map map;
    MapTerrainTable& table = *map.GetTerrainTable();
    ASSERT_TRUE(table.SetCellSize(100));
    map.SetSize({1000, 450});
    EXPECT_EQ(table.GetCellSize(), 100);
    EXPECT_EQ(table.GetColumns(), 10);
    EXPECT_EQ(table.GetRows(), 5);
    map.SetSize({Map::kMaxExtent, Map::kMaxExtent});
    EXPECT_EQ(table.GetCellSize(), 0) << "ten thousand million cells wait for another cell size";
    EXPECT_EQ(map.GetTerrainTable(), &table);
}

// The order of destruction matters here: the older map goes first, to show that a map clears the
// current pointer only if it is the current one.
TEST(MapTest, TheNewestMapIsCurrentUntilItGoes) {
    auto older = std::make_unique<Map>("older");
    auto newer = std::make_unique<Map>("newer");
    EXPECT_EQ(Map::GetCurrent(), newer.get());
    older.reset();
    EXPECT_EQ(Map::GetCurrent(), newer.get()) << "destroying another map leaves the current one";
    newer.reset();
    EXPECT_EQ(Map::GetCurrent(), nullptr);
}

// The settings record below stores 59 flags for each row, so 59 is the first ID past the end and
// -1 lies before the start. The built woods layer gives class 1 a raw factor of 2499, where a map
// without that layer gives 1.0.
TEST(MapTest, TheLayerIndexNamesTheMapItselfAndNoLayerForUnusedIDs) {
    CKepDatabase database;
    MapBuilder builder(database);
    builder.Build(10);
    Map& map = *builder.GetMap();
    EXPECT_EQ(map.GetLayer(kMap), &map);
    EXPECT_EQ(map.GetLayer(51), nullptr);
    EXPECT_EQ(map.GetLayer(kNone), nullptr);
    EXPECT_EQ(map.GetLayer(59), nullptr);
    EXPECT_EQ(map.GetLayer(-1), nullptr);
    EXPECT_EQ(map.GetLayerMovementFactor(1, kWoods).GetRaw(), 2499);
}

// The stored bytes of a map without children, of the given data version.
class MapBytesOfVersion {
public:
    // Writes the part that comes before the visibility factors. The test adds those itself through
    // Bytes(), because their number depends on the version, and calls Factors() only afterwards.
    explicit MapBytesOfVersion(int32_t version) : m_version(version) {
        m_bytes.NoObject().Long(0);
        // The layer ID takes four bytes before version 9 and one byte from then on; the wrong
        // width would shift every value after it.
        version < 9 ? m_bytes.Long(kMap) : m_bytes.Byte(kMap);
        m_bytes.Text("Old").Long(4000).Long(3000);
    }

    MapBytes& Bytes() { return m_bytes; }

    // Weather and open-ground factors of 1.0.
    MapBytesOfVersion& Factors() {
        // Weather factors, one for each light index, come before the open-ground factors, one for
        // each movement class. As all have the same value, one loop can write both.
        for (int32_t index = 0; index < Map::kLightIndices + Map::kMovementClasses; ++index)
            m_bytes.Long(kOne);
        return *this;
    }

    // Reads with the version the bytes were written for. A read failure reaches the test as an
    // exception.
    std::unique_ptr<Map> Read() {
        auto map = std::make_unique<Map>();
        ReadAtVersion(*map, m_bytes.Get(), m_version);
        return map;
    }

private:
    int32_t m_version;
    MapBytes m_bytes;
};

// Each value encodes its place, so a reader that kept the wrong one would show it: index 2 stores
// 201 to 209 and must read as 209.
TEST(MapLayoutTest, UpToDataVersion9EachVisibilityFactorIsTheLastOfNine) {
    MapBytesOfVersion bytes(9);
    for (int32_t index = 0; index < Map::kWeatherIndices; ++index)
        for (int32_t value = 1; value <= 9; ++value)
            bytes.Bytes().Long(index * 100 + value);
    // The cell size of 50 is followed by six longs, one more than the tests at kMapDataVersion
    // write after theirs.
    bytes.Factors().Bytes().Long(50).Long(0).Long(0).Long(0).Long(0).Long(0).Long(0);
    const std::unique_ptr<Map> map = bytes.Read();
    EXPECT_EQ(map->GetName(), "Old");
    EXPECT_EQ(map->GetSize(), KSSize<int32_t>(4000, 3000));
    for (int32_t index = 0; index < Map::kWeatherIndices; ++index)
        EXPECT_EQ(map->GetVisibilityFactor(index).GetRaw(), index * 100 + 9);
    EXPECT_EQ(map->GetTerrainTable()->GetCellSize(), 50);
}

// The stream ends right after the cell size, so the reader must not ask for codes or grid sizes.
// It works the sizes out: 4000 / 200 = 20 columns and 3000 / 200 = 15 rows.
TEST(MapLayoutTest, UpToDataVersion5TheMapHoldsOnlyTheTerrainCellSize) {
    MapBytesOfVersion bytes(5);
    for (int32_t value = 0; value < Map::kWeatherIndices * 9; ++value)
        bytes.Bytes().Long(kOne);
    bytes.Factors().Bytes().Long(200);
    const std::unique_ptr<Map> map = bytes.Read();
    const MapTerrainTable& table = *map->GetTerrainTable();
    EXPECT_EQ(table.GetCellSize(), 200);
    EXPECT_EQ(table.GetColumns(), 20);
    EXPECT_EQ(table.GetRows(), 15);
    EXPECT_FALSE(table.HasCodes());
}

// With a code count of 0 the stored million columns and rows are ignored and 4000 x 3000 is cut
// into 40 x 30. The last point then falls into cell 29 * 40 + 39 = 1199, the last of 1200.
TEST(MapLayoutTest, AnEmptyGridTakesItsSizesFromItsCellSize) {
    MapBytesOfVersion bytes(kMapDataVersion);
    for (int32_t index = 0; index < Map::kWeatherIndices; ++index)
        bytes.Bytes().Long(kOne);
    // Stored sizes that no cell lookup could use.
    bytes.Factors().Bytes().Long(100).Long(0).Long(1000000).Long(1000000).Long(0).Long(0);
    const std::unique_ptr<Map> map = bytes.Read();
    const MapTerrainTable& table = *map->GetTerrainTable();
    EXPECT_EQ(table.GetColumns(), 40);
    EXPECT_EQ(table.GetRows(), 30);
    EXPECT_EQ(table.GetCellIndex({3999, 2999}), 29 * 40 + 39);
}

// Each entry spoils one thing and keeps the rest plausible, so that a refusal can be put down to
// that value. For example, 3 codes cannot fill 1200 cells, and 1200 codes with 41 columns have the
// right count but the wrong shape.
TEST(MapLayoutTest, ADamagedMapIsRefused) {
    struct Damage {
        const char* what;
        int32_t width;
        int32_t cellSize;
        int32_t codeCount;
        int32_t columns;
    };
    // A 4000 x 3000 map (or the given width) has 40 x 30 cells of 100.
    const Damage damages[] = {
        {"negative width", -4000, 100, 0, 0},
        {"absurd width", 2000000000, 100, 0, 0},
        {"codes that do not fill the grid", 4000, 100, 3, 40},
        {"columns that do not fit the map", 4000, 100, 40 * 30, 41},
        {"negative cell size", 4000, -100, 0, 0},
        {"a cell larger than any map", 4000, 2000000000, 0, 0},
    };
    for (const Damage& damage : damages) {
        MapBytes bytes;
        bytes.NoObject().Long(0).Byte(kMap).Text("Damaged").Long(damage.width).Long(3000);
        for (int32_t value = 0; value < Map::kWeatherIndices + Map::kLightIndices + Map::kMovementClasses;
             ++value)
            bytes.Long(kOne);
        // The codes stand between their count and the grid's columns and rows, two longs for each
        // cell. The row count is 30 in all entries.
        bytes.Long(damage.cellSize).Long(damage.codeCount);
        for (int32_t code = 0; code < damage.codeCount; ++code)
            bytes.Long(0).Long(0);
        bytes.Long(damage.columns).Long(30).Long(0).Long(0);
        Map map;
        EXPECT_THROW(ReadAtVersion(map, bytes.Get(), kMapDataVersion), CKepReadFailedException)
            << damage.what;
    }
}

// SetSize and SaveAs accept the width of -1; it is the read that refuses it. LoadByID then returns
// null instead of throwing, and the traced text proves that the null comes from the size check and
// not from a missing object.
TEST(MapLayoutTest, ADamagedMapFailsToLoadWithATracedReason) {
    TempDir folder;
    const std::string path = folder.File("damaged.crm");
    {
        CKepDatabase database;
        MapBuilder builder(database);
        builder.Build(10);
        builder.GetMap()->SetSize({-1, 100});
        ASSERT_TRUE(database.SaveAs(path, kMapDataVersion, 128));
    }
    // The capture has to exist before the load, or the message would be missed.
    TraceCapture trace;
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(database.LoadByID(Map::kClassID, 1), nullptr);
    EXPECT_TRUE(trace.Contains("a map of -1 x 100 units cannot be"));
}

// Present flags start off and the layer flags of rows 0 to 6 start on. Row 7 and layer 59 lie just
// past the end and read as false, although a new record's valid layer flags are true.
TEST(MapSettingsTest, ANewRecordShowsEveryLayerAndHasNone) {
    MapSettings settings("Default");
    EXPECT_EQ(settings.GetName(), "Default");
    EXPECT_EQ(settings.GetLevel(), 4);
    EXPECT_FALSE(settings.IsLayerPresent(kWoods));
    EXPECT_TRUE(settings.GetLayerFlag(0, kWoods));
    EXPECT_TRUE(settings.GetLayerFlag(6, kCrossingPoint));
    EXPECT_FALSE(settings.GetLayerFlag(7, kWoods));
    EXPECT_FALSE(settings.IsLayerPresent(59));
}

// The name takes 4 bytes of length and 5 of text, and the level 2 bytes with the low one first, so
// the present flags start at byte 11 and the rows at 11 + 59 = 70. Row 3 starts at 70 + 3 * 59 =
// 247.
TEST(MapSettingsTest, StoredFormIsNameLevelPresentFlagsThenTheSevenRows) {
    MapSettings settings("Night");
    settings.SetLevel(2);
    settings.SetLayerPresent(kRoad, true);
    settings.SetLayerFlag(3, kWoods, false);
    const std::string bytes = WriteBytes(settings);
    ASSERT_EQ(bytes.size(), 4 + 5 + 2 + 59 + 7 * 59u);
    EXPECT_EQ(bytes[9], 2);
    EXPECT_EQ(bytes[11 + kRoad], 1);
    EXPECT_EQ(bytes[11 + 59 + 3 * 59 + kWoods], 0);
    EXPECT_EQ(bytes[11 + 59 + 3 * 59 + kRoad], 1);

    // Comparing the written bytes covers every stored field at once, for assignment as well as for
    // reading back.
    MapSettings copy;
    copy = settings;
    EXPECT_EQ(WriteBytes(copy), bytes);
    MapSettings reread;
    ReadAtVersion(reread, bytes, kMapDataVersion);
    EXPECT_EQ(WriteBytes(reread), bytes);
}
} // namespace
