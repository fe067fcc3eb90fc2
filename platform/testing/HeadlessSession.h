#pragma once

// A test's own window system: the headless back end, a screen of the given format and a fake clock.
// Made and destroyed on the test's thread; both ends reset the window system (every window destroyed,
// queues, timers, hooks, input, focus and capture forgotten), so tests do not see one another's
// windows. Classes and resources stay registered.

#include "platform/backend/HeadlessBackend.h"
#include "platform/graphics/ScreenFormat.h"
#include "platform/testing/FakeClock.h"

#include <memory>

namespace platform::test {

class HeadlessSession {
public:
    explicit HeadlessSession(int width = 1024, int height = 768, int bitsPerPixel = 32);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    FakeClock& Clock() { return *m_clock; }
    HeadlessBackend& Backend() { return *m_backend; }

private:
    gdi::ScreenFormat m_previousFormat;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<HeadlessBackend> m_backend;
};

} // namespace platform::test
