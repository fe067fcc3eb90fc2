/*
 * Makes the sound of a stamp hitting a desk from a falling sine and a burst of filtered noise,
 * then writes it as a wave file.
 */
#include "tools/art/StampSound.h"

#include "tools/sample/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <random>

std::vector<int16_t> SynthesiseStamp(uint32_t rate) {
    std::vector<int16_t> samples(rate * 35 / 100);
    std::mt19937 random(2032);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // Summed up sample by sample, so the wave stays unbroken while the pitch drops from 140 to 60
    // in an eighth of a second.
    double phase = 0;
    double lowPassed = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double seconds = double(index) / rate;
        // The thud falls in pitch as the desk gives; the slap is bright noise for a few milliseconds.
        phase += 6.283185307179586 * (140.0 - 80.0 * std::min(seconds * 8, 1.0)) / rate;
        const double thud = std::sin(phase) * std::exp(-seconds * 22);
        lowPassed += 0.35 * (noise(random) - lowPassed);
        const double slap = lowPassed * std::exp(-seconds * 90);
        // Both parts at full strength could reach 39000, beyond 16 bits, hence the limit before
        // the cast.
        samples[index] =
            static_cast<int16_t>(std::clamp(26000 * (0.8 * thud + 0.7 * slap), -32000.0, 32000.0));
    }
    return samples;
}

bool WriteStampSound(const std::filesystem::path& uiFolder) {
    std::error_code error;
    std::filesystem::create_directories(uiFolder, error);
    constexpr uint32_t kRate = 22050;
    return WriteWaveFile(uiFolder / "Stamp.wav", SynthesiseStamp(kRate), kRate);
}
