#pragma once

#include <filesystem>
#include <memory>
#include <vector>

class DirectSoundBuffer;
class Win32DirectXSound;

// The sounds one kind of fire makes at one intensity, of which each shot plays one at random.
class Win32DirectXSoundCollection {
public:
    Win32DirectXSoundCollection();
    virtual ~Win32DirectXSoundCollection();
    Win32DirectXSoundCollection(const Win32DirectXSoundCollection&) = delete;
    Win32DirectXSoundCollection& operator=(const Win32DirectXSoundCollection&) = delete;

    // Adds every .wav file of the folder (the extension in any case), in name order; none when the
    // folder cannot be read.
    void AddFolder(const std::filesystem::path& folder);
    // A buffer of a sound picked with the C library's rand(), owned by the caller; null when there
    // is none or it cannot be made.
    std::unique_ptr<DirectSoundBuffer> CreateRandomBuffer();

private:
    std::vector<std::unique_ptr<Win32DirectXSound>> m_sounds;
};
