/*
 * Synthesises the combat sounds and writes them as .wav files. WriteSampleSounds pairs each shape
 * in kShapes with each group in kGroups, has SynthesiseBurst compute the samples of every variant,
 * and passes them through BuildWaveFile to disk. One seed counter runs through the whole walk, so
 * the sounds depend on the order of both tables. Seven variants for each of eleven kinds make 77
 * files.
 */
#include "tools/sample/SampleSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

namespace {

constexpr uint32_t kSamplesPerSecond = 22050;

// What a kind sounds like: a burst of noise, smoothed to make it duller, over a falling tone.
struct BurstShape {
    const char* folder;
    double seconds;   // length of the loudest group's burst
    double decay;     // per second; larger fades faster
    double smoothing; // 0 keeps the noise sharp, towards 1 makes it a rumble
    double toneHz;    // 0 for none
};

constexpr std::array<BurstShape, 11> kShapes = {{
    {"Weapons/SmlArms", 0.15, 40.0, 0.1, 0.0},
    {"Weapons/RPG", 0.6, 8.0, 0.5, 180.0},
    {"Weapons/AntiTank", 0.5, 10.0, 0.4, 120.0},
    {"Weapons/Mortar", 0.8, 6.0, 0.7, 90.0},
    {"Weapons/SmlCan", 0.4, 12.0, 0.5, 150.0},
    {"Weapons/MedCan", 0.7, 7.0, 0.7, 100.0},
    {"Weapons/LrgCan", 1.0, 5.0, 0.85, 70.0},
    {"Weapons/Rocket", 1.0, 4.0, 0.6, 220.0},
    {"Weapons/Flame", 1.2, 2.5, 0.3, 0.0},
    {"Events/Bridge", 1.6, 2.0, 0.9, 50.0},
    {"Events/Strike", 1.4, 3.0, 0.8, 300.0},
}};

// A group: its folder (empty for the kind's own), how many variants, how loud and how long.
struct Group {
    const char* folder;
    int variants;
    double loudness;
    double length;
};

// Loudness scales the samples and length scales the shape's seconds, so only "Heavy" lasts the
// full time its shape gives.
constexpr std::array<Group, 4> kGroups = {{
    {"", 2, 0.5, 0.6},
    {"Light", 2, 0.4, 0.5},
    {"Medium", 1, 0.6, 0.75},
    {"Heavy", 2, 0.85, 1.0},
}};

// Writes the lowest byte first, as the RIFF format requires: 22050, which is 0x5622, becomes 22 56
// 00 00 in four bytes.
void AppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads exactly four characters, so a shorter tag must be padded, as "fmt " is with its space.
void AppendTag(std::vector<uint8_t>& bytes, const char* tag) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

// Each variant starts its noise from its own seed, so no two files are alike.
std::vector<int16_t> SynthesiseBurst(const BurstShape& shape, const Group& group, uint32_t seed) {
    // The fraction is cut off: a "Light" small-arms burst has 0.15 * 0.5 * 22050 = 1653.75, so
    // 1653 samples.
    const auto count = static_cast<size_t>(shape.seconds * group.length * kSamplesPerSecond);
    std::vector<int16_t> samples(count);
    // Unsigned arithmetic wraps here by design. The large multiplier sets neighbouring seeds far
    // apart, and the same seed gives the same burst on every run.
    uint32_t noise = seed * 2654435761u + 1;
    double smoothed = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSamplesPerSecond;
        noise = noise * 1664525u + 1013904223u;
        // Drops the generator's low bits, which are its least random, and maps the remaining 24
        // from 0..16777215 to the range from -1 up to just below 1.
        const double white = static_cast<double>(noise >> 8) / (1 << 23) - 1.0;
        // A one-pole low-pass filter: at 0.85 each sample keeps 85% of the last value and takes
        // 15% of the new noise.
        smoothed = shape.smoothing * smoothed + (1.0 - shape.smoothing) * white;
        // Dividing the time by a growing term makes the pitch fall as 1 / (1 + 2t) squared: a 300
        // Hz tone is down to 75 Hz after half a second.
        const double tone = shape.toneHz > 0.0
                                ? 0.5 * std::sin(2.0 * std::numbers::pi * shape.toneHz * t / (1.0 + 2.0 * t))
                                : 0.0;
        // Fades in over 2 ms, about 44 samples, so the burst doesn't begin with a jump.
        const double attack = std::min(1.0, t * 500.0);
        const double value = group.loudness * attack * std::exp(-shape.decay * t) * (smoothed + tone);
        // Noise and tone together can reach 1.5, and 1.275 at the "Heavy" loudness, so the clamp
        // keeps the product within 16 bits.
        samples[i] = static_cast<int16_t>(std::clamp(value, -1.0, 1.0) * 32767.0);
    }
    return samples;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, uint32_t samplesPerSecond) {
    constexpr uint32_t kBlockAlign = 2;
    const auto dataSize = static_cast<uint32_t>(samples.size() * kBlockAlign);
    constexpr uint32_t kHeaderSize = 44;
    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderSize + dataSize);
    AppendTag(bytes, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 1000 samples give 2000 data
    // bytes and a size of 2036.
    AppendLittleEndian(bytes, kHeaderSize - 8 + dataSize, 4);
    AppendTag(bytes, "WAVE");
    AppendTag(bytes, "fmt ");
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2); // PCM
    AppendLittleEndian(bytes, 1, 2); // mono
    AppendLittleEndian(bytes, samplesPerSecond, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with each other.
    AppendLittleEndian(bytes, samplesPerSecond * kBlockAlign, 4);
    AppendLittleEndian(bytes, kBlockAlign, 2);
    AppendLittleEndian(bytes, 16, 2);
    AppendTag(bytes, "data");
    AppendLittleEndian(bytes, dataSize, 4);
    for (int16_t sample : samples)
        AppendLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}

bool WriteWaveFile(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                   uint32_t samplesPerSecond) {
    return WriteFile(path, BuildWaveFile(samples, samplesPerSecond));
}

bool WriteSampleSounds(const std::filesystem::path& inGameFolder) {
    uint32_t seed = 0;
    for (const BurstShape& shape : kShapes) {
        for (const Group& group : kGroups) {
            const std::filesystem::path folder = inGameFolder / shape.folder / group.folder;
            // The error isn't looked at, because a folder that couldn't be made shows up when the
            // file in it fails to open.
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            const std::string stem = *group.folder ? group.folder : "Shot";
            for (int variant = 1; variant <= group.variants; ++variant) {
                // The seed goes up before each file, so a row or variant added in the middle
                // changes the noise of all files after it. The first failure ends the walk and
                // leaves the earlier files in place.
                if (!WriteWaveFile(folder / (stem + std::to_string(variant) + ".wav"),
                                   SynthesiseBurst(shape, group, ++seed), kSamplesPerSecond))
                    return false;
            }
        }
    }
    return true;
}
