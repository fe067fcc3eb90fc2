#include "mapview/Win32DirectXAnimation.h"

#include "foundation/KSSystem.h"
#include "mapview/DirectSound.h"
#include "mapview/DirectSoundBuffer.h"

#include <cstdlib>
#include <utility>

namespace {
// The folder of each sound kind under the sound root; kind 0 is silent.
constexpr std::array<const char*, 12> kKindFolders = {
    nullptr,          "Weapons/SmlArms", "Weapons/RPG",    "Weapons/AntiTank",
    "Weapons/Mortar", "Weapons/SmlCan",  "Weapons/MedCan", "Weapons/LrgCan",
    "Weapons/Rocket", "Weapons/Flame",   "Events/Bridge",  "Events/Strike",
};

// The intensities' folders in a kind's folder, from intensity 0 up.
constexpr std::array<const char*, 3> kGroupFolders = {"Light", "Medium", "Heavy"};

// From 0.8 to 1.196 times the recorded pitch, so that repeated shots do not sound alike.
void VaryPitch(DirectSoundBuffer& buffer) {
    DWORD frequency = 0;
    if (!buffer.GetFrequency(frequency))
        return;
    const double factor = 0.8 + 0.004 * (std::rand() % 100);
    buffer.SetFrequency(static_cast<DWORD>(frequency * factor));
}
} // namespace

Win32DirectXAnimation::Win32DirectXAnimation()
    : Win32DirectXAnimation(KSSystem::GetProgramFolder() / "Sounds/InGame") {}

// The sound device is made first, so that it outlives the service, which is deleted at exit with
// the buffers it holds.
Win32DirectXAnimation::Win32DirectXAnimation(std::filesystem::path soundRoot)
    : m_soundRoot(std::move(soundRoot)) {
    DirectSound::Instance();
}

Win32DirectXAnimation::~Win32DirectXAnimation() {
    StopAllSounds();
}

void Win32DirectXAnimation::PlaySound(int32_t kind, int32_t intensity) {
    ThreadResourceLock lock(m_lock);
    LoadSoundSets();
    RemoveFinishedBuffers();
    if (kind <= 0 || kind >= kKinds || intensity < 0 || intensity >= kIntensities)
        return;
    std::unique_ptr<DirectSoundBuffer> buffer = PickBuffer(kind, intensity);
    if (!buffer)
        return;
    VaryPitch(*buffer);
    StartAndKeep(std::move(buffer));
}

void Win32DirectXAnimation::AddPlayingSound(std::unique_ptr<DirectSoundBuffer> buffer) {
    ThreadResourceLock lock(m_lock);
    RemoveFinishedBuffers();
    if (buffer)
        StartAndKeep(std::move(buffer));
}

void Win32DirectXAnimation::StartAndKeep(std::unique_ptr<DirectSoundBuffer> buffer) {
    buffer->Play();
    m_playing.push_back(std::move(buffer));
}

void Win32DirectXAnimation::PauseSounds() {
    ThreadResourceLock lock(m_lock);
    RemoveFinishedBuffers();
    for (const auto& buffer : m_playing)
        buffer->Stop();
}

void Win32DirectXAnimation::ResumeSounds() {
    ThreadResourceLock lock(m_lock);
    for (const auto& buffer : m_playing)
        buffer->Play();
}

void Win32DirectXAnimation::StopSounds() {
    StopAllSounds();
}

void Win32DirectXAnimation::StopAllSounds() {
    ThreadResourceLock lock(m_lock);
    for (const auto& buffer : m_playing) {
        buffer->Stop();
        buffer->Release();
    }
    m_playing.clear();
}

// Builds the paths from the sound root rather than changing the current directory, which the
// interface thread's relative paths depend on.
void Win32DirectXAnimation::LoadSoundSets() {
    if (m_loaded)
        return;
    m_loaded = true;
    for (int32_t kind = 1; kind < kKinds; ++kind) {
        const std::filesystem::path folder = m_soundRoot / kKindFolders[kind];
        SoundSet& set = m_soundSets[kind];
        set.base.AddFolder(folder);
        for (int32_t intensity = 0; intensity < kIntensities; ++intensity)
            set.groups[intensity].AddFolder(folder / kGroupFolders[intensity]);
    }
}

void Win32DirectXAnimation::RemoveFinishedBuffers() {
    std::erase_if(m_playing, [](const std::unique_ptr<DirectSoundBuffer>& buffer) {
        DWORD status = 0;
        if (buffer->GetStatus(status) && (status & DSBSTATUS_PLAYING))
            return false;
        buffer->Release();
        return true;
    });
}

// The intensity's own group first, then the quieter ones and last the kind's own sounds; never a
// louder group.
std::unique_ptr<DirectSoundBuffer> Win32DirectXAnimation::PickBuffer(int32_t kind, int32_t intensity) {
    SoundSet& set = m_soundSets[kind];
    for (int32_t group = intensity; group >= 0; --group) {
        if (auto buffer = set.groups[group].CreateRandomBuffer())
            return buffer;
    }
    return set.base.CreateRandomBuffer();
}
