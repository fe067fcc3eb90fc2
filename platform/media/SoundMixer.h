#pragma once

// Plays sound buffers' voices through the back end's sound output. Voices are started and stopped
// from the program's threads while the output pulls from its own, so every change to a voice is made
// while holding the mixer.

#include "platform/backend/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/media/SoundVoice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class SoundMixer final : public AudioSource {
public:
    // Null when the back end has no sound output.
    static std::shared_ptr<SoundMixer> Open(Backend& backend);

    // Brings the voices up to the present, then keeps the output from pulling until released.
    std::unique_lock<std::mutex> Hold();
    // Both with the mixer held.
    void Start(SoundVoice& voice);
    void Stop(SoundVoice& voice);
    // Takes a voice out for good without bringing the others up to the present first, so that a
    // buffer can go at exit, after the clock has gone.
    void Drop(SoundVoice& voice);

    void Mix(std::int16_t* frames, std::size_t frameCount) override;
    void Advance(std::size_t frameCount) override;

private:
    SoundMixer() = default;

    void ForgetFinished();

    std::mutex m_mutex;
    std::vector<SoundVoice*> m_playing;
    std::vector<float> m_mixed;
    // Last, so that it stops pulling before the rest goes.
    std::unique_ptr<AudioOutput> m_output;
};

} // namespace platform
