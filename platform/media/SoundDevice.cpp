/*
 * Checks what the caller asks for and makes sound devices and buffers. DirectSoundCreate opens a
 * mixer on the current back end and gives it to a device, which shares it with the buffers it
 * creates; a duplicate takes the mixer of its original. New buffers hold silence until they are
 * filled through Lock.
 */
#include "platform/media/SoundDevice.h"

#include "platform/media/SoundBuffer.h"

#include <vector>

namespace platform {

namespace {

bool IsPlayable(const WAVEFORMATEX& format) {
    const bool bitsKnown = format.wBitsPerSample == 8 || format.wBitsPerSample == 16;
    // The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4. The
    // rate limits are those of SetFrequency, so going back to the recorded rate stays in range.
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           bitsKnown && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// The format pointer is tested before IsPlayable reads through it. Bad sizes and unplayable
// formats get different errors.
HRESULT CheckDescription(const DSBUFFERDESC& description) {
    if (description.dwSize != sizeof(DSBUFFERDESC) || !description.lpwfxFormat ||
        description.dwBufferBytes < DSBSIZE_MIN || description.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    return IsPlayable(*description.lpwfxFormat) ? DS_OK : DSERR_BADFORMAT;
}

SoundVoice SilentVoice(const DSBUFFERDESC& description) {
    const WAVEFORMATEX& format = *description.lpwfxFormat;
    // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed and silent at 0.
    const BYTE silence = format.wBitsPerSample == 8 ? 0x80 : 0;
    SoundVoice voice;
    voice.samples = std::make_shared<std::vector<BYTE>>(description.dwBufferBytes, silence);
    voice.channels = format.nChannels;
    voice.bitsPerSample = format.wBitsPerSample;
    voice.recordedFrequency = format.nSamplesPerSec;
    voice.frequency = format.nSamplesPerSec;
    return voice;
}

} // namespace

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* description, LPDIRECTSOUNDBUFFER* buffer,
                                       LPUNKNOWN outer) {
    if (!description || !buffer)
        return DSERR_INVALIDPARAM;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (const HRESULT check = CheckDescription(*description); FAILED(check))
        return check;
    *buffer = new SoundBuffer(m_mixer, description->dwFlags, SilentVoice(*description));
    return DS_OK;
}

HRESULT SoundDevice::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) {
    // The cast gives null both for a null original and for a buffer of another class, so one test
    // refuses both.
    auto* ours = dynamic_cast<SoundBuffer*>(original);
    if (!ours || !duplicate)
        return DSERR_INVALIDPARAM;
    *duplicate = ours->Duplicate();
    return DS_OK;
}

HRESULT SoundDevice::SetCooperativeLevel(HWND, DWORD level) {
    return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
}

} // namespace platform

// The result is set to null before the remaining checks, so a failed call leaves no stale pointer;
// AlertPlayer relies on this to try again.
HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, LPUNKNOWN outer) {
    if (!sound)
        return DSERR_INVALIDPARAM;
    *sound = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (device)
        return DSERR_NODRIVER;
    std::shared_ptr<platform::SoundMixer> mixer = platform::SoundMixer::Open(*platform::CurrentBackend());
    if (!mixer)
        return DSERR_NODRIVER;
    *sound = new platform::SoundDevice(std::move(mixer));
    return DS_OK;
}
