#pragma once

// The system's alert sounds, made in code as short tones: "SystemExclamation", "SystemAsterisk",
// "SystemHand", "SystemQuestion" and "SystemDefault" (names compared without regard to case).

#include "platform/base/WinTypes.h"
#include "platform/media/WaveFormat.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// 16-bit mono samples in AlertToneFormat; none for another name.
std::optional<std::vector<BYTE>> AlertToneSamples(std::string_view alias);
WAVEFORMATEX AlertToneFormat();

} // namespace platform
