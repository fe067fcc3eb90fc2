#pragma once

// The sound device that DirectSoundCreate gives: it makes buffers that play through its mixer. The
// mixer lives on while any buffer does, so buffers stay usable after the device is released.

#include "platform/media/DSound.h"
#include "platform/media/ReferenceCounted.h"
#include "platform/media/SoundMixer.h"

#include <memory>

namespace platform {

class SoundDevice final : public ReferenceCounted<IDirectSound> {
public:
    explicit SoundDevice(std::shared_ptr<SoundMixer> mixer) : m_mixer(std::move(mixer)) {}

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, LPDIRECTSOUNDBUFFER* buffer,
                              LPUNKNOWN outer) override;
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override;
    // The level is checked and has no further effect: our output is shared by all programs.
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

private:
    std::shared_ptr<SoundMixer> m_mixer;
};

} // namespace platform
