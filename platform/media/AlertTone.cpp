/*
 * Synthesises alert sounds as 16-bit PCM, low byte first. A name is looked up in a fixed table and
 * its notes are appended one after another, each a sine wave under an envelope. AlertToneFormat
 * describes these bytes, so it must change together with AppendNote.
 */
#include "platform/media/AlertTone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <strings.h>

namespace platform {

namespace {

constexpr DWORD kSamplesPerSecond = 22050;
// Each note swells in and dies away over this many samples (about 5 ms), so that it does not click.
constexpr int kEdgeSamples = 110;
constexpr double kLoudness = 0.4;

struct Note {
    double hertz;
    int milliseconds;
};

struct Alert {
    const char* alias;
    std::initializer_list<Note> notes;
};

const Alert kAlerts[] = {
    {"SystemDefault", {{880, 120}}},
    {"SystemAsterisk", {{1320, 90}, {1760, 140}}},
    {"SystemExclamation", {{988, 110}, {740, 170}}},
    {"SystemHand", {{330, 140}, {220, 260}}},
    {"SystemQuestion", {{660, 110}, {880, 160}}},
};

void AppendNote(const Note& note, std::vector<BYTE>& samples) {
    // 120 ms gives 22050 * 120 / 1000 = 2646 samples, or 5292 bytes.
    const int count = static_cast<int>(kSamplesPerSecond) * note.milliseconds / 1000;
    for (int index = 0; index < count; ++index) {
        // The smallest term wins: sample 55 has half volume, and notes shorter than two edges
        // never reach full volume.
        const double envelope = std::min({1.0, static_cast<double>(index) / kEdgeSamples,
                                          static_cast<double>(count - index) / kEdgeSamples});
        const double wave = std::sin(2 * std::numbers::pi * note.hertz * index / kSamplesPerSecond);
        // Peaks stay near 0.4 * 32767 = 13107, well inside 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(wave * envelope * kLoudness * 32767));
        samples.push_back(static_cast<BYTE>(value & 0xFF));
        samples.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
    }
}

} // namespace

std::optional<std::vector<BYTE>> AlertToneSamples(std::string_view alias) {
    const auto alert = std::find_if(std::begin(kAlerts), std::end(kAlerts), [alias](const Alert& candidate) {
        const std::string_view name = candidate.alias;
        // Sizes are compared first because strncasecmp reads up to name.size() characters, which a
        // shorter alias does not have.
        return name.size() == alias.size() && strncasecmp(name.data(), alias.data(), name.size()) == 0;
    });
    if (alert == std::end(kAlerts))
        return std::nullopt;
    std::vector<BYTE> samples;
    for (const Note& note : alert->notes)
        AppendNote(note, samples);
    return samples;
}

WAVEFORMATEX AlertToneFormat() {
    constexpr WORD kBlockAlign = 2;
    return WAVEFORMATEX{
        WAVE_FORMAT_PCM, 1, kSamplesPerSecond, kSamplesPerSecond * kBlockAlign, kBlockAlign, 16, 0};
}

} // namespace platform
