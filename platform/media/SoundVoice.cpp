/*
 * Reads a voice's interpolated sample at its fixed-point position and, as a separate step,
 * advances that position, so both channels can be read at one position before moving on.
 */
#include "platform/media/SoundVoice.h"

namespace platform {

namespace {

constexpr float kFractionScale = 1.0f / 4294967296.0f;

} // namespace

float SoundVoice::Sample(int channel) const {
    const std::uint64_t frameCount = FrameCount();
    const std::uint64_t frame = position >> 32;
    // The last frame has no successor: a looping voice blends into frame 0, any other blends the
    // frame with itself.
    const std::uint64_t next = frame + 1 < frameCount ? frame + 1 : (looping ? 0 : frame);
    const DWORD offset = channels == 2 ? static_cast<DWORD>(channel) * (bitsPerSample / 8u) : 0;
    const auto at = [&](std::uint64_t index) {
        const BYTE* sample = samples->data() + index * BlockAlign() + offset;
        if (bitsPerSample == 8)
            return (static_cast<float>(sample[0]) - 128.0f) / 128.0f;
        const auto value = static_cast<std::int16_t>(sample[0] | (sample[1] << 8));
        return static_cast<float>(value) / 32768.0f;
    };
    const float weight = static_cast<float>(position & 0xFFFFFFFFu) * kFractionScale;
    return at(frame) + (at(next) - at(frame)) * weight;
}

void SoundVoice::MoveOn(std::uint64_t frames, std::uint32_t framesPerSecond) {
    // Playing 22050 Hz at 44100 output frames per second gives 0x80000000, half a frame per output
    // frame.
    const std::uint64_t step = (std::uint64_t{frequency} << 32) / framesPerSecond;
    const std::uint64_t end = FrameCount() << 32;
    position += frames * step;
    if (position < end)
        return;
    if (looping) {
        position %= end;
    } else {
        position = 0;
        playing = false;
    }
}

} // namespace platform
