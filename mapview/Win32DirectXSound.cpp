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

// Copies the wave into the whole buffer. A wave whose data does not fill whole sample blocks does
// not fit the buffer made for its blocks and is refused.
bool Fill(DirectSoundBuffer& buffer, WaveSound& wave) {
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (!buffer.Lock(0, wave.GetDataSize(), &part1, &bytes1, &part2, &bytes2, 0))
        return false;
    const bool fits = bytes1 >= wave.GetDataSize();
    if (fits)
        wave.CopyData(part1);
    buffer.Unlock(part1, bytes1, part2, bytes2);
    return fits;
}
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
    if (!device.IsCreated())
        return false;
    WaveSound wave;
    if (!wave.Load(m_path))
        return false;
    auto buffer = std::make_unique<DirectSoundBuffer>();
    if (!buffer->Create(device, kBufferFlags, wave.GetSampleCount(), *wave.GetFormat()))
        return false;
    if (!Fill(*buffer, wave) || !buffer->SetVolume(kVolume)) {
        buffer->Release();
        return false;
    }
    m_buffer = std::move(buffer);
    return true;
}
