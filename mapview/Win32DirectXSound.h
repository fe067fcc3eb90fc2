#pragma once

#include <filesystem>
#include <memory>

class DirectSoundBuffer;

// One combat sound: a wave file, read into a sound buffer on first use. Every time it is played it
// gives a duplicate of that buffer, so the same sound can play several times at once.
class Win32DirectXSound {
public:
    Win32DirectXSound();
    virtual ~Win32DirectXSound();
    Win32DirectXSound(const Win32DirectXSound&) = delete;
    Win32DirectXSound& operator=(const Win32DirectXSound&) = delete;

    void SetFile(const std::filesystem::path& path);
    // A new buffer playing the sound, owned by the caller; null without a sound device or when the
    // file cannot be read.
    std::unique_ptr<DirectSoundBuffer> CreateBuffer();

private:
    // True when the sound is loaded, now or before.
    bool Load();

    std::filesystem::path m_path;
    std::unique_ptr<DirectSoundBuffer> m_buffer;
};
