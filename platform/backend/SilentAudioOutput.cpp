#include "platform/backend/SilentAudioOutput.h"

#include "platform/base/Clock.h"

#include <algorithm>

namespace platform {

namespace {

// Longer leaps (a test swapping the real clock for a fake one) count as this much, which keeps the
// mixer's position arithmetic within 64 bits; every sound the program plays is far shorter.
constexpr std::uint64_t kLongestLeapFrames = std::uint64_t{1} << 26;

} // namespace

SilentAudioOutput::SilentAudioOutput(AudioSource& source) : m_source(source), m_start(ClockMilliseconds()) {}

void SilentAudioOutput::Update() {
    std::lock_guard lock(m_mutex);
    const std::uint64_t now = ClockMilliseconds();
    if (now < m_start) {
        // Another clock was installed that runs behind the last one: count from here.
        m_start = now;
        m_framesPulled = 0;
    }
    const std::uint64_t due = (now - m_start) * kAudioFramesPerSecond / 1000;
    const std::uint64_t frames = due - std::min(due, m_framesPulled);
    m_framesPulled = due;
    if (frames > 0)
        m_source.Advance(static_cast<std::size_t>(std::min(frames, kLongestLeapFrames)));
}

} // namespace platform
