/*
 * Runs the map rendering tool as a child process and judges it by its exit code, the counts it
 * prints and the files it leaves behind. A test builds an argument string, RunMapRender passes it
 * to the shell and collects the output, and Count picks one figure out of that text. The fixture
 * copies the sample map into a temporary folder first, because the tool's cache file sits beside
 * the map and would otherwise end up in the data folder. Cache tests depend on the order of their
 * runs: what one run writes, the next one reads.
 */
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct RunResult {
    // Stays -1 when the pipe could not be opened or the child did not exit normally, so it cannot
    // be mistaken for a real exit code.
    int exitCode = -1;
    std::string output;
};

// Runs the tool with the arguments, both outputs together.
RunResult RunMapRender(const std::string& arguments) {
    // The string goes through the shell, so an argument containing a space must carry its own
    // quotes. Joining stderr to stdout lets the tests search error messages in the same text as
    // the counts.
    const std::string command = std::string(CORVANE_MAP_RENDER) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 256> buffer;
    // A line longer than 255 characters arrives in several pieces, which appending joins again.
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        result.output += buffer.data();
    // pclose waits for the child and returns a wait status, not an exit code, hence the macros.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Finds the first "what: number" in the output, so "tiles drawn: 4" gives 4. A missing label gives
// -1, which differs from a printed 0. The label becomes part of a regular expression, so it must
// not contain special characters.
int Count(const std::string& output, const std::string& what) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(what + ": ([0-9]+)")))
        return -1;
    return std::stoi(match[1]);
}

class MapRenderTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(CORVANE_DATA_DIR) + "/Maps/Sample.crm", m_map);
    }

    // Must stay declared before m_map, whose initialiser calls it; members are initialised in
    // order of declaration.
    TempDir m_folder;
    std::string m_map = m_folder.File("Sample.crm");
};

// The pictures land in the build folder for a person to look at.
TEST_F(MapRenderTest, EveryZoomDrawsTheViewAsAPicture) {
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    // The sample map is 16 km by 14: at shift 6 it fits one tile, nearer the view needs more.
    for (int zoom = 1; zoom <= 6; ++zoom) {
        const std::string png =
            std::string(CORVANE_SCREENSHOT_DIR) + "/sample_map_zoom" + std::to_string(zoom) + ".png";
        const RunResult run = RunMapRender(m_map + " --zoom " + std::to_string(zoom) + " --png " + png);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GT(Count(run.output, "tiles drawn"), 0) << run.output;
        // Without a --cache option, no tile may come from a file.
        EXPECT_EQ(Count(run.output, "tiles read"), 0) << run.output;
        EXPECT_GT(std::filesystem::file_size(png), 1000u) << zoom;
        if (zoom == 6) {
            EXPECT_EQ(Count(run.output, "tiles drawn"), 1) << run.output;
        }
    }
}

// Three runs share one cache file: the first fills it, the second must take the same number of
// tiles from it, and the third adds to it.
TEST_F(MapRenderTest, AWrittenCacheIsReadBackWithoutDrawing) {
    const std::string view = " --zoom 4 --size 640 480 --centre 6000 5000 --png " + m_folder.File("view.png");
    const RunResult written = RunMapRender(m_map + view + " --cache write");
    ASSERT_EQ(written.exitCode, 0) << written.output;
    const int tiles = Count(written.output, "tiles drawn");
    // Also rules out -1, which would let the later comparison pass if both labels were absent.
    EXPECT_GT(tiles, 0);
    EXPECT_TRUE(std::filesystem::exists(m_map + ".cache"));
    const RunResult read = RunMapRender(m_map + view + " --cache read");
    ASSERT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(Count(read.output, "tiles drawn"), 0) << read.output;
    EXPECT_EQ(Count(read.output, "tiles read"), tiles) << read.output;
    // The same view moved a little: the tiles already stored come from the file, the new ones are
    // drawn and, with write, stored too.
    const RunResult moved = RunMapRender(m_map + " --zoom 4 --size 640 480 --centre 9000 5000 --png " +
                                         m_folder.File("moved.png") + " --cache write");
    // The centre moves 3000 map units, 3000 >> 4 = 187 pixels, less than the view's width of 640,
    // so old and new views overlap.
    ASSERT_EQ(moved.exitCode, 0) << moved.output;
    EXPECT_GT(Count(moved.output, "tiles read"), 0) << moved.output;
    EXPECT_GT(Count(moved.output, "tiles drawn"), 0) << moved.output;
}

TEST_F(MapRenderTest, ADamagedCacheIsIgnoredAndLeftAsItIs) {
    {
        // The inner block closes the stream, so the bytes are on disk before the tool starts.
        std::ofstream damaged(m_map + ".cache", std::ios::binary);
        damaged << "not a cache";
    }
    const RunResult run =
        RunMapRender(m_map + " --zoom 6 --png " + m_folder.File("z6.png") + " --cache write");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "tiles drawn"), 1) << run.output;
    // Even with write requested the file keeps its 11 bytes; a rebuilt cache would change the
    // size.
    EXPECT_EQ(std::filesystem::file_size(m_map + ".cache"), std::string("not a cache").size());
}

TEST_F(MapRenderTest, AMissingOrDamagedMapExitsWithItsReason) {
    const RunResult missing =
        RunMapRender(m_folder.File("none.crm") + " --zoom 3 --png " + m_folder.File("a.png"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot open"), std::string::npos) << missing.output;
    {
        std::ofstream damaged(m_folder.File("damaged.crm"), std::ios::binary);
        damaged << std::string(300, '\x7f');
    }
    const RunResult damaged =
        RunMapRender(m_folder.File("damaged.crm") + " --zoom 3 --png " + m_folder.File("b.png"));
    EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
    // A failed run must not leave a picture behind.
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("b.png")));
}

// The sample scenario opened as a game: its units over the map in the player's picture and in
// both sides' real forces, and one battalion selected with its lines of command. More units show
// with both sides' forces; a name the player's side does not have, or a bad side display mode, is
// refused.
TEST_F(MapRenderTest, AScenarioDrawsItsUnitsOverTheMap) {
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    const std::string scenario = std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs";
    const std::string shots = std::string(CORVANE_SCREENSHOT_DIR) + "/";
    const RunResult own = RunMapRender("--scenario " + scenario + " --zoom 3 --perspective 0 --png " + shots +
                                       "units_perspective0.png");
    ASSERT_EQ(own.exitCode, 0) << own.output;
    const RunResult both = RunMapRender("--scenario " + scenario + " --zoom 3 --perspective 1 --png " +
                                        shots + "units_perspective1.png");
    ASSERT_EQ(both.exitCode, 0) << both.output;
    EXPECT_GT(Count(own.output, "units shown"), 0) << own.output;
    EXPECT_GT(Count(both.output, "units shown"), Count(own.output, "units shown"));
    // The quotes keep the shell from splitting the name at its space.
    const RunResult selected =
        RunMapRender("--scenario " + scenario + " --zoom 2 --size 640 480 --select \"II/51 Rifles\" --png " +
                     shots + "selected_lines_of_command.png");
    EXPECT_EQ(selected.exitCode, 0) << selected.output;
    EXPECT_GT(Count(selected.output, "units shown"), 0) << selected.output;

    const RunResult unknown =
        RunMapRender("--scenario " + scenario + " --zoom 3 --select Nobody --png " + m_folder.File("c.png"));
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("no force \"Nobody\""), std::string::npos) << unknown.output;
    // A bad option value exits with 2, whereas an unknown force or a file that cannot be opened
    // exits with 1.
    EXPECT_EQ(
        RunMapRender("--scenario " + scenario + " --zoom 3 --perspective 3 --png " + m_folder.File("d.png"))
            .exitCode,
        2);
    const RunResult missing =
        RunMapRender("--scenario " + m_folder.File("none.crs") + " --zoom 3 --png " + m_folder.File("e.png"));
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
}

} // namespace
