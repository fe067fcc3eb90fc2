#pragma once

#include "foundation/KSWorkingWindow.h"
#include "platform/framework/CDialog.h"

#include <string>

// The platform's progress window: a small modeless dialog (resource 4002) owned by the application's
// main window, with the text on top and the message below it. While it shows, the framework's main
// window is in its modal state. Becomes the current working window when constructed; a program that
// wants it makes one as a static object (Win32PlatformObjects.cpp).
class Win32WorkingWindow : public CDialog, public KSWorkingWindow {
public:
    static constexpr UINT kDialogId = 4002;
    static constexpr int kTextId = 5001;
    static constexpr int kMessageId = 5002;

    Win32WorkingWindow();

    void Hide() override;
    void Show() override;
    void SetTitle(const std::string& title, const std::string& text) override;
    void SetMessage(const std::string& message) override;

    void OnOK() override;
    void OnCancel() override;

private:
    // Makes the dialog, centred, when it does not exist yet; false when the window system cannot.
    bool CreateWhenNeeded();
};
