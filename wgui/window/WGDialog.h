#pragma once

// A drawn window shown as a dialog made from a dialog template: modal with DoModal, or modeless
// with Create. The real dialog is a WGDialogHost, which owns the window hook, converts the
// template's controls into the drawn dialog when it initialises and forwards ok, cancel and its
// destruction. The program derives its dialogs from WGDialog and overrides the four operations below
// and ReceiveNotification.
//
// Keys never reach the dialog manager; they go, as key code and as character, to the focus control,
// except that Escape cancels the dialog and Enter presses its default button (the template's default
// push button, else id 1) unless a text field has the focus. Drawn buttons with the ids 1 and 2 close
// the dialog as ok and cancel.

#include "platform/framework/CDialog.h"
#include "wgui/window/WGWindow.h"

class WGDialogHost;

class WGUI_API WGDialog : public WGWindow {
public:
    // A modal dialog of the template.
    WGDialog(UINT resourceId, CWnd* parent);
    // No dialog until Create.
    WGDialog();
    // Deletes the host (its window goes with it), then the controls.
    ~WGDialog() override;

    // True exactly when the dialog was closed with ok; false also when the template cannot be made.
    bool DoModal();
    // A modeless dialog, replacing the host there was; false, leaving no host, when the template
    // cannot be made.
    bool Create(UINT resourceId, CWnd* parent);
    void CloseOK();
    void CloseCancel();

    // The trigger of a drawn button with id 1 or 2 becomes the ok or cancel command of the dialog.
    void ReceiveNotification(int code, WGControl* sender) override;

    // Setting keepOpen keeps the dialog open.
    virtual void OnOK(bool& keepOpen);
    virtual void OnCancel(bool& keepOpen);
    // Once, after the template's controls were converted.
    virtual void OnInitDialog();
    virtual void AfterDestroyed();

private:
    void SendCommand(int id);

    WGDialogHost* m_host = nullptr;
};

// The real dialog of a WGDialog. Every message goes to the hook first; keys are handed to the hook
// before the dialog manager could see them and are swallowed when they reach the dialog itself.
class WGUI_API WGDialogHost : public CDialog {
public:
    WGDialogHost(WGDialog* delegate, UINT resourceId, CWnd* parent, bool modeless);
    // Destroys the window while the hook still serves it, then deletes the hook.
    ~WGDialogHost() override;

    WGWindowHook* GetHook() const { return m_hook; }
    // The drawn dialog the host serves.
    WGDialog* GetDelegate() const { return m_delegate; }
    bool IsModeless() const { return m_modeless; }

    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;

private:
    // Asks the delegate, through ask, whether to stay open; otherwise closes with the result.
    void Close(void (WGDialog::*ask)(bool&), int result);
    // Escape and Enter as a dialog answers them; false for every other key, and for Enter in a text
    // field.
    bool AnswerDialogKey(WPARAM key);

    WGDialog* m_delegate;
    WGWindowHook* m_hook;
    bool m_modeless;
    int m_defaultButtonId = IDOK;
};
