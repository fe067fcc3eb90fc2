#include "mapview/Win32DirectXSound.h"

#include "mapview/DirectSound.h"
#include "mapview/DirectSoundBuffer.h"
#include "mapview/WaveSound.h"

namespace {
// Frequency, pan and volume control, and playing on when the window loses the focus.
constexpr DWORD kBufferFlags =
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS;
// Combat sounds play quieter than the interface's, in hundredths of a decibel.
constexpr LONG kVolume = -1000;

} // namespace

Win32DirectXSound::Win32DirectXSound() = default;

Win32DirectXSound::~Win32DirectXSound() = default;

void Win32DirectXSound::SetFile(const std::filesystem::path& path) {
    m_path = path;
}

std::unique_ptr<DirectSoundBuffer> Win32DirectXSound::CreateBuffer() {
    if (!Load())
        return nullptr;
    auto duplicate = std::make_unique<DirectSoundBuffer>();
    if (!duplicate->Duplicate(*m_buffer))
        return nullptr;
    return duplicate;
}

bool Win32DirectXSound::Load() {
    if (m_buffer)
        return true;
    DirectSound& device = DirectSound::Instance();
    std::unique_ptr<DirectSoundBuffer> buffer = LoadWaveBuffer(device, m_path, kBufferFlags);
    if (!buffer)
        return false;
    if (!buffer->SetVolume(kVolume)) {
        buffer->Release();
        return false;
    }
    m_buffer = std::move(buffer);
    return true;
}
