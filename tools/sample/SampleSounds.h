#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A .wav file of 16-bit mono PCM samples: the RIFF header, a 16-byte "fmt " chunk and the "data"
// chunk.
std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, uint32_t samplesPerSecond);

// Writes the samples as a .wav file; false when it cannot be written.
bool WriteWaveFile(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                   uint32_t samplesPerSecond);

// Writes the combat sounds under the given "Sounds/InGame" folder: for every weapon and event kind a
// few bursts in the kind's folder and, in its "Light", "Medium" and "Heavy" folders, ones that grow
// louder and longer with the intensity. All are synthesised noise and tone bursts. False when a file
// cannot be written.
bool WriteSampleSounds(const std::filesystem::path& inGameFolder);
