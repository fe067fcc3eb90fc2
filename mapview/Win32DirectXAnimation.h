#pragma once

#include "foundation/KSAnimation.h"
#include "foundation/ThreadResource.h"
#include "mapview/Win32DirectXSoundCollection.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class DirectSoundBuffer;

// The game's animation and sound service: plays the combat sounds through the sound device. Each
// kind of fire has its sounds in a folder of its own, with louder variants in "Light", "Medium" and
// "Heavy"; a shot plays one of them at random at a slightly varied pitch. The game event thread
// plays while the interface thread pauses, resumes and stops, so all of it runs under one lock.
class Win32DirectXAnimation : public KSAnimation {
public:
    // The sounds under "Sounds/InGame" in the program's folder.
    Win32DirectXAnimation();
    // The sounds under the given folder, which holds the kinds' folders.
    explicit Win32DirectXAnimation(std::filesystem::path soundRoot);
    ~Win32DirectXAnimation() override;

    // Reads the sound sets on the first call. Plays nothing for kind 0 and for kinds and
    // intensities out of range.
    void PlaySound(int32_t kind, int32_t intensity) override;
    // Stops every sound that still plays; resuming plays them on.
    void PauseSounds() override;
    void ResumeSounds() override;
    void StopSounds() override;
    // Stops the sounds and forgets them.
    virtual void StopAllSounds();
    void ReleaseAllSounds() override { StopAllSounds(); }
    // Starts the buffer and keeps it, as a sound of the service, until it has played.
    void AddPlayingSound(std::unique_ptr<DirectSoundBuffer> buffer);

    // Calls f with each buffer started and not yet found finished, oldest first, under the lock.
    template <class F>
    void ForEachPlaying(F f) {
        ThreadResourceLock lock(m_lock);
        for (const auto& buffer : m_playing)
            f(*buffer);
    }

private:
    static constexpr int32_t kKinds = 12;
    static constexpr int32_t kIntensities = 3;

    struct SoundSet {
        Win32DirectXSoundCollection base;
        std::array<Win32DirectXSoundCollection, kIntensities> groups;
    };

    void LoadSoundSets();
    void RemoveFinishedBuffers();
    void StartAndKeep(std::unique_ptr<DirectSoundBuffer> buffer);
    std::unique_ptr<DirectSoundBuffer> PickBuffer(int32_t kind, int32_t intensity);

    std::filesystem::path m_soundRoot;
    bool m_loaded = false;
    std::array<SoundSet, kKinds> m_soundSets;
    std::vector<std::unique_ptr<DirectSoundBuffer>> m_playing;
    ThreadResource m_lock;
};
