/*
 * Gathers the wave files of folders as sounds and hands out a playable buffer of a random one.
 * AddFolder only records paths; a file is first read when its sound is picked. Repeated calls
 * append, so several folders can share one collection.
 */
#include "mapview/Win32DirectXSoundCollection.h"

#include "mapview/DirectSoundBuffer.h"
#include "mapview/Win32DirectXSound.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {
bool IsWaveFile(const std::filesystem::directory_entry& entry) {
    // The error code overload reports failure as false instead of throwing.
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    std::string extension = entry.path().extension().string();
    // tolower needs a non-negative value, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav";
}

std::vector<std::filesystem::path> ListWaveFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (IsWaveFile(*it))
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps each index on the same file.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

Win32DirectXSoundCollection::Win32DirectXSoundCollection() = default;
Win32DirectXSoundCollection::~Win32DirectXSoundCollection() = default;

void Win32DirectXSoundCollection::AddFolder(const std::filesystem::path& folder) {
    for (const std::filesystem::path& file : ListWaveFiles(folder)) {
        auto sound = std::make_unique<Win32DirectXSound>();
        sound->SetFile(file);
        m_sounds.push_back(std::move(sound));
    }
}

std::unique_ptr<DirectSoundBuffer> Win32DirectXSoundCollection::CreateRandomBuffer() {
    if (m_sounds.empty())
        return nullptr;
    // Drops the four lowest bits before the remainder: 1000 becomes 62, which picks index 2 of 5
    // sounds.
    const size_t index = static_cast<size_t>(std::rand() >> 4) % m_sounds.size();
    return m_sounds[index]->CreateBuffer();
}
