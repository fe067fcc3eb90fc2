#include "wgui/controls/WGNotification.h"

#include <gtest/gtest.h>

namespace {

// As the game does: its own codes come from its static initialisation, which runs after the
// library's.
const int kFirstProgramCode = WGAllocateNotificationCode();

TEST(LoadOrderTest, TheProgramsFirstCodeFollowsTheLibrarysTwo) {
    EXPECT_EQ(kWGNotify_LeftClickTriggered, 6000);
    EXPECT_EQ(kWGNotify_RightClickTriggered, 6001);
    EXPECT_EQ(kFirstProgramCode, 6002);
    EXPECT_EQ(WGAllocateNotificationCode(), 6003);
}

} // namespace
