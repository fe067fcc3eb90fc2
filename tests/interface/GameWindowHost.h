#pragma once

// The in-game window over the current game document, filling a 1024 x 768 main window at the
// headless screen's top-left corner, its codes told to the controller when there is one; and its closing as
// the program closes it.

#include "foundation/KSApplication.h"
#include "interface/KVGameWindow.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/MessagePump.h"

#include <gtest/gtest.h>

inline KVGameWindow* OpenGameWindow(CWnd& main, KSObserver* controller = nullptr) {
    EXPECT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "Corvane Ridge", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                              768, nullptr, nullptr));
    SetMainWindow(&main);
    auto* window = new KVGameWindow;
    if (controller)
        window->KSSubject::Attach(controller);
    EXPECT_TRUE(window->Create(&main));
    platform::test::MessagePump::UntilIdle();
    return window;
}

// The window deletes itself once closed; a window closed by the test before is left alone.
inline void CloseGameWindow(CWnd& main, KVGameWindow* window, HWND handle) {
    if (IsWindow(handle)) {
        window->ShowWindow(SW_HIDE);
        window->SendMessage(WM_CLOSE);
    }
    platform::test::MessagePump::UntilIdle();
    SetMainWindow(nullptr);
    main.DestroyWindow();
}
