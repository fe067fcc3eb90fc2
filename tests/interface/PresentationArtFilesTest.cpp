/*
 * Checks the presentation files in the data folder: pictures with a fixed place must have exact
 * sizes, the letter's emblems and stamps must stay within bounds, and the stamp sound must be
 * short. Both picture tests read sizes through PictureSize.
 */
#include "datawindows/CreditsTable.h"
#include "mapview/WaveSound.h"
#include "platform/base/CRect.h"
#include "tests/fixtures/BitmapFileSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CSize PictureSize(const std::string& path) {
    // A picture whose size cannot be read counts as 0 x 0, so it fails the comparison with its
    // path named instead of stopping the test.
    const SIZE size = BitmapFileSize(std::string(CORVANE_DATA_DIR) + "/" + path).value_or(SIZE{0, 0});
    return CSize(size.cx, size.cy);
}

// The opening sequence, the about box and the end-of-game letter at the sizes they are drawn in.
TEST(PresentationArtFilesTest, EveryPictureIsThereAtItsSize) {
    struct ArtFile {
        std::string path;
        CSize size;
    };
    std::vector<ArtFile> files = {
        {"Resources/147.bmp", {640, 480}}, {"Resources/148.bmp", {640, 480}},
        {"Resources/149.bmp", {561, 286}}, {"Resources/150.bmp", {209, 37}},
        {"Resources/151.bmp", {480, 360}}, {"Resources/4089.bmp", {640, 480}},
        {"Resources/145.bmp", {97, 28}},   {"Resources/2028.bmp", {360, 512}},
    };
    for (const char* file : CreditsTable::kPictureFiles)
        files.push_back({file, {CreditsTable::kPictureWidth, CreditsTable::kPictureHeight}});
    for (const ArtFile& file : files)
        EXPECT_EQ(PictureSize(file.path), file.size) << file.path;
}

// Emblems and stamps take their own sizes; each must load and fit on the letter's paper.
TEST(PresentationArtFilesTest, EmblemsAndStampsLoadAndFitOnTheLetter) {
    for (const int resource : {2029, 2030, 2031, 2032, 2033, 2034, 2035}) {
        const CSize size = PictureSize("Resources/" + std::to_string(resource) + ".bmp");
        // The lower bounds catch an unreadable file, whose 0 x 0 would pass the upper ones. 360 is
        // also the width of Resources/2028.bmp above.
        EXPECT_GT(size.cx, 0) << resource;
        EXPECT_LE(size.cx, 360) << resource;
        EXPECT_GT(size.cy, 0) << resource;
        EXPECT_LE(size.cy, 120) << resource;
    }
}

TEST(PresentationArtFilesTest, TheStampIsAShortSound) {
    WaveSound wave;
    ASSERT_TRUE(wave.Load(std::string(CORVANE_DATA_DIR) + "/Sounds/UI/Stamp.wav"));
    // Converted to double first, since integer division would turn a sound under a second into 0:
    // 11025 samples at 22050 a second give 0.5.
    const double seconds = double(wave.GetSampleCount()) / wave.GetFormat()->nSamplesPerSec;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
}

} // namespace
