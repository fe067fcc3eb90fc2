#include "platform/backend/SdlBackend.h"
#include "platform/backend/Backend.h"
#include "tests/fixtures/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

// SDL itself starts without a display, on a driver that shows nothing; the players' back end must
// not, so that a program a person starts there falls back to the headless one and says so.
TEST(SdlBackendTest, DoesNotStartWithoutADisplay) {
    const ScopedEnvironment noX("DISPLAY", nullptr);
    const ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnvironment noDriverChoice("SDL_VIDEODRIVER", nullptr);
    EXPECT_EQ(platform::SdlBackend::Create(), nullptr);
    EXPECT_EQ(platform::CreateBackend("sdl"), nullptr);
}

} // namespace
