/*
 * Finds a sound by name, copies it into a new DirectSound buffer and plays that in place of the
 * one before. One player serves the whole process, keeping its device and a reference to the
 * latest buffer behind a mutex. A synchronous call waits outside that mutex on a reference of its
 * own, so another thread can stop or replace the sound meanwhile.
 */
#include "platform/media/PlaySound.h"

#include "platform/base/Clock.h"
#include "platform/media/AlertTone.h"
#include "platform/media/DSound.h"
#include "platform/media/WaveFile.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr DWORD kWaitStepMilliseconds = 10;

struct Sound {
    WAVEFORMATEX format;
    std::vector<BYTE> samples;
};

// With neither flag the alert tones are tried first, then a file. SND_FILENAME skips the tones and
// SND_ALIAS skips the file, so both together find nothing.
std::optional<Sound> FindSound(LPCSTR name, DWORD flags) {
    if (!(flags & SND_FILENAME))
        if (std::optional<std::vector<BYTE>> tone = platform::AlertToneSamples(name))
            return Sound{platform::AlertToneFormat(), std::move(*tone)};
    if (!(flags & SND_ALIAS)) {
        const platform::WaveFile wave = platform::WaveFile::Read(name);
        if (wave.IsValid())
            return Sound{wave.Format(), {wave.Data().begin(), wave.Data().end()}};
    }
    return std::nullopt;
}

bool IsPlaying(LPDIRECTSOUNDBUFFER buffer) {
    DWORD status = 0;
    return buffer && SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

// One sound at a time on a device of its own, opened when first needed.
class AlertPlayer {
public:
    static AlertPlayer& Instance() {
        static AlertPlayer player;
        return player;
    }

    // Runs at exit: releasing the last reference silences the buffer without asking the clock.
    ~AlertPlayer() {
        if (m_playing)
            m_playing->Release();
        if (m_device)
            m_device->Release();
    }

    // The buffer now playing with a reference for the caller, or null when nothing plays.
    LPDIRECTSOUNDBUFFER Start(Sound& sound, DWORD flags) {
        // The check and the replacement share one lock, so two SND_NOSTOP calls cannot both find
        // the player idle and start.
        std::lock_guard lock(m_mutex);
        if ((flags & SND_NOSTOP) && IsPlaying(m_playing))
            return nullptr;
        // The new buffer is made before the old one is stopped: if that fails, the current sound
        // plays on.
        LPDIRECTSOUNDBUFFER buffer = OpenDevice() ? Filled(sound) : nullptr;
        if (!buffer)
            return nullptr;
        StopPlaying();
        m_playing = buffer;
        m_playing->Play(0, 0, 0);
        // The reference from creation stays with m_playing; this one is the caller's to release.
        m_playing->AddRef();
        return m_playing;
    }

    void Stop() {
        std::lock_guard lock(m_mutex);
        StopPlaying();
    }

private:
    // A failed open leaves m_device null, so the next sound tries again.
    bool OpenDevice() { return m_device || SUCCEEDED(DirectSoundCreate(nullptr, &m_device, nullptr)); }

    LPDIRECTSOUNDBUFFER Filled(Sound& sound) {
        DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(sound.samples.size()), 0,
                                 &sound.format};
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        if (FAILED(m_device->CreateSoundBuffer(&description, &buffer, nullptr)))
            return nullptr;
        LPVOID part = nullptr;
        DWORD bytes = 0;
        // Locking everything from offset 0 cannot wrap, so no second part is needed and `bytes`
        // comes back as the full sample size.
        buffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        std::copy_n(sound.samples.begin(), bytes, static_cast<BYTE*>(part));
        buffer->Unlock(part, bytes, nullptr, 0);
        return buffer;
    }

    void StopPlaying() {
        if (!m_playing)
            return;
        // Release alone would not silence a buffer that a waiting PlaySound still holds. Stop also
        // ends that call's wait.
        m_playing->Stop();
        m_playing->Release();
        m_playing = nullptr;
    }

    std::mutex m_mutex;
    LPDIRECTSOUND m_device = nullptr;
    LPDIRECTSOUNDBUFFER m_playing = nullptr;
};

} // namespace

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
    AlertPlayer& player = AlertPlayer::Instance();
    if (!sound) {
        player.Stop();
        return TRUE;
    }
    std::optional<Sound> found = FindSound(sound, flags);
    if (!found && !(flags & SND_NODEFAULT))
        found = FindSound("SystemDefault", SND_ALIAS);
    LPDIRECTSOUNDBUFFER playing = found ? player.Start(*found, flags) : nullptr;
    if (!playing)
        return FALSE;
    if (!(flags & SND_ASYNC))
        while (IsPlaying(playing))
            Sleep(kWaitStepMilliseconds);
    // The player keeps its own reference, so an asynchronous sound goes on after this.
    playing->Release();
    return TRUE;
}
