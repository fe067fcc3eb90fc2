/*
 * Creates dialog windows from templates and moves values between their controls and a program's
 * variables. DoModal, Create and CreateIndirect share CreateFromTemplate; WM_INITDIALOG then leads
 * through OnInitDialog and UpdateData to DoDataExchange, and OK takes that path in the other
 * direction. One CDataExchange carries the direction, the last prepared control and the failure
 * flag through the DDX_ functions, so PrepareCtrl must come before Fail.
 */
#include "platform/framework/CDialog.h"

#include "platform/base/ReachRecorder.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/DialogState.h"
#include "platform/window/WindowText.h"

#include <string>

namespace {

// Everything reaches the CDialog through its window procedure first; the platform's dialog procedure
// has nothing left to do.
INT_PTR FrameworkDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

HWND ParentHandle(CWnd* parent) {
    return parent ? parent->m_hWnd : nullptr;
}

template <class Number>
void ExchangeNumber(CDataExchange* exchange, int id, Number& value, bool isSigned) {
    // Needed in both directions: it also records the control that Fail will give the focus.
    HWND control = exchange->PrepareCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowText(control, std::to_string(value).c_str());
        return;
    }
    BOOL translated = FALSE;
    // The result is unsigned even for signed input: "-5" arrives as 4294967291 and the cast to int
    // turns it back into -5. When translation fails, value keeps what it held.
    const UINT parsed = GetDlgItemInt(exchange->m_pDlgWnd->m_hWnd, id, &translated, isSigned);
    if (translated)
        value = static_cast<Number>(parsed);
    else
        exchange->Fail();
}

// An index of -1 stands for no selection in both directions: the list messages answer it when
// nothing is selected, and setting it clears the selection.
void ExchangeIndex(CDataExchange* exchange, int id, int& index, UINT getMessage, UINT setMessage) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(control, getMessage, 0, 0));
    else
        SendMessage(control, setMessage, static_cast<WPARAM>(index), 0);
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    m_lastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    return m_lastControl;
}

void CDataExchange::Fail() {
    // Nothing resets the flag, so a later control that succeeds cannot hide this failure. If
    // several controls fail, the last one ends up with the focus and its whole text selected.
    m_failed = true;
    if (m_lastControl) {
        ::SetFocus(m_lastControl);
        ::SendMessage(m_lastControl, EM_SETSEL, 0, -1);
    }
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = platform::WindowText(control).c_str();
    else
        SetWindowText(control, value);
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    ExchangeNumber(exchange, id, value, true);
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
    ExchangeNumber(exchange, id, value, false);
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    ExchangeIndex(exchange, id, value, BM_GETCHECK, BM_SETCHECK);
}

// Walks the sibling windows from the first button until the next WS_GROUP or a control that is no
// radio button. With the second of three buttons checked, saving gives 1; loading 1 checks that
// button and clears the other two, and loading -1 clears them all.
void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND button = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = -1;
    for (int index = 0; button; ++index) {
        if (exchange->m_bSaveAndValidate && SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            value = index;
        if (!exchange->m_bSaveAndValidate)
            SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        // Only the following siblings are tested for WS_GROUP, because the first button normally
        // carries that style itself and would end the walk at once.
        button = GetWindow(button, GW_HWNDNEXT);
        if (!button || (GetWindowLong(button, GWL_STYLE) & WS_GROUP) ||
            !(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            break;
    }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    ExchangeIndex(exchange, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
    ExchangeIndex(exchange, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const platform::DialogTemplate* dialog, CWnd* parent)
    : m_lpDialogTemplate(dialog), m_pParentWnd(parent) {}

// The framework's own modal loop, so that the dialog and its controls pre-translate their messages
// as in the application's loop (the application's routing when there is one).
INT_PTR CDialog::DoModal() {
    return user::RunModalDialog(
        ParentHandle(m_pParentWnd),
        [this](HWND owner) { return CreateFromTemplate(owner) ? m_hWnd : nullptr; },
        [this](HWND, MSG& message) {
            CWinApp* application = AfxGetApp();
            return (application ? application->PreTranslateMessage(&message)
                                : AfxWalkPreTranslateTree(m_hWnd, &message)) != FALSE;
        });
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    // CreateFromTemplate prefers this pointer to the id, so one left from an earlier
    // CreateIndirect would win over templateId.
    m_lpDialogTemplate = nullptr;
    m_pParentWnd = parent;
    return CreateFromTemplate(ParentHandle(parent));
}

BOOL CDialog::CreateIndirect(const platform::DialogTemplate* dialog, CWnd* parent) {
    m_lpDialogTemplate = dialog;
    m_pParentWnd = parent;
    return CreateFromTemplate(ParentHandle(parent));
}

BOOL CDialog::CreateFromTemplate(HWND parent) {
    const HHOOK hook = BeginCreation();
    HWND window =
        m_lpDialogTemplate
            ? ::CreateDialogIndirectParam(nullptr, m_lpDialogTemplate, parent, &FrameworkDialogProcedure, 0)
            : ::CreateDialogParam(nullptr, MAKEINTRESOURCE(static_cast<WORD>(m_nIDTemplate)), parent,
                                  &FrameworkDialogProcedure, 0);
    EndCreation(hook);
    // The null test comes first because after a failed creation both handles can be null and would
    // compare equal. The comparison then makes sure that the new window is the one attached to
    // this object.
    return window && window == m_hWnd ? TRUE : FALSE;
}

void CDialog::EndDialog(int result) {
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // A new exchange for each call starts without a failure. Nothing is rolled back on FALSE:
    // members whose controls were read successfully keep their new values.
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.Failed() ? FALSE : TRUE;
}

// An override that sets members before calling this one sees them appear in the controls.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// With nothing to exchange UpdateData succeeds, so a dialog without an override closes on OK.
void CDialog::DoDataExchange(CDataExchange*) {}

// Takes OK and Cancel before CWnd routes the command, so a derived class changes them by
// overriding OnOK and OnCancel. Enter and Esc come here too, as IsDialogMessage turns them into
// these commands.
BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
        if (id == IDOK)
            OnOK();
        else
            OnCancel();
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is nonzero when the window is being shown, not hidden. An id of 0 means that no
    // resource id was given, so there is nothing to record.
    if (message == WM_SHOWWINDOW && wParam && m_nIDTemplate != 0)
        platform::ReachRecorder::Record(platform::ReachRecorder::Kind::Dialog,
                                        static_cast<int>(m_nIDTemplate));
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
    // TRUE means that IsDialogMessage has already processed the message, so it must not be
    // dispatched again.
    return m_hWnd && ::IsDialogMessage(m_hWnd, message);
}
