#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The sounds of the messages that appear on the in-game map: a strike report's radio double beep
// over static, a chat line's soft two-note chime and any other report's short teleprinter chatter.
std::vector<int16_t> SynthesiseStrikeReport(uint32_t samplesPerSecond);
std::vector<int16_t> SynthesiseChatChime(uint32_t samplesPerSecond);
std::vector<int16_t> SynthesiseReportChatter(uint32_t samplesPerSecond);

// Writes "StrikeRp.wav", "ChatMsg.wav" and "Message.wav" into the "Sounds/UI" folder, making it when
// needed; false when a file cannot be written.
bool WriteMapMessageSounds(const std::filesystem::path& uiFolder);
