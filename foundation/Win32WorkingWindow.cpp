/*
 * Shows progress in a modeless dialog built from a template that the constructor registers.
 * Whichever of Show, SetTitle and SetMessage runs first creates the dialog, still hidden, so texts
 * can be set before Show makes it visible. Hide destroys it, and the next use starts again from
 * the template's texts. Show and Hide also begin and end the main window's modal state, so they
 * must be called in pairs.
 */
#include "foundation/Win32WorkingWindow.h"

#include "foundation/KSApplication.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

namespace {

platform::DialogTemplate WorkingDialog() {
    // Leaves out WS_VISIBLE, which the first item adds for itself; the message line stays hidden
    // until SetMessage shows it.
    constexpr DWORD kCentredText = WS_CHILD | SS_CENTER;
    return platform::DialogTemplate{.caption = "Corvane Ridge",
                                    .cx = 174,
                                    .cy = 42,
                                    .fontName = "Microsoft Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                    .items = {
                                        {.id = Win32WorkingWindow::kTextId,
                                         .className = "Static",
                                         .style = kCentredText | WS_VISIBLE,
                                         .text = "Please wait",
                                         .x = 1,
                                         .y = 3,
                                         .cx = 165,
                                         .cy = 17},
                                        {.id = Win32WorkingWindow::kMessageId,
                                         .className = "Static",
                                         .style = kCentredText,
                                         .text = "Working...",
                                         .x = 4,
                                         .y = 24,
                                         .cx = 165,
                                         .cy = 14},
                                    }};
}

// The window the framework treats as the application's: the one put into its modal state.
CWnd* FrameworkMainWindow() {
    // Null without an application object or while it has no main window; Show and Hide then leave
    // the modal state out.
    const CWinApp* application = AfxGetApp();
    return application ? application->m_pMainWnd : nullptr;
}

} // namespace

// The template has to be registered before CreateWhenNeeded asks for it by kDialogId.
Win32WorkingWindow::Win32WorkingWindow() {
    platform::ResourceTable::Instance().AddDialog(platform::LibraryModule("cr_foundation"), kDialogId,
                                                  WorkingDialog());
    SetWorkingWindow(this);
}

void Win32WorkingWindow::Hide() {
    // Ended before the dialog goes: Windows cannot hand the activation back to an owner that is
    // still disabled.
    if (CWnd* mainWindow = FrameworkMainWindow())
        mainWindow->EndModalState();
    DestroyWindow();
}

void Win32WorkingWindow::Show() {
    // Begun even if the dialog then cannot be created, so the matching Hide still has a state to
    // end.
    if (CWnd* mainWindow = FrameworkMainWindow())
        mainWindow->BeginModalState();
    if (!CreateWhenNeeded())
        return;
    ShowWindow(SW_SHOW);
    // Paints at once instead of waiting for the message loop, which a caller busy with long work
    // may not be running.
    UpdateWindow();
}

void Win32WorkingWindow::SetTitle(const std::string& title, const std::string& text) {
    if (!CreateWhenNeeded())
        return;
    SetWindowText(title.c_str());
    GetDlgItem(kTextId)->SetWindowText(text.c_str());
    UpdateWindow();
}

void Win32WorkingWindow::SetMessage(const std::string& message) {
    if (!CreateWhenNeeded())
        return;
    CWnd* messageText = GetDlgItem(kMessageId);
    messageText->SetWindowText(message.c_str());
    messageText->ShowWindow(SW_SHOW);
    UpdateWindow();
}

// Only the working-message stack closes the window; Enter and Escape leave it as it is.
void Win32WorkingWindow::OnOK() {}

void Win32WorkingWindow::OnCancel() {}

bool Win32WorkingWindow::CreateWhenNeeded() {
    if (m_hWnd)
        return true;
    if (!Create(kDialogId, GetMainWindow()))
        return false;
    CenterWindow();
    return true;
}
