#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A rubber stamp coming down on paper on a desk: a dull thud with a short papery slap over it.
std::vector<int16_t> SynthesiseStamp(uint32_t samplesPerSecond);

// Writes "Stamp.wav" into the "Sounds/UI" folder, making it when needed; false when it cannot be
// written.
bool WriteStampSound(const std::filesystem::path& uiFolder);
