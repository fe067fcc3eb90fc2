/*
 * Builds one list of the side bar's pictures from the path constants in SideBarArtFiles and hands
 * each entry to the shared size check. A second test asks both loaders for files that do not exist
 * and reads the captured trace afterwards.
 */
#include "interface/sidebar/SideBarArtFiles.h"
#include "interface/sidebar/SideBarPictures.h"
#include "mapview/image/AlphaBitmap.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/interface/ArtFileSize.h"
#include "wgui/image/MaskedImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SideBarArtFile {
    // Holds its own copy of the name, so an entry does not depend on how long the text AlphaFile
    // gives back lives.
    std::string path;
    int width;
    int height;
};

std::vector<SideBarArtFile> ExpectedSideBarArt() {
    std::vector<SideBarArtFile> files = {
        {SideBarArtFiles::kSpeed, 64, 100},     {SideBarArtFiles::kZoom, 19, 79},
        {SideBarArtFiles::kVictory, 64, 38},    {SideBarArtFiles::kVictoryLose, 26, 13},
        {SideBarArtFiles::kVictoryWin, 23, 13},
    };
    // Each weather picture goes in twice, as itself and as its alpha file, both at the same square
    // size, so a layer picture without its alpha partner fails the size check.
    const auto addLayer = [&files](const auto& layer) {
        for (const char* file : layer) {
            files.push_back({file, SideBarArtFiles::kWeatherSize, SideBarArtFiles::kWeatherSize});
            files.push_back({SideBarArtFiles::AlphaFile(file), SideBarArtFiles::kWeatherSize,
                             SideBarArtFiles::kWeatherSize});
        }
    };
    addLayer(SideBarArtFiles::kDayBase);
    addLayer(SideBarArtFiles::kNightBase);
    addLayer(SideBarArtFiles::kGround);
    addLayer(SideBarArtFiles::kRain);
    addLayer(SideBarArtFiles::kFog);
    addLayer(SideBarArtFiles::kSnow);
    return files;
}

// The pictures the speed, zoom, victory and weather controls read, at the sizes they are drawn.
TEST(SideBarArtFilesTest, EverySideBarPictureIsThereAtItsSize) {
    const std::vector<SideBarArtFile> files = ExpectedSideBarArt();
    // Five fixed pictures and two entries for each of the 22 layer files make 49. A picture added
    // to a layer or dropped from it changes the count, and this sum must change with it.
    EXPECT_EQ(files.size(), 5u + 2u * (4 + 4 + 5 + 3 + 3 + 3));
    for (const SideBarArtFile& file : files)
        ExpectArtFileSize(file.path, file.width, file.height);
}

// A picture that is not there draws nothing, and the developer's trace names it.
TEST(SideBarArtFilesTest, AMissingPictureLoadsAsNothingAndItsNameIsTraced) {
    // Has to exist before the loads, or their messages would go by uncaught.
    TraceCapture trace;
    const std::unique_ptr<MaskedImage> image =
        SideBarPictures::LoadMasked("Graphics/UI/Gone.bmp", RGB(255, 255, 255));
    EXPECT_FALSE(image->IsLoaded());
    AlphaBitmap layer;
    EXPECT_FALSE(SideBarPictures::LoadAlpha(layer, "Graphics/Weather/Sky/Hail001.bmp"));
    EXPECT_EQ(layer.GetPixelCount(), 0u);
    EXPECT_TRUE(trace.Contains("Graphics/UI/Gone.bmp"));
    EXPECT_TRUE(trace.Contains("Graphics/Weather/Sky/Hail001.bmp"));
}

} // namespace
