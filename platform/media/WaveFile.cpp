/*
 * Loads a wave file and locates its format and samples. Read passes the file's bytes to Parse,
 * which moves them into the object and lets FindChunks walk them; the text FindChunks returns
 * becomes the error, empty on success. The samples are not copied out but kept as an offset and a
 * size into the owned bytes.
 */
#include "platform/media/WaveFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kShortestFormat = 14;

// Builds the value from its low byte up, so the host's byte order does not matter: 0x44, 0xAC
// gives 0xAC44, or 44100.
WORD WordOf(const BYTE* bytes) {
    return static_cast<WORD>(bytes[0] | (bytes[1] << 8));
}

DWORD DwordOf(const BYTE* bytes) {
    return static_cast<DWORD>(WordOf(bytes)) | (static_cast<DWORD>(WordOf(bytes + 2)) << 16);
}

} // namespace

WaveFile WaveFile::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        WaveFile wave;
        wave.m_error = "cannot open " + path.string();
        return wave;
    }
    return Parse(std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

WaveFile WaveFile::Parse(std::vector<BYTE> bytes) {
    WaveFile wave;
    wave.m_bytes = std::move(bytes);
    wave.m_error = wave.FindChunks();
    return wave;
}

std::string WaveFile::FindChunks() {
    const std::uint64_t size = m_bytes.size();
    if (size < kHeaderSize || !IdAt(0, "RIFF") || !IdAt(8, "WAVE"))
        return "not a RIFF WAVE file";
    // The size field leaves out the first 8 bytes, so a value of 36 puts the end at 44.
    const std::uint64_t end = 8 + std::uint64_t{DwordAt(4)};
    bool formatFound = false;
    bool dataFound = false;
    std::uint64_t chunk = kHeaderSize;
    while (chunk < end) {
        if (chunk + kChunkHeaderSize > size)
            return "the file is shorter than its RIFF size says";
        const std::uint64_t length = DwordAt(chunk + 4);
        const std::uint64_t content = chunk + kChunkHeaderSize;
        // The 64-bit sum cannot wrap, so even a huge 32-bit length is caught here.
        if (content + length > size)
            return "a chunk runs past the end of the file";
        if (!formatFound && IdAt(chunk, "fmt ")) {
            if (length < kShortestFormat)
                return "the \"fmt \" chunk is shorter than 14 bytes";
            ReadFormat(content, length);
            formatFound = true;
        } else if (!dataFound && IdAt(chunk, "data")) {
            m_dataOffset = static_cast<std::size_t>(content);
            m_dataSize = static_cast<std::size_t>(length);
            dataFound = true;
        }
        if (formatFound && dataFound)
            return {};
        // An odd chunk is followed by a pad byte its length does not count: length 5 moves on by
        // 6.
        chunk = content + length + (length & 1);
    }
    return formatFound ? "no \"data\" chunk" : "no \"fmt \" chunk";
}

// Does no bounds check; the caller must have made sure that the bytes compared exist.
bool WaveFile::IdAt(std::uint64_t offset, std::string_view id) const {
    return std::memcmp(m_bytes.data() + offset, id.data(), id.size()) == 0;
}

DWORD WaveFile::DwordAt(std::uint64_t offset) const {
    return DwordOf(m_bytes.data() + offset);
}

void WaveFile::ReadFormat(std::uint64_t offset, std::uint64_t length) {
    // The format block as the file has it, up to its size field; what the chunk lacks stays 0.
    std::array<BYTE, 18> block{};
    // Copying at most 18 bytes keeps a longer chunk from overrunning the block; a 14-byte one
    // leaves wBitsPerSample and cbSize 0.
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(length, block.size())), block.begin());
    m_format.wFormatTag = WordOf(&block[0]);
    m_format.nChannels = WordOf(&block[2]);
    m_format.nSamplesPerSec = DwordOf(&block[4]);
    m_format.nAvgBytesPerSec = DwordOf(&block[8]);
    m_format.nBlockAlign = WordOf(&block[12]);
    m_format.wBitsPerSample = WordOf(&block[14]);
    m_format.cbSize = WordOf(&block[16]);
}

} // namespace platform
