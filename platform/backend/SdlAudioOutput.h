#pragma once

// The SDL sound device: SDL's audio thread pulls stereo 16-bit frames from the source. Open fails
// (null) when SDL finds no sound device, and the program then runs silent.

#include "platform/backend/AudioOutput.h"

#include <cstdint>
#include <memory>

namespace platform {

class SdlAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<SdlAudioOutput> Open(AudioSource& source);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Update() override {}

private:
    explicit SdlAudioOutput(std::uint32_t device) : m_device(device) {}

    std::uint32_t m_device;
};

} // namespace platform
