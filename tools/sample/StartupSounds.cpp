/*
 * Synthesises the start window's sounds from noise and sine waves and writes them as .wav files.
 * The Synthesise functions return samples at the rate they are given, and WriteStartupSounds
 * passes one rate to both the synthesis and the file header, since a mismatch would change pitch
 * and speed. The random generators have fixed seeds, so a sound doesn't change from run to run.
 */
#include "tools/sample/StartupSounds.h"

#include "tools/sample/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {

constexpr uint32_t kStartupSampleRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// Limits the value before the cast, as a double outside the 16-bit range has no defined result
// there.
int16_t ClampSample(double value) {
    return static_cast<int16_t>(std::clamp(value, -32000.0, 32000.0));
}

// Noise through a two-pole resonator: the narrow band of a field radio's speaker.
class RadioBand {
public:
    // The angle of the poles sets the centre frequency and their radius the width of the band. The
    // radius must stay below 1, or the output would grow without end.
    RadioBand(double centre, uint32_t rate) {
        const double radius = 0.97;
        m_a1 = 2 * radius * std::cos(kTwoPi * centre / rate);
        m_a2 = -radius * radius;
    }
    // Each output feeds the next two, so the samples must come in order through one object. m_y2
    // takes the old m_y1 before that is overwritten.
    double Next(double input) {
        const double output = input + m_a1 * m_y1 + m_a2 * m_y2;
        m_y2 = m_y1;
        m_y1 = output;
        return output;
    }

private:
    double m_a1 = 0;
    double m_a2 = 0;
    double m_y1 = 0;
    double m_y2 = 0;
};

// A squelch click: a few milliseconds of full noise falling away.
void AddSquelch(std::vector<int16_t>& samples, std::size_t at, std::mt19937& random, uint32_t rate) {
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // A fortieth of a second, 551 samples at 22050. The click is added to what is already there
    // and stops at the end of the samples.
    const std::size_t length = rate / 40;
    for (std::size_t index = 0; index < length && at + index < samples.size(); ++index)
        samples[at + index] =
            ClampSample(samples[at + index] + 14000.0 * noise(random) * (1.0 - double(index) / length));
}

} // namespace

// Syllables of band-passed noise with a voiced buzz under them, their pitch and length drawn from
// the variant's own random sequence, over a low hiss.
std::vector<int16_t> SynthesiseRadioChatter(int variant, uint32_t rate) {
    std::mt19937 random(static_cast<uint32_t>(1000 + variant));
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Variant 1 lasts 1.2 seconds and variant 5 lasts 2; their bands centre on 1050 and 1650 Hz.
    const double seconds = 1.0 + 0.2 * variant;
    std::vector<int16_t> samples(static_cast<std::size_t>(seconds * rate));
    RadioBand band(900 + 150 * variant, rate);
    std::size_t position = rate / 10;
    double phase = 0;
    // No syllable starts in the last eighth of a second. The subtraction is unsigned, so the sound
    // must be longer than that, as it is for variants from 1 up.
    while (position < samples.size() - rate / 8) {
        const std::size_t length = static_cast<std::size_t>((0.07 + 0.12 * unit(random)) * rate);
        const double pitch = 110 + 60 * unit(random);
        for (std::size_t index = 0; index < length && position + index < samples.size(); ++index) {
            // Half a sine wave: each syllable swells from zero and falls back, so its edges don't
            // click.
            const double envelope = std::sin(3.14159265 * double(index) / length);
            phase += kTwoPi * pitch / rate;
            // A pulse that is high for about 30% of each cycle, which gives the buzz many
            // overtones. The phase runs on between syllables.
            const double buzz = std::sin(phase) > 0.6 ? 1.0 : -0.3;
            samples[position + index] =
                ClampSample(900 * band.Next(0.6 * noise(random) + 0.5 * buzz) * envelope);
        }
        // Leaves a gap of 0.03 to 0.12 seconds before the next syllable.
        position += length + static_cast<std::size_t>(0.03 * rate * (1 + 3 * unit(random)));
    }
    // The hiss is added over the whole length, so the gaps between syllables carry it too.
    for (int16_t& sample : samples)
        sample = ClampSample(sample + 1200 * noise(random));
    AddSquelch(samples, 0, random, rate);
    // Starts one click length before the end, so the closing click finishes on the last sample.
    AddSquelch(samples, samples.size() - rate / 40, random, rate);
    return samples;
}

// A short bright tick: a decaying 3 kHz ping.
std::vector<int16_t> SynthesiseSwitchTick(uint32_t rate) {
    std::vector<int16_t> samples(rate / 40);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double time = double(index) / rate;
        // By the end of the 25 ms the decay has reached exp(-10), so the tick stops without an
        // audible cut.
        samples[index] = ClampSample(16000 * std::sin(kTwoPi * 3000 * time) * std::exp(-time * 400));
    }
    return samples;
}

// A heavier snap: a noise transient over a falling low thump.
std::vector<int16_t> SynthesiseSwitchClick(uint32_t rate) {
    std::mt19937 random(77);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<int16_t> samples(rate * 3 / 40);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double time = double(index) / rate;
        // The pitch falls from 180 Hz by 1800 Hz per second, to 45 Hz at the end of the 75 ms. A
        // sound longer than 100 ms would take it through zero and up again.
        const double thump = std::sin(kTwoPi * (180 - 900 * time) * time) * std::exp(-time * 60);
        samples[index] = ClampSample(20000 * (0.7 * thump + 0.5 * noise(random) * std::exp(-time * 300)));
    }
    return samples;
}

bool WriteStartupSounds(const std::filesystem::path& startupFolder) {
    std::error_code error;
    std::filesystem::create_directories(startupFolder, error);
    bool written = true;
    // A failed file doesn't stop the rest: every file is tried, and one failure makes the result
    // false.
    for (int variant = 1; variant <= 5; ++variant)
        written &= WriteWaveFile(startupFolder / ("Radio" + std::to_string(variant) + ".wav"),
                                 SynthesiseRadioChatter(variant, kStartupSampleRate), kStartupSampleRate);
    written &= WriteWaveFile(startupFolder / "Switch1.wav", SynthesiseSwitchTick(kStartupSampleRate),
                             kStartupSampleRate);
    written &= WriteWaveFile(startupFolder / "Switch2.wav", SynthesiseSwitchClick(kStartupSampleRate),
                             kStartupSampleRate);
    return written;
}
