#pragma once

// A secondary sound buffer: its samples (shared with its duplicates) and its own voice in a mixer.

#include "platform/media/DSound.h"
#include "platform/media/ReferenceCounted.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundVoice.h"

#include <memory>

namespace platform {

class SoundBuffer final : public ReferenceCounted<IDirectSoundBuffer> {
public:
    // `voice` stopped at its start.
    SoundBuffer(std::shared_ptr<SoundMixer> mixer, DWORD flags, SoundVoice voice);
    ~SoundBuffer() override;

    // A new buffer on the same samples with this one's settings, stopped at the start.
    SoundBuffer* Duplicate();

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD offset) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;

private:
    bool Controls(DWORD capability) const { return (m_flags & capability) != 0; }
    // Whether [part, part + bytes) lies inside the samples.
    bool Holds(LPCVOID part, DWORD bytes) const;
    DWORD Size() const { return static_cast<DWORD>(m_voice.samples->size()); }

    std::shared_ptr<SoundMixer> m_mixer;
    DWORD m_flags;
    SoundVoice m_voice;
};

} // namespace platform
