#include "platform/window/DialogState.h"
#include "platform/window/WindowText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool IsTabStop(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

UINT DialogCodeOf(HWND control, const MSG* message) {
    return control ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0,
                                                   reinterpret_cast<LPARAM>(message)))
                   : 0;
}

// The dialog's direct child that holds the focus window.
HWND ControlOf(HWND dialog, HWND window) {
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

void MoveFocus(HWND dialog, HWND from, bool previous) {
    HWND next = GetNextDlgTabItem(dialog, from, previous);
    if (!next)
        return;
    SetFocus(next);
    if (DialogCodeOf(next, nullptr) & DLGC_HASSETSEL)
        SendMessage(next, EM_SETSEL, 0, -1);
}

// Enter: the focused push button, else the default button.
void PressDefault(HWND dialog, HWND focus) {
    int id = 0;
    if (focus && (DialogCodeOf(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        id = GetDlgCtrlID(focus);
    else
        id = LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

bool HandleDialogKey(HWND dialog, MSG* message) {
    HWND focus = ControlOf(dialog, message->hwnd);
    const UINT code = DialogCodeOf(message->hwnd, message);
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (static_cast<int>(message->wParam)) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        MoveFocus(dialog, focus, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_RETURN:
        PressDefault(dialog, focus);
        return true;
    case VK_ESCAPE:
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    default:
        return false;
    }
}

bool IsNavigationCharacter(WPARAM character) {
    return character == '\t' || character == '\r' || character == 27;
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const UINT forward = previous ? GW_HWNDPREV : GW_HWNDNEXT;
    const UINT wrap = previous ? GW_HWNDLAST : GW_HWNDFIRST;
    HWND first = GetWindow(dialog, GW_CHILD);
    if (!first)
        return nullptr;
    HWND start =
        control ? control : (previous ? GetWindow(first, GW_HWNDFIRST) : GetWindow(first, GW_HWNDLAST));
    HWND candidate = start;
    do {
        candidate = GetWindow(candidate, forward);
        if (!candidate)
            candidate = GetWindow(first, wrap);
        if (IsTabStop(candidate))
            return candidate;
    } while (candidate != start);
    return control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    if (!dialog || !message || !IsWindow(dialog) ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    if (message->message == WM_KEYDOWN && HandleDialogKey(dialog, message))
        return TRUE;
    const bool wantsAll = DialogCodeOf(message->hwnd, message) & DLGC_WANTALLKEYS;
    if (message->message == WM_CHAR && IsNavigationCharacter(message->wParam) && !wantsAll)
        return TRUE;
    TranslateMessage(message);
    DispatchMessage(message);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int bufferSize) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        if (buffer && bufferSize > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    const std::string text = platform::WindowText(GetDlgItem(dialog, id));
    const char* start = text.c_str();
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    while (end && *end == ' ')
        ++end;
    const long long lowest = isSigned ? -2147483648LL : 0;
    const long long highest = isSigned ? 2147483647LL : 4294967295LL;
    const bool ok = end != start && *end == '\0' && errno == 0 && value >= lowest && value <= highest &&
                    (isSigned || *start != '-');
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}
