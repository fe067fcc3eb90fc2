/*
 * Confirms that a wait cursor object shows the system's wait cursor while it lives and then
 * restores the earlier one.
 */
#include "foundation/KSWaitCursor.h"
#include "platform/framework/CWinApp.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WaitCursorTest, ShowsTheApplicationsWaitCursorForItsLifetime) {
    platform::test::HeadlessSession session;
    CWinApp application("Corvane");
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // Sets a known cursor first, so the restored one can be recognised.
    SetCursor(arrow);
    std::unique_ptr<KSWaitCursorImp> cursor = std::make_unique<Win32WaitCursor>();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    cursor.reset();
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace
