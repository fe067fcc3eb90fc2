#pragma once

// One sound buffer's playing state as the mixer reads it. Duplicates of a buffer share `samples`
// and keep the rest for themselves. The position counts sample frames in 32.32 fixed point, so that
// a frequency that does not divide the output rate plays without drift, and moving on in one large
// step (the silent device) ends where many small ones (a real device) do.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct SoundVoice {
    std::shared_ptr<std::vector<BYTE>> samples;
    WORD channels = 1;
    WORD bitsPerSample = 8;
    DWORD recordedFrequency = 0;
    DWORD frequency = 0;
    LONG volume = 0;
    LONG pan = 0;
    std::uint64_t position = 0;
    bool playing = false;
    bool looping = false;

    DWORD BlockAlign() const { return channels * (bitsPerSample / 8u); }
    std::uint64_t FrameCount() const { return samples->size() / BlockAlign(); }
    DWORD ByteOffset() const { return static_cast<DWORD>((position >> 32) * BlockAlign()); }
    void SeekByte(DWORD offset) { position = std::uint64_t{offset / BlockAlign()} << 32; }

    // The voice's sample of `channel` (0 left, 1 right; a mono voice has one for both) at its
    // position, between -1 and 1, drawn between the two neighbouring frames.
    float Sample(int channel) const;
    // Moves on by `frames` output frames at `framesPerSecond`. A looping voice wraps to its start;
    // any other stops at its end and goes back to the start.
    void MoveOn(std::uint64_t frames, std::uint32_t framesPerSecond);
};

} // namespace platform
