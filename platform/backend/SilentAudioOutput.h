#pragma once

// The headless back end's sound device: nothing is heard, but the sounds move on as the platform
// clock moves, so that a test under a fake clock sees a sound play and finish.

#include "platform/backend/AudioOutput.h"

#include <cstdint>
#include <mutex>

namespace platform {

class SilentAudioOutput final : public AudioOutput {
public:
    explicit SilentAudioOutput(AudioSource& source);

    void Update() override;

private:
    AudioSource& m_source;
    std::mutex m_mutex;
    std::uint64_t m_start;
    std::uint64_t m_framesPulled = 0;
};

} // namespace platform
