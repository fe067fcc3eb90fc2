#pragma once

#include "mapview/DirectSoundResult.h"
#include "platform/base/WinTypes.h"
#include "platform/media/DSound.h"

// The program's sound device, made on first use and released at exit. Until Create succeeds (never,
// on a machine without sound) there is no device, and callers load and play no sound.
class DirectSound {
public:
    static DirectSound& Instance();
    ~DirectSound();
    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    // Opens the default device; a device already open stays.
    bool Create();
    bool IsCreated() const { return m_sound != nullptr; }
    bool SetCooperativeLevel(HWND window, DWORD level);
    const DirectSoundResult& GetResult() const { return m_result; }

    // For DirectSoundBuffer, which keeps the result: the new buffer goes to `buffer`.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC& description, LPDIRECTSOUNDBUFFER& buffer);
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER& duplicate);

private:
    DirectSound() = default;

    LPDIRECTSOUND m_sound = nullptr;
    DirectSoundResult m_result;
};
