/*
 * Builds a fresh session, application and visible popup window for each test that derives from it,
 * and lets the test look up a window's owner.
 */
#pragma once

#include "foundation/KSApplication.h"
#include "platform/framework/CWnd.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

// A headless application whose main window, shown over most of the screen, is both the owner that
// SetMainWindow names and the framework's main window.
class MainWindowFixture : public ::testing::Test {
protected:
    class Application : public KSApplication {
    public:
        const char* GetTitle() const override { return "Corvane Ridge"; }
    };

    MainWindowFixture() {
        // The static keeps registration to one call per process, because registering the same
        // class name again would fail.
        static const bool registered = RegisterWindowClass();
        EXPECT_TRUE(registered);
        EXPECT_TRUE(mainWindow.CreateEx(0, kClass, "Controller", WS_POPUP | WS_VISIBLE, 40, 30, 900, 700,
                                        nullptr, nullptr));
        application.m_pMainWnd = &mainWindow;
        SetMainWindow(&mainWindow);
        platform::test::MessagePump::UntilIdle();
    }

    static HWND OwnerOf(HWND window) { return GetWindow(window, GW_OWNER); }

    // Declared first, so the session is set up before the application and the window and is
    // destroyed after both.
    platform::test::HeadlessSession session;
    Application application;
    CWnd mainWindow;

private:
    static constexpr const char* kClass = "MainWindowFixture";

    static bool RegisterWindowClass() {
        // Win32 takes a system colour plus one as the background brush.
        const WNDCLASS windowClass{
            0,       &DefWindowProc, 0,       0,
            nullptr, nullptr,        nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
            nullptr, kClass};
        return RegisterClass(&windowClass) != 0;
    }
};
