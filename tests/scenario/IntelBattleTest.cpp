/*
 * Plays the sample battle minute by minute and checks two things: that the outcome depends on the
 * random seed alone, and that the reach of enemy fire covers part of the planners' grid but not
 * all of it. The second test also draws that grid over the terrain, writes it as a PNG and reads
 * the file back to check its size. KSRandom is shared state, so each run seeds it before opening
 * its battle.
 */
#include "tests/fixtures/IntelBattle.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/PngPicture.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The picture of the fixture battle's ground stamped with the reach of the enemy's fire.
constexpr int32_t kPixelsPerCell = 4;
// Beside the test program's build files, for a person to look at.
const std::string kPicturePath = std::string(PICTURE_DIR) + "/intel-reach.png";

// Seeding comes first, so that numbers drawn while the battle opens also follow the seed. Every
// call builds a new battle, and the hash after the last minute stands for the whole run.
uint64_t PlayBattle(int32_t seed, int32_t minutes) {
    KSRandom::Seed(seed);
    SampleBattleFixture battle;
    battle.Open();
    IntelBattle intel(battle.GetRoot());
    for (int32_t minute = 0; minute < minutes; ++minute)
        intel.PlayMinute();
    return intel.Hash();
}

// The ground: water blue, woods green, open ground grey by height.
uint32_t GroundColour(const MapTerrainTable& table, int32_t column, int32_t row) {
    using namespace MapLayerID;
    const MapTerrainCode code = table.GetCodeAt(column, row);
    // Water is tested before woods, so a cell with both is drawn blue.
    if (code.HasFeature(kMajorRiver) || code.HasFeature(kMinorRiver) || code.HasFeature(kLake))
        return 0x4060C0;
    if (code.HasFeature(kWoods))
        return 0x306030;
    // This call takes a position in map units, unlike GetCodeAt above, which takes the cell's
    // column and row.
    const int32_t height = table.GetTerrainCodeAt({column * table.GetCellSize(), row * table.GetCellSize()});
    // Height 0 gives grey 110; heights from 120 up all give 230.
    const uint32_t grey = static_cast<uint32_t>(std::clamp(110 + height, 0, 230));
    return grey << 16 | grey << 8 | grey;
}

// Layer 13 (reach of fire at personnel) tints red, layer 12 (the enemy's men and equipment) blue.
uint32_t Tinted(uint32_t ground, uint16_t reach, uint16_t strength) {
    // Woods have red 48, so a reach of 10 gives 48 + 30 = 78. Without the cap a red of 300 would
    // be cut to 44 when stored as a byte.
    const uint32_t red =
        std::min<uint32_t>(255, ((ground >> 16) & 0xff) + std::min<uint32_t>(reach * 3U, 255));
    const uint32_t green = (ground >> 8) & 0xff;
    // Any strength above 0 adds the same 120. On water 192 + 120 = 312 is held at 255, or it would
    // spill into green.
    const uint32_t blue = std::min<uint32_t>(255, (ground & 0xff) + (strength != 0 ? 120U : 0U));
    return red << 16 | green << 8 | blue;
}

void WritePicture(const MapTerrainTable& table, const ScenSideIntel& grid, const std::string& path) {
    const int32_t width = table.GetColumns() * kPixelsPerCell;
    const int32_t height = table.GetRows() * kPixelsPerCell;
    std::vector<png_byte> rgb;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t column = x / kPixelsPerCell;
            const int32_t row = y / kPixelsPerCell;
            // Built from a map position, because the intel grid has its own cell size and terrain
            // columns are not its columns.
            const GridLoc cell(KSPoint<int32_t>{column * table.GetCellSize(), row * table.GetCellSize()});
            const uint32_t colour =
                Tinted(GroundColour(table, column, row), grid.GetLayer13At(cell), grid.GetLayer12At(cell));
            rgb.insert(rgb.end(), {static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                                   static_cast<png_byte>(colour)});
        }
    // libpng needs the structure zeroed and its version set before the write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 means tightly packed rows, as the loop above fills them. ASSERT_TRUE
    // compiles only in a function returning void.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
}

TEST(IntelBattleTest, TheSamePicturePlaysTheSameWithTheSameSeedAndDiffersWithAnother) {
    const uint64_t first = PlayBattle(1234, 5);
    EXPECT_EQ(PlayBattle(1234, 5), first);
    EXPECT_NE(PlayBattle(4321, 5), first);
}

// After one minute the planners of the first side see the enemy's reach spread around his forces;
// the picture is kept for a person to look at.
TEST(IntelBattleTest, TheReachOfTheEnemyAfterOneMinuteIsDrawnOverTheGround) {
    KSRandom::Seed(99);
    SampleBattleFixture battle;
    battle.Open();
    IntelBattle intel(battle.GetRoot());
    intel.PlayMinute();
    const ScenSideIntel& grid = intel.GetSide(0).GetPlannerIntel();
    int32_t reached = 0;
    for (int32_t y = 0; y < grid.GetHeight(); ++y)
        for (int32_t x = 0; x < grid.GetWidth(); ++x)
            reached += grid.GetLayer13At(GridLoc(x, y)) != 0 ? 1 : 0;
    EXPECT_GT(reached, 0);
    // A reach over every cell would tell the planners as little as none at all, so both ends are
    // excluded.
    EXPECT_LT(reached, grid.GetWidth() * grid.GetHeight());
    const MapTerrainTable& table = *battle.GetRoot().GetTerrainTable();
    WritePicture(table, grid, kPicturePath);
    const PngPicture picture(kPicturePath);
    EXPECT_EQ(picture.width, static_cast<png_uint_32>(table.GetColumns() * kPixelsPerCell));
    EXPECT_EQ(picture.height, static_cast<png_uint_32>(table.GetRows() * kPixelsPerCell));
}
} // namespace
