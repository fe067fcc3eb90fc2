/*
 * Runs a drawn window as a real dialog. The host passes messages to its hook and turns the
 * template's controls into drawn ones, while closing takes one path: a button trigger, CloseOK or
 * CloseCancel sends WM_COMMAND to the host, whose OnOK or OnCancel asks the drawn dialog before
 * ending. Keys take a separate path through PreTranslateMessage.
 */
#include "wgui/window/WGDialog.h"

#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/window/WGWindowHook.h"

WGDialog::WGDialog(UINT resourceId, CWnd* parent)
    : m_host(new WGDialogHost(this, resourceId, parent, false)) {}

WGDialog::WGDialog() = default;

WGDialog::~WGDialog() {
    delete m_host;
}

bool WGDialog::DoModal() {
    return m_host && m_host->DoModal() == IDOK;
}

// A dialog made again keeps the drawn controls of its first making.
bool WGDialog::Create(UINT resourceId, CWnd* parent) {
    // The flag lives in the old host's hook, so it is read before that host is deleted. The new
    // hook must have it before the dialog is made, because OnInitDialog calls ReplaceWin32Controls
    // during the making.
    const bool converted = m_host && m_host->GetHook()->HasReplacedControls();
    delete m_host;
    m_host = new WGDialogHost(this, resourceId, parent, true);
    if (converted)
        m_host->GetHook()->SetControlsReplaced();
    if (m_host->Create(resourceId, parent))
        return true;
    delete m_host;
    m_host = nullptr;
    return false;
}

void WGDialog::SendCommand(int id) {
    // SendMessage returns only after the host has handled the command, so OnOK or OnCancel has
    // already run when this returns.
    if (m_host && m_host->GetSafeHwnd())
        m_host->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}

void WGDialog::CloseOK() {
    SendCommand(IDOK);
}

void WGDialog::CloseCancel() {
    SendCommand(IDCANCEL);
}

void WGDialog::ReceiveNotification(int code, WGControl* sender) {
    // Without a sender the id is 0, which matches neither button, so the notification goes on to
    // the base class.
    const UINT id = sender ? sender->GetControlID() : 0;
    if (code == kWGNotify_ButtonTriggered && (id == IDOK || id == IDCANCEL)) {
        SendCommand(static_cast<int>(id));
        return;
    }
    WGWindow::ReceiveNotification(code, sender);
}

void WGDialog::OnOK(bool&) {}

void WGDialog::OnCancel(bool&) {}

void WGDialog::OnInitDialog() {}

void WGDialog::AfterDestroyed() {}

WGDialogHost::WGDialogHost(WGDialog* delegate, UINT resourceId, CWnd* parent, bool modeless)
    : CDialog(resourceId, parent), m_delegate(delegate), m_hook(new WGWindowHook(this)),
      m_modeless(modeless) {
    m_hook->SetDelegate(delegate);
    m_hook->SetDialogResourceID(resourceId);
}

WGDialogHost::~WGDialogHost() {
    // The drawn dialog may be in its own destructor here, with its derived part gone. Clearing the
    // pointer keeps PostNcDestroy from calling it, so deleting or replacing a host does not report
    // AfterDestroyed.
    m_delegate = nullptr;
    DestroyWindow();
    delete m_hook;
}

BOOL WGDialogHost::PreTranslateMessage(MSG* message) {
    if (message->message == WM_KEYDOWN && AnswerDialogKey(message->wParam))
        return TRUE;
    if (message->message == WM_KEYDOWN || message->message == WM_CHAR) {
        LRESULT result = 0;
        m_hook->HookWndMsg(message->message, message->wParam, message->lParam, &result);
        // FALSE leaves the key to the message loop, where translating a key down produces the
        // WM_CHAR that follows. An answered Escape or Enter returns TRUE above and goes no
        // further.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(message);
}

BOOL WGDialogHost::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // The hook had these keys in PreTranslateMessage; passing them on again would handle each one
    // twice.
    if (message == WM_KEYDOWN || message == WM_CHAR)
        return TRUE;
    if (m_hook->HookWndMsg(message, wParam, lParam, result))
        return TRUE;
    if (message == WM_GETDLGCODE) {
        *result = DLGC_WANTALLKEYS;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// The template's controls become drawn controls; the framework's own initialisation, which would
// exchange data with the Win32 controls that are gone now, is not run.
BOOL WGDialogHost::OnInitDialog() {
    // The template's buttons are gone once replaced: which of them was the default is asked first.
    m_defaultButtonId = LOWORD(static_cast<DWORD>(SendMessage(DM_GETDEFID)));
    m_hook->ReplaceWin32Controls();
    if (m_delegate)
        m_delegate->OnInitDialog();
    return TRUE;
}

void WGDialogHost::Close(void (WGDialog::*ask)(bool&), int result) {
    bool keepOpen = false;
    if (m_delegate)
        (m_delegate->*ask)(keepOpen);
    if (keepOpen)
        return;
    // EndDialog ends the modal loop and gives DoModal its result. A modeless dialog has no such
    // loop, so its window is destroyed and the result is unused.
    if (m_modeless)
        DestroyWindow();
    else
        EndDialog(result);
}

bool WGDialogHost::AnswerDialogKey(WPARAM key) {
    if (key == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (key != VK_RETURN || !m_delegate || dynamic_cast<WGTextFieldControl*>(m_delegate->GetFocusControl()))
        return false;
    auto* button =
        dynamic_cast<WGButtonControl*>(m_delegate->GetControl(static_cast<UINT>(m_defaultButtonId)));
    if (button && button->IsEnabled() && button->IsVisible())
        button->OnButtonTriggered();
    // Enter is used up even when the default button is missing, disabled or hidden.
    return true;
}

void WGDialogHost::OnOK() {
    Close(&WGDialog::OnOK, IDOK);
}

void WGDialogHost::OnCancel() {
    Close(&WGDialog::OnCancel, IDCANCEL);
}

void WGDialogHost::PostNcDestroy() {
    if (m_delegate)
        m_delegate->AfterDestroyed();
}
