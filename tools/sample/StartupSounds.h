#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The start window's sounds: five bursts of radio chatter (noisy voice-like syllables between squelch
// clicks, 1 to 2 seconds each), the hover tick and the press click.
std::vector<int16_t> SynthesiseRadioChatter(int variant, uint32_t samplesPerSecond);
std::vector<int16_t> SynthesiseSwitchTick(uint32_t samplesPerSecond);
std::vector<int16_t> SynthesiseSwitchClick(uint32_t samplesPerSecond);

// Writes "Radio1.wav" to "Radio5.wav", "Switch1.wav" and "Switch2.wav" into the "Sounds/Startup"
// folder; false when a file cannot be written.
bool WriteStartupSounds(const std::filesystem::path& startupFolder);
