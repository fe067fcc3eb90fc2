#pragma once

#include "platform/base/WinTypes.h"
#include "platform/media/WaveFile.h"
#include "platform/media/WaveFormat.h"

#include <filesystem>
#include <optional>

// The bytes of one sample block: the channel count, times 2 for 16-bit samples.
DWORD WaveBlockSize(const WAVEFORMATEX& format);

// A .wav file loaded whole into memory (the file's rules: platform/media/WaveFile.h), for filling a
// sound buffer. Before a successful Load there is no format and no data.
class WaveSound {
public:
    // False for a missing or damaged file, which leaves the sound empty.
    bool Load(const std::filesystem::path& path);

    // The data's whole sample blocks; 0 for a format without channels.
    DWORD GetSampleCount() const;
    // Copies the sample data and gives its size.
    DWORD CopyData(LPVOID destination) const;
    const WAVEFORMATEX* GetFormat() const;
    DWORD GetDataSize() const;

private:
    std::optional<platform::WaveFile> m_wave;
};
