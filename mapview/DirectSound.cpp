/*
 * Holds the program's one DirectSound device and forwards calls to it, answering
 * DSERR_UNINITIALIZED while there is none.
 */
#include "mapview/DirectSound.h"

DirectSound& DirectSound::Instance() {
    static DirectSound sound;
    return sound;
}

DirectSound::~DirectSound() {
    if (m_sound)
        m_sound->Release();
}

bool DirectSound::Create() {
    // An open device counts as DS_OK, so a repeated call does not open a second one.
    return m_result.Keep(m_sound ? DS_OK : DirectSoundCreate(nullptr, &m_sound, nullptr));
}

bool DirectSound::SetCooperativeLevel(HWND window, DWORD level) {
    return m_result.Keep(m_sound ? m_sound->SetCooperativeLevel(window, level) : DSERR_UNINITIALIZED);
}

// Returns the code without touching m_result, which records device calls only.
HRESULT DirectSound::CreateSoundBuffer(const DSBUFFERDESC& description, LPDIRECTSOUNDBUFFER& buffer) {
    return m_sound ? m_sound->CreateSoundBuffer(&description, &buffer, nullptr) : DSERR_UNINITIALIZED;
}

HRESULT DirectSound::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER& duplicate) {
    return m_sound ? m_sound->DuplicateSoundBuffer(original, &duplicate) : DSERR_UNINITIALIZED;
}
