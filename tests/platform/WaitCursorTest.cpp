/*
 * Checks that wait cursor requests nest, that restoring works only during a wait, and that an
 * unmatched end is harmless.
 */
#include "platform/framework/CWinApp.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

namespace {

class WaitCursorTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the session and the arrow exist by now.
    WaitCursorTest() { SetCursor(arrow); }

    platform::test::HeadlessSession session;
    CWinApp application{"Corvane"};
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
};

TEST_F(WaitCursorTest, NestedWaitsShowUntilTheLastEndsThenTheCursorFromBeforeComesBack) {
    application.BeginWaitCursor();
    application.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    application.EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    application.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(WaitCursorTest, RestoreShowsTheWaitCursorAgainOnlyWhileWaiting) {
    application.RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    application.BeginWaitCursor();
    SetCursor(arrow);
    application.RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    application.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(WaitCursorTest, AnEndWithoutABeginChangesNothing) {
    // This stray end must not be counted: a count of -1 would rise only to 0 at the next begin,
    // and the wait cursor would not show.
    application.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    application.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    application.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}

} // namespace
