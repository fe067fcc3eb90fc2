/*
 * Installs a test's back end, clock and screen format, then resets the window system under them.
 */
#include "platform/testing/HeadlessSession.h"

#include "platform/window/WindowSystem.h"

namespace platform::test {

HeadlessSession::HeadlessSession(int width, int height, int bitsPerPixel)
    : m_previousFormat(gdi::GetScreenFormat()), m_clock(std::make_shared<FakeClock>()),
      m_backend(std::make_shared<HeadlessBackend>()) {
    SetBackend(m_backend);
    SetClock(m_clock);
    gdi::SetScreenFormat(gdi::ScreenFormat{width, height, bitsPerPixel});
    user::ResetWindowSystem();
}

HeadlessSession::~HeadlessSession() {
    // The reset comes first, while the session's own clock and screen format are still in place.
    user::ResetWindowSystem();
    gdi::SetScreenFormat(m_previousFormat);
    SetClock(nullptr);
}

} // namespace platform::test
