/*
 * Checks the files the start window depends on: pictures by width and height, sounds by their
 * length in seconds. The lengths come from the loaded samples and the sample rate, so a file that
 * is present but cut short or overlong fails too.
 */
#include "mapview/WaveSound.h"
#include "tests/interface/ArtFileSize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ArtFile {
    const char* path;
    int width;
    int height;
};

// The pictures the start window, the controller and the nameplate read, at the sizes they are drawn.
TEST(StartupArtFilesTest, EveryStartWindowPictureIsThereAtItsSize) {
    const ArtFile files[] = {
        {"Graphics/Startup/Startup.bmp", 800, 600},
        {"Graphics/Startup/DialNew.bmp", 120, 120},
        {"Graphics/Startup/DialLoad.bmp", 120, 120},
        {"Graphics/Startup/DialHost.bmp", 120, 120},
        {"Graphics/Startup/DialJoin.bmp", 120, 120},
        {"Graphics/Startup/RedNew.bmp", 64, 48},
        {"Graphics/Startup/RedLoad.bmp", 64, 48},
        {"Graphics/Startup/RedHost.bmp", 64, 48},
        {"Graphics/Startup/RedJoin.bmp", 64, 48},
        {"Graphics/Startup/RedAbout.bmp", 64, 48},
        {"Graphics/Startup/RedQuit.bmp", 64, 48},
        {"Graphics/Startup/In_About.bmp", 56, 40},
        {"Graphics/Startup/In_Quit.bmp", 56, 40},
        {"Resources/143.bmp", 85, 23},
        {"Resources/101.bmp", 32, 32},
        {"Resources/128.bmp", 32, 32},
    };
    for (const ArtFile& file : files)
        ExpectArtFileSize(file.path, file.width, file.height);
}

// Radio chatter lasts one to two seconds; the switch sounds are short.
TEST(StartupArtFilesTest, EveryStartWindowSoundLoadsAndLastsAsLongAsItShould) {
    const std::string folder = std::string(CORVANE_DATA_DIR) + "/Sounds/Startup/";
    for (int radio = 1; radio <= 5; ++radio) {
        WaveSound wave;
        // An assertion rather than an expectation, because the format read below means nothing
        // after a failed load. It ends the whole test, so the sounds that follow are not tried.
        ASSERT_TRUE(wave.Load(folder + "Radio" + std::to_string(radio) + ".wav")) << radio;
        // The count becomes a double before the division, or the fraction would be lost: 16537
        // samples at 11025 a second are about 1.5 seconds, where whole numbers would give 1.
        const double seconds = double(wave.GetSampleCount()) / wave.GetFormat()->nSamplesPerSec;
        EXPECT_GE(seconds, 1.0) << radio;
        EXPECT_LE(seconds, 2.0) << radio;
    }
    for (const char* name : {"Switch1.wav", "Switch2.wav"}) {
        WaveSound wave;
        ASSERT_TRUE(wave.Load(folder + name)) << name;
        // The limit itself is too long: at 11025 samples a second 2204 samples pass and 2205,
        // exactly 0.2 seconds, fail.
        EXPECT_LT(double(wave.GetSampleCount()) / wave.GetFormat()->nSamplesPerSec, 0.2) << name;
    }
}

} // namespace
