#pragma once

#include "mapview/DirectSoundResult.h"
#include "platform/base/WinTypes.h"
#include "platform/media/DSound.h"
#include "platform/media/WaveFormat.h"

#include <filesystem>
#include <memory>

class DirectSound;

// One sound buffer of the program's device. Every operation keeps the interface's result and
// answers true on DS_OK; without a buffer (before Create or Duplicate, after Release) each answers
// false with DSERR_UNINITIALIZED.
class DirectSoundBuffer {
public:
    DirectSoundBuffer() = default;
    ~DirectSoundBuffer();
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    // A buffer of `sampleCount` blocks of `format` (WaveBlockSize); the current play position is
    // always asked for.
    bool Create(DirectSound& sound, DWORD flags, DWORD sampleCount, const WAVEFORMATEX& format);
    // Shares the other buffer's samples, made by the other's device.
    bool Duplicate(const DirectSoundBuffer& other);
    bool Release();

    bool GetStatus(DWORD& status);
    bool GetFrequency(DWORD& frequency);
    bool SetFrequency(DWORD frequency);
    // Hundredths of a decibel, -10000 to 0.
    bool SetVolume(LONG volume);
    bool SetCurrentPosition(DWORD offset);
    bool Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2, DWORD* bytes2,
              DWORD flags);
    bool Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2);
    // From the current position, looping when the looping flag is set.
    bool Play();
    bool Stop();

    void SetLooping(bool looping) { m_looping = looping; }
    const DirectSoundResult& GetResult() const { return m_result; }

private:
    template <class Operation>
    bool Call(Operation operation);
    // Takes `buffer` from `owner` in place of the one held.
    bool Take(DirectSound& owner, HRESULT result, LPDIRECTSOUNDBUFFER buffer);

    LPDIRECTSOUNDBUFFER m_buffer = nullptr;
    DirectSound* m_owner = nullptr;
    bool m_looping = false;
    DirectSoundResult m_result;
};

// A buffer of the flags holding the whole .wav file; null when the device has no sound, the file is
// missing or damaged, or its data does not fill whole sample blocks.
std::unique_ptr<DirectSoundBuffer> LoadWaveBuffer(DirectSound& sound, const std::filesystem::path& path,
                                                  DWORD flags);
