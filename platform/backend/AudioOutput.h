#pragma once

// A sound device as the mixer sees it: interleaved stereo 16-bit frames, 44100 a second, pulled
// from an AudioSource. A device with a thread of its own (SDL) pulls with Mix from that thread; the
// silent device pulls nothing by itself and moves the source on with Advance when Update is called,
// by as many frames as the platform clock says have passed.

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr std::uint32_t kAudioFramesPerSecond = 44100;

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Fills `frameCount` stereo frames (left, right) and moves the sounds on by as much.
    virtual void Mix(std::int16_t* frames, std::size_t frameCount) = 0;
    // Moves the sounds on by `frameCount` frames without producing them.
    virtual void Advance(std::size_t frameCount) = 0;
};

class AudioOutput {
public:
    // Destroying the output stops the pulling; no call reaches the source afterwards.
    virtual ~AudioOutput() = default;

    // Brings the source up to the present; call it without holding a lock that the source takes.
    virtual void Update() = 0;
};

} // namespace platform
