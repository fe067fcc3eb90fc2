#pragma once

// A .wav file read whole into memory. The RIFF header ("RIFF", size, "WAVE") is followed from byte
// 12 by chunks (id, 32-bit size, data padded to an even length), visited while they start before
// 8 + the RIFF size. The first "fmt " chunk (at least 14 bytes) gives the format, the first "data"
// chunk the samples; the file is accepted as soon as both are found. Every size is checked against
// the bytes really there, so a damaged file is rejected with the reason, never read past its end.

#include "platform/base/WinTypes.h"
#include "platform/media/WaveFormat.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WaveFile {
public:
    static WaveFile Read(const std::filesystem::path& path);
    static WaveFile Parse(std::vector<BYTE> bytes);

    bool IsValid() const { return m_error.empty(); }
    // Why the file was rejected; empty for a valid one.
    const std::string& Error() const { return m_error; }
    // Fields beyond a short "fmt " chunk are 0.
    const WAVEFORMATEX& Format() const { return m_format; }
    std::span<const BYTE> Data() const { return {m_bytes.data() + m_dataOffset, m_dataSize}; }

private:
    WaveFile() = default;

    std::string FindChunks();
    bool IdAt(std::uint64_t offset, std::string_view id) const;
    DWORD DwordAt(std::uint64_t offset) const;
    void ReadFormat(std::uint64_t offset, std::uint64_t length);

    std::vector<BYTE> m_bytes;
    WAVEFORMATEX m_format{};
    std::size_t m_dataOffset = 0;
    std::size_t m_dataSize = 0;
    std::string m_error;
};

} // namespace platform
