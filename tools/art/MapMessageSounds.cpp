/*
 * Synthesises three short sounds as signed 16-bit samples and writes them as wave files. Each
 * generator sizes its buffer from the sample rate, mixes tones, noise or clicks into it and clamps
 * the values as they are stored. The noise generators use fixed seeds, so the same build produces
 * the same sounds again. WriteMapMessageSounds runs all three at one shared rate and merges their
 * results into one answer.
 */
#include "tools/art/MapMessageSounds.h"

#include "tools/sample/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr uint32_t kMessageSampleRate = 22050;
constexpr double kMessageTwoPi = 6.283185307179586;

// The clamp must come before the cast, since converting a double outside the range of int16_t is
// undefined.
int16_t MessageSample(double value) {
    return static_cast<int16_t>(std::clamp(value, -32000.0, 32000.0));
}

// A tone that rises in 5 ms and falls in 20 ms, so that it starts and ends without a click.
double ToneEnvelope(double time, double length) {
    // The lower of the two ramps wins, so a tone shorter than 25 ms does not reach full level.
    const double attack = std::min(1.0, time / 0.005);
    const double release = std::min(1.0, (length - time) / 0.02);
    return std::max(0.0, std::min(attack, release));
}

// Adds a tone of the frequency from the start second for the length in seconds.
void AddTone(std::vector<int16_t>& samples, uint32_t rate, double start, double length, double frequency,
             double loudness) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    // The second bound cuts off a tone that would run past the end of the buffer.
    for (std::size_t index = 0; index < count && first + index < samples.size(); ++index) {
        const double time = double(index) / rate;
        // The octave at a quarter strength lets the peak approach 1.25 times the loudness.
        const double tone = std::sin(kMessageTwoPi * frequency * time) +
                            0.25 * std::sin(kMessageTwoPi * 2 * frequency * time);
        samples[first + index] =
            MessageSample(samples[first + index] + loudness * tone * ToneEnvelope(time, length));
    }
}

} // namespace

// Two square-edged beeps of a field radio's call tone over a falling hiss of static.
std::vector<int16_t> SynthesiseStrikeReport(uint32_t rate) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<int16_t> samples(rate * 3 / 4);
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double time = double(index) / rate;
        samples[index] = MessageSample(2500 * noise(random) * std::exp(-time * 3));
    }
    for (double start : {0.05, 0.3}) {
        const auto first = static_cast<std::size_t>(start * rate);
        // A sixth of a second, so the beeps last from 0.05 to about 0.22 s and from 0.3 to about
        // 0.47 s and do not overlap.
        const std::size_t count = rate / 6;
        for (std::size_t index = 0; index < count && first + index < samples.size(); ++index) {
            const double time = double(index) / rate;
            const double square = std::sin(kMessageTwoPi * 1250 * time) >= 0 ? 1.0 : -1.0;
            samples[first + index] = MessageSample(samples[first + index] +
                                                   7000 * square * ToneEnvelope(time, double(count) / rate));
        }
    }
    return samples;
}

// A soft rising fifth, as a bell would ring it.
std::vector<int16_t> SynthesiseChatChime(uint32_t rate) {
    std::vector<int16_t> samples(rate / 2);
    // The notes overlap from 0.16 to 0.22 s. Even there the sum stays below 1.25 * (9000 + 8000) =
    // 21250, well inside the clamp.
    AddTone(samples, rate, 0.0, 0.22, 880, 9000);
    AddTone(samples, rate, 0.16, 0.32, 1320, 8000);
    // One decay runs over both notes after mixing, down to about 37 percent at the end.
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] = MessageSample(samples[index] * std::exp(-double(index) / rate * 2));
    return samples;
}

// A quick run of dry clicks of uneven spacing, as a teleprinter starting a line.
std::vector<int16_t> SynthesiseReportChatter(uint32_t rate) {
    std::mt19937 random(909);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::uniform_real_distribution<double> gap(0.025, 0.06);
    std::vector<int16_t> samples(rate * 2 / 5);
    double start = 0.01;
    while (start < 0.33) {
        const auto first = static_cast<std::size_t>(start * rate);
        const std::size_t count = rate / 100;
        for (std::size_t index = 0; index < count && first + index < samples.size(); ++index) {
            const double time = double(index) / rate;
            const double click = 0.6 * noise(random) + std::sin(kMessageTwoPi * 2200 * time);
            // A plain assignment is enough here: a click lasts 10 ms and the gaps are at least 25
            // ms, so clicks do not overlap.
            samples[first + index] = MessageSample(12000 * click * std::exp(-time * 600));
        }
        start += gap(random);
    }
    return samples;
}

bool WriteMapMessageSounds(const std::filesystem::path& uiFolder) {
    std::error_code error;
    // With an error code the call reports failure without a filesystem exception; the result of
    // this function rests on the writes alone.
    std::filesystem::create_directories(uiFolder, error);
    bool written = WriteWaveFile(uiFolder / "StrikeRp.wav", SynthesiseStrikeReport(kMessageSampleRate),
                                 kMessageSampleRate);
    // Unlike &&, the &= still evaluates its right side after a failure, so all three files are
    // attempted.
    written &=
        WriteWaveFile(uiFolder / "ChatMsg.wav", SynthesiseChatChime(kMessageSampleRate), kMessageSampleRate);
    written &= WriteWaveFile(uiFolder / "Message.wav", SynthesiseReportChatter(kMessageSampleRate),
                             kMessageSampleRate);
    return written;
}
