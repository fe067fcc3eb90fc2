#pragma once

// The framework's dialog: a CWnd for a dialog made from a template in the resource table. DoModal
// runs the framework's modal loop (the owner disabled; each message offered to PreTranslateMessage as
// the application's loop offers it, so the dialog's own PreTranslateMessage sees its keys) and
// answers EndDialog's result; Create makes a modeless dialog. WM_INITDIALOG calls OnInitDialog, which fills
// the controls through DoDataExchange; IDOK calls OnOK (which reads the controls back and ends the dialog
// only when they hold valid values), IDCANCEL calls OnCancel.
//
// Data exchange: each DDX_ function moves one value between a control and a member, towards the
// member when m_bSaveAndValidate is set. A text that is no number fails the exchange: UpdateData
// answers FALSE and gives that control the focus.

#include "platform/framework/CWnd.h"

namespace platform {
struct DialogTemplate;
}

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // The control with the id, remembered as the one a failure names.
    HWND PrepareCtrl(int id);
    void Fail();
    bool Failed() const { return m_failed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    HWND m_lastControl = nullptr;
    bool m_failed = false;
};

void DDX_Text(CDataExchange* exchange, int id, CString& value);
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDX_Text(CDataExchange* exchange, int id, UINT& value);
// A check box's BST_* state.
void DDX_Check(CDataExchange* exchange, int id, int& value);
// The index of the checked button in the group of radio buttons that starts at the id; -1 for none.
void DDX_Radio(CDataExchange* exchange, int id, int& value);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
// The value of a control of the program's own that reads and shows one with GetValue and SetValue;
// nothing happens when no such framework control is attached to the item.
template <class Control, class Value>
void DDX_ControlValue(CDataExchange* exchange, int id, Value& value) {
    auto* control = dynamic_cast<Control*>(CWnd::FromHandlePermanent(exchange->PrepareCtrl(id)));
    if (!control)
        return;
    if (exchange->m_bSaveAndValidate)
        value = control->GetValue();
    else
        control->SetValue(value);
}
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // Uses a template of the caller's, which must outlive the dialog.
    explicit CDialog(const platform::DialogTemplate* dialog, CWnd* parent = nullptr);

    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const platform::DialogTemplate* dialog, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange);

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Notes the template of a dialog shown, for the runs that record what the player reached.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The dialog's keys (IsDialogMessage), for modal and modeless dialogs.
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    // The dialog window from the template, modeless, with the parent (or owner) given.
    BOOL CreateFromTemplate(HWND parent);

    UINT m_nIDTemplate = 0;
    const platform::DialogTemplate* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
};
