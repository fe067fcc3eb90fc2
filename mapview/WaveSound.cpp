/*
 * Keeps one parsed wave file in memory and answers size and format questions from it, giving zero
 * or null while none is held.
 */
#include "mapview/WaveSound.h"

#include <algorithm>

DWORD WaveBlockSize(const WAVEFORMATEX& format) {
    return format.wBitsPerSample == 16 ? format.nChannels * 2u : format.nChannels;
}

bool WaveSound::Load(const std::filesystem::path& path) {
    // Dropped before reading, so a failed load doesn't leave the previous sound behind.
    m_wave.reset();
    platform::WaveFile wave = platform::WaveFile::Read(path);
    if (!wave.IsValid())
        return false;
    m_wave = std::move(wave);
    return true;
}

DWORD WaveSound::GetSampleCount() const {
    const DWORD blockSize = m_wave ? WaveBlockSize(m_wave->Format()) : 0;
    // 16-bit stereo has 4-byte blocks, so 1003 bytes count as 250.
    return blockSize == 0 ? 0 : GetDataSize() / blockSize;
}

DWORD WaveSound::CopyData(LPVOID destination) const {
    if (!m_wave)
        return 0;
    // The destination must have room for GetDataSize() bytes.
    std::copy(m_wave->Data().begin(), m_wave->Data().end(), static_cast<BYTE*>(destination));
    return GetDataSize();
}

const WAVEFORMATEX* WaveSound::GetFormat() const {
    return m_wave ? &m_wave->Format() : nullptr;
}

DWORD WaveSound::GetDataSize() const {
    return m_wave ? static_cast<DWORD>(m_wave->Data().size()) : 0;
}
