/*
 * Keeps a single modeless progress dialog behind one file-level pointer. Setting a title or a
 * message shows the dialog first, so callers need not call Show themselves. The dialog deletes
 * itself once its window is gone and clears the pointer on the way, which leaves the next Show
 * free to create another.
 */
#include "interface/frontend/KVWorkingWindow.h"

#include "foundation/KSApplication.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGControl.h"

namespace {

KVWorkingWindowDialog* g_workingDialog = nullptr;

platform::DialogTemplate WorkingDialogTemplate() {
    constexpr DWORD kCentredText = WS_CHILD | WS_VISIBLE | SS_CENTER;
    // Both texts are 166 wide from x 4, which leaves 4 on the right of the 174-wide box as well,
    // so centred text sits in its middle.
    return platform::DialogTemplate{.caption = "Corvane Ridge",
                                    .cx = 174,
                                    .cy = 46,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT |
                                             DS_CENTER,
                                    .items = {
                                        {.id = KVWorkingWindowDialog::kTitleTextId,
                                         .className = "Static",
                                         .style = kCentredText,
                                         .text = "Please wait",
                                         .x = 4,
                                         .y = 6,
                                         .cx = 166,
                                         .cy = 14},
                                        {.id = KVWorkingWindowDialog::kMessageId,
                                         .className = "Static",
                                         .style = kCentredText,
                                         .text = "Working...",
                                         .x = 4,
                                         .y = 26,
                                         .cx = 166,
                                         .cy = 14},
                                    }};
}

// Does nothing when there is no dialog or it has no control of that id, so the setters can call it
// after a failed Show.
void SetWorkingDialogText(UINT id, const std::string& text) {
    if (WGControl* control = g_workingDialog ? g_workingDialog->GetControl(id) : nullptr)
        control->SetControlText(text.c_str());
}

} // namespace

void KVWorkingWindowDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId,
                                                  WorkingDialogTemplate());
}

void KVWorkingWindowDialog::OnInitDialog() {
    EnableZoomAppearance(false);
}

// The pointer is cleared before the delete so that the functions here cannot reach a dead object,
// and only if it still names this dialog. No member may be used after the delete.
void KVWorkingWindowDialog::AfterDestroyed() {
    if (g_workingDialog == this)
        g_workingDialog = nullptr;
    delete this;
}

void KVWorkingWindow::Hide() {
    // Only asks the dialog to close; the pointer is cleared in AfterDestroyed, not here.
    if (g_workingDialog)
        g_workingDialog->CloseOK();
}

void KVWorkingWindow::Show() {
    if (g_workingDialog)
        return;
    g_workingDialog = new KVWorkingWindowDialog;
    // On failure the pointer goes back to null, so a later call tries again.
    if (!g_workingDialog->Create(KVWorkingWindowDialog::kDialogId, GetMainWindow())) {
        delete g_workingDialog;
        g_workingDialog = nullptr;
    }
}

void KVWorkingWindow::SetTitle(const std::string& title, const std::string& text) {
    Show();
    // Show may have failed, so the pointer is tested again before the caption is set.
    if (CWnd* window = g_workingDialog ? g_workingDialog->GetWindow() : nullptr)
        window->SetWindowText(title.c_str());
    SetWorkingDialogText(KVWorkingWindowDialog::kTitleTextId, text);
}

void KVWorkingWindow::SetMessage(const std::string& message) {
    Show();
    SetWorkingDialogText(KVWorkingWindowDialog::kMessageId, message);
}

KVWorkingWindowDialog* KVWorkingWindow::GetDialog() {
    return g_workingDialog;
}
