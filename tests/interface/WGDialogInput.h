#pragma once

// Reading a drawn dialog's controls and giving it input at their places, as a user does.

#include "platform/framework/CWinApp.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "wgui/controls/WGControl.h"
#include "wgui/window/WGDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The drawn dialog of a dialog window; null for any other window.
inline WGDialog* DialogOf(HWND window) {
    auto* host = dynamic_cast<WGDialogHost*>(CWnd::FromHandlePermanent(window));
    return host ? host->GetDelegate() : nullptr;
}

// A point inside the control, measured from its top left corner.
inline POINT PointIn(WGDialog& dialog, UINT id, int x = 4, int y = 4) {
    const CPoint corner = dialog.GetControl(id)->GetPositionInScreen();
    return POINT{corner.x + x, corner.y + y};
}

inline std::string TextOf(WGDialog& dialog, UINT id) {
    return std::string(dialog.GetControl(id)->GetControlText());
}

inline bool IsEnabled(WGDialog& dialog, UINT id) {
    return dialog.GetControl(id)->IsEnabled();
}

// Runs the waiting messages as a modal loop does: a drawn dialog takes its keys before they are
// dispatched.
inline void RunDialogMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetApp() != nullptr && AfxGetApp()->PreTranslateMessage(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// Replaces a field's text: a click puts it in editing, End and Backspace empty it, then the typing.
inline void TypeInto(WGDialog& dialog, UINT id, const std::string& text) {
    platform::test::InputInjector::Click(PointIn(dialog, id, 6, 5));
    RunDialogMessages();
    platform::test::InputInjector::PressKey(VK_END);
    for (size_t character = TextOf(dialog, id).size(); character > 0; --character)
        platform::test::InputInjector::PressKey(VK_BACK);
    platform::test::InputInjector::TypeText(text);
    RunDialogMessages();
}

// A key pressed and its character typed, taken as the dialog takes them.
inline void PressDialogKey(UINT virtualKey, char character = 0) {
    platform::test::InputInjector::PressKey(virtualKey, character);
    RunDialogMessages();
}

inline void SaveDialogPicture(HWND dialog, const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(dialog, folder + "/" + name));
}
