/*
 * Lends the drawing tests the three art sheets and compares their pictures with goldens. The
 * constructor registers the sheets in the shared resource table and the destructor replaces them,
 * so the sheets last for one test.
 */
#include "GameArtFixture.h"

#include "mapview/icons/GameArtFiles.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/GoldenPicture.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The full path lets a sheet be found without switching the working directory.
void RegisterSheet(UINT id, const char* file) {
    platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), int(id),
                                                  std::string(CORVANE_DATA_DIR) + "/" + file);
}

} // namespace

GameArtTest::GameArtTest() {
    RegisterSheet(4010, GameArtFiles::kSymbolSheet);
    RegisterSheet(4012, GameArtFiles::kTaskSheet);
    RegisterSheet(4047, GameArtFiles::kCrossingStrip);
}

GameArtTest::~GameArtTest() {
    // Later tests of the program find no sheets, as a program without its pictures would.
    RegisterSheet(4010, "Resources/none.bmp");
    RegisterSheet(4012, "Resources/none.bmp");
    RegisterSheet(4047, "Resources/none.bmp");
}

void GameArtTest::ExpectGolden(MemoryCanvas& canvas, const std::string& name) {
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    const std::string shot = std::string(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png";
    // The picture is saved before the comparison, so it stays on disk for a look when the golden
    // differs.
    ASSERT_TRUE(canvas.SavePng(shot));
    const std::string golden = std::string(CORVANE_MAPVIEW_GOLDEN_DIR) + "/" + name + ".png";
    // It is enough that the variable is set; even 0 rewrites the golden and skips the comparison.
    if (std::getenv("CORVANE_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(CORVANE_MAPVIEW_GOLDEN_DIR);
        std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    EXPECT_TRUE(MatchesGolden(shot, golden));
}
