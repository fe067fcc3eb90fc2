#include "interface/sidebar/SideBarArtFiles.h"
#include "tests/interface/ArtFileSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SideBarArtFile {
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
    EXPECT_EQ(files.size(), 5u + 2u * (4 + 4 + 5 + 3 + 3 + 3));
    for (const SideBarArtFile& file : files)
        ExpectArtFileSize(file.path, file.width, file.height);
}

} // namespace
