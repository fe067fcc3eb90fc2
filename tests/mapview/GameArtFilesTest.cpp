/*
 * Checks the program's art on disk and the way the program finds it. The first tests read .bmp
 * headers straight from the data folder and compare sizes, so they need neither a screen nor
 * registered resources. The later ones open a headless session, register the resources and load
 * cursors and a bitmap by number, with the working directory switched to the data folder just for
 * the loading. The last test ends by pointing the sheet numbers elsewhere, because the resource
 * table is shared by the whole test program.
 */
#include "mapview/icons/GameArtFiles.h"
#include "platform/framework/AfxResources.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/Cursors.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// All zeros stands for "no readable bitmap", so one comparison of sizes also tells whether a file
// is there.
struct BitmapHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The size and depth a .bmp file's header gives; zeros when there is no such file.
BitmapHeader ReadHeader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Thirty bytes reach just to the end of the bit count at offset 28; a shorter file fails the
    // read and gives zeros.
    unsigned char bytes[30] = {};
    if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes) || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    // Joins four bytes, lowest first: BF 01 00 00 is 191 + 256 = 447.
    const auto word = [&](int at) {
        return int(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    // A bitmap stored top row first has a negative height in its header, so the sign is dropped
    // before sizes are compared.
    return {word(18), std::abs(word(22)), bytes[28] | bytes[29] << 8};
}

std::string InProgramFolder(const std::string& file) {
    return std::string(CORVANE_DATA_DIR) + "/" + file;
}

TEST(GameArtFilesTest, TheSheetsHaveTheirSizesAt24Bits) {
    const BitmapHeader symbols = ReadHeader(InProgramFolder(GameArtFiles::kSymbolSheet));
    EXPECT_EQ(symbols.width, 128);
    EXPECT_EQ(symbols.height, 404);
    EXPECT_EQ(symbols.bitsPerPixel, 24);
    const BitmapHeader tasks = ReadHeader(InProgramFolder(GameArtFiles::kTaskSheet));
    EXPECT_EQ(tasks.width, 447);
    EXPECT_EQ(tasks.height, 153);
    EXPECT_EQ(tasks.bitsPerPixel, 24);
}

TEST(GameArtFilesTest, EverySequenceHasItsFramesAndAlphaPicturesAndNoMore) {
    struct Sequence {
        const char* basePath;
        int size;
        int frames;
    };
    const Sequence sequences[] = {
        {"Graphics/Expl/Large/Size1/Lrg1", 32, 12},    {"Graphics/Expl/Large/Size2/Lrg2", 24, 12},
        {"Graphics/Expl/Medium/Size1/Med1", 32, 12},   {"Graphics/Expl/Medium/Size2/Med2", 24, 12},
        {"Graphics/Expl/Small/Size1/Sml1", 32, 12},    {"Graphics/Expl/Small/Size2/Sml2", 24, 12},
        {"Graphics/Expl/Pattern3/Size1/Pt31", 32, 12}, {"Graphics/Expl/Pattern3/Size2/Pt32", 24, 12},
        {"Graphics/Expl/Pattern5/Size1/Pt51", 32, 12}, {"Graphics/Expl/Pattern5/Size2/Pt52", 24, 12},
        {"Graphics/Expl/Pattern7/Size1/Pt71", 32, 12}, {"Graphics/Expl/Pattern7/Size2/Pt72", 24, 12},
        {"Graphics/Expl/Bridge/Bdg", 50, 16},
    };
    for (const Sequence& sequence : sequences) {
        // The loop runs one frame past the end on purpose. A sequence of 12 has frames 000 to 011,
        // and frame 012 must be missing, which ReadHeader reports as size 0.
        for (int frame = 0; frame <= sequence.frames; ++frame) {
            // Each frame is a pair, such as Lrg1000.bmp and its alpha picture Lrg1000A.bmp, and
            // both must have the same size.
            for (const char* suffix : {"", "A"}) {
                char name[16];
                std::snprintf(name, sizeof name, "%03d%s.bmp", frame, suffix);
                const std::string path = InProgramFolder(std::string(sequence.basePath) + name);
                const BitmapHeader header = ReadHeader(path);
                const int expected = frame < sequence.frames ? sequence.size : 0;
                EXPECT_EQ(header.width, expected) << path;
                EXPECT_EQ(header.height, expected) << path;
            }
        }
    }
}

TEST(GameArtFilesTest, EveryToolCursorIs32By32) {
    // Both ends of the range are cursors, hence the inclusive bound.
    for (int resource = GameArtFiles::kFirstCursor; resource <= GameArtFiles::kLastCursor; ++resource) {
        const BitmapHeader header = ReadHeader(InProgramFolder(GameArtFiles::CursorFile(resource)));
        EXPECT_EQ(header.width, 32) << resource;
        EXPECT_EQ(header.height, 32) << resource;
    }
}

// The magnifier acts at its glass, the pointers at their tip.
TEST(GameArtFilesTest, TheProgramFindsTheToolCursorsWithTheirHotSpots) {
    platform::test::HeadlessSession session;
    GameArtFiles::RegisterResources();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(CORVANE_DATA_DIR);
    const HCURSOR magnifier = ::LoadCursor(platform::ProgramModule(), MAKEINTRESOURCE(10005));
    const HCURSOR attack = ::LoadCursor(platform::ProgramModule(), MAKEINTRESOURCE(10020));
    // The directory goes back before the assertions, since a failing ASSERT leaves the test at
    // once and later tests would run in the wrong folder.
    std::filesystem::current_path(previous);
    ASSERT_NE(magnifier, nullptr);
    ASSERT_NE(attack, nullptr);
    const user::Cursor* glass = user::Cursors::Instance().Find(magnifier);
    EXPECT_EQ(glass->Hotspot().x, 11);
    EXPECT_EQ(glass->Hotspot().y, 11);
    EXPECT_EQ(user::Cursors::Instance().Find(attack)->Hotspot().x, 1);
}

TEST(GameArtFilesTest, TheProgramFindsTheSheetsAsItsBitmapResources) {
    platform::test::HeadlessSession session;
    GameArtFiles::RegisterResources();
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(CORVANE_DATA_DIR);
        // 4012 is the task sheet, so its width must be the 447 pixels the header test expects.
        const HBITMAP sheet = ::LoadBitmap(platform::ProgramModule(), MAKEINTRESOURCE(4012));
        std::filesystem::current_path(previous);
        ASSERT_NE(sheet, nullptr);
        BITMAP size{};
        ::GetObject(sheet, sizeof size, &size);
        EXPECT_EQ(size.bmWidth, 447);
        ::DeleteObject(sheet);
    }
    // The table outlives this test, so both sheet numbers are pointed away from the real sheets
    // for the tests that follow.
    platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), 4010, "Resources/none.bmp");
    platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), 4012, "Resources/none.bmp");
}

} // namespace
