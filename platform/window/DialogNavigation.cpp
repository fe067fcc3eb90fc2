/*
 * Routes keyboard input inside a dialog and builds the dialog item functions on window messages.
 * IsDialogMessage is the entry point for a message loop: it offers key presses to HandleDialogKey
 * and characters to HandleMnemonic, then swallows leftover navigation characters or translates and
 * dispatches the message itself. What a control keeps for itself is learnt from its WM_GETDLGCODE
 * answer. Tab and arrow moves go through GetNextDlgTabItem and GetNextDlgGroupItem, which walk the
 * dialog's direct children in sibling order. Nothing is cached here: styles, focus and default
 * button are read from the windows each time.
 */
#include "platform/window/DialogState.h"
#include "platform/window/WindowText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsTabStop(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The message goes along so that a control can answer for that very key: the multi-line edit
// control claims all keys only for an Enter it wants. A null message asks what kind of control it
// is; a null control has no flags.
UINT DialogCodeOf(HWND control, const MSG* message) {
    return control ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0,
                                                   reinterpret_cast<LPARAM>(message)))
                   : 0;
}

// The dialog's direct child that holds the focus window.
HWND ControlOf(HWND dialog, HWND window) {
    // Climbing the parents makes focus in a nested window count for the outer control. For the
    // dialog itself the climb runs out and gives null, which callers treat as having no starting
    // control.
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

void MoveFocus(HWND dialog, HWND from, bool previous) {
    HWND next = GetNextDlgTabItem(dialog, from, previous);
    if (!next)
        return;
    // Arriving by keyboard selects the whole text (0 to -1), so that typing replaces it.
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
    // A disabled button blocks the command, yet HandleDialogKey still consumes the Enter. When no
    // control has the id, the command is sent all the same, with a null handle.
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

DWORD StyleOf(HWND control) {
    return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
}

bool IsUsable(HWND control) {
    const DWORD style = StyleOf(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The arrows move within the group; landing on a radio button checks it, as a click does.
void MoveInGroup(HWND dialog, HWND focus, bool previous) {
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    // GetNextDlgGroupItem answers with the same control when the group offers no other; stopping
    // here keeps a radio button from being clicked again.
    if (!next || next == focus)
        return;
    SetFocus(next);
    if (DialogCodeOf(next, nullptr) & DLGC_RADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
}

bool IsArrow(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// The letter after the text's '&' mark in upper case; 0 without one ("&&" is a plain '&').
char MnemonicOf(const std::string& text) {
    // Comparing i + 1 with the size avoids underflow on an empty text and ignores a trailing '&'.
    // In "A&&B&c" the pair at 1 and 2 is skipped as a whole, so the mark found is the one at 4,
    // giving 'C'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// The next usable control after the focus control (wrapping round) whose mnemonic is the letter.
HWND FindMnemonic(HWND dialog, HWND focus, char letter) {
    HWND first = GetWindow(dialog, GW_CHILD);
    if (!first)
        return nullptr;
    // Without a focus control the search starts at the last child, so its first step wraps to the
    // first. The start itself is tested last, so a letter shared by several controls moves on to
    // the next one at each press.
    HWND start = focus ? focus : GetWindow(first, GW_HWNDLAST);
    HWND candidate = start;
    do {
        candidate = GetWindow(candidate, GW_HWNDNEXT);
        if (!candidate)
            candidate = first;
        if (IsUsable(candidate) && MnemonicOf(platform::WindowText(candidate)) == letter)
            return candidate;
    } while (candidate != start);
    return nullptr;
}

// A label hands its mnemonic to the next control that takes the focus; a button is clicked, a check
// box or radio button focused first.
void ActivateMnemonic(HWND control) {
    const UINT code = DialogCodeOf(control, nullptr);
    if (code & DLGC_STATIC) {
        // The search runs forward to the last sibling and does not wrap. A label with no usable
        // control after it does nothing, though its key still counts as handled.
        for (HWND next = GetWindow(control, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (!IsUsable(next) || (DialogCodeOf(next, nullptr) & DLGC_STATIC))
                continue;
            SetFocus(next);
            if (DialogCodeOf(next, nullptr) & DLGC_HASSETSEL)
                SendMessage(next, EM_SETSEL, 0, -1);
            return;
        }
        return;
    }
    if (!(code & DLGC_BUTTON)) {
        SetFocus(control);
        return;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        SetFocus(control);
    SendMessage(control, BM_CLICK, 0, 0);
}

// WM_SYSCHAR always looks for a mnemonic; WM_CHAR only when the focus control does not take
// characters.
bool HandleMnemonic(HWND dialog, const MSG* message) {
    if (message->message == WM_CHAR &&
        (DialogCodeOf(message->hwnd, message) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
        return false;
    const auto character = static_cast<unsigned char>(message->wParam);
    // Tab, Enter and Escape stop here and are dealt with in IsDialogMessage. The letter searched
    // for is therefore never 0, MnemonicOf's answer for a text without a mark, so unmarked
    // controls cannot match.
    if (character <= ' ')
        return false;
    HWND control =
        FindMnemonic(dialog, ControlOf(dialog, message->hwnd), static_cast<char>(std::toupper(character)));
    // An Alt letter that matches nothing is still reported as handled and so is not dispatched; a
    // plain character goes on to its window.
    if (!control)
        return message->message == WM_SYSCHAR;
    ActivateMnemonic(control);
    return true;
}

// The code comes from the window that received the key, perhaps a nested one, while movement
// starts from the direct child around it. False lets the key be translated and dispatched: an edit
// control answers DLGC_WANTARROWS and so keeps the arrows for its caret.
bool HandleDialogKey(HWND dialog, MSG* message) {
    HWND focus = ControlOf(dialog, message->hwnd);
    const UINT code = DialogCodeOf(message->hwnd, message);
    if (code & DLGC_WANTALLKEYS)
        return false;
    if (IsArrow(message->wParam)) {
        if (code & DLGC_WANTARROWS)
            return false;
        MoveInGroup(dialog, focus, message->wParam == VK_LEFT || message->wParam == VK_UP);
        return true;
    }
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
        // The cancel command goes out even when the dialog has no IDCANCEL button; lParam is then
        // null.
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

// Without a control the walk begins at the far end, the last child going forward or the first
// going back, so that its first step wraps to the proper one. The start is examined last; if no
// tab stop turns up, the control passed in comes back, null included.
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

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!control || GetParent(control) != dialog)
        return GetNextDlgTabItem(dialog, control, previous);
    // A group runs from the nearest sibling at or before the control with WS_GROUP, or else the
    // first child, up to the next sibling with that style. The control is thus always a member,
    // and the find below succeeds.
    HWND groupStart = control;
    while (!(StyleOf(groupStart) & WS_GROUP) && GetWindow(groupStart, GW_HWNDPREV))
        groupStart = GetWindow(groupStart, GW_HWNDPREV);
    std::vector<HWND> group;
    for (HWND member = groupStart; member; member = GetWindow(member, GW_HWNDNEXT)) {
        if (member != groupStart && (StyleOf(member) & WS_GROUP))
            break;
        group.push_back(member);
    }
    const auto at = std::find(group.begin(), group.end(), control);
    const std::size_t index = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 1; step < group.size(); ++step) {
        // Adding the size before subtracting keeps the unsigned index from underflowing: in a
        // group of 3, one step back from index 0 is (0 + 3 - 1) % 3 = 2.
        const std::size_t next =
            previous ? (index + group.size() - step) % group.size() : (index + step) % group.size();
        if (IsUsable(group[next]))
            return group[next];
    }
    return control;
}

// TRUE means the message is finished with, dispatched here if need be, so the caller must not
// dispatch it again. FALSE is for messages outside this dialog and its descendants.
BOOL IsDialogMessage(HWND dialog, LPMSG message) {
    if (!dialog || !message || !IsWindow(dialog) ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    if (message->message == WM_KEYDOWN && HandleDialogKey(dialog, message))
        return TRUE;
    if ((message->message == WM_CHAR || message->message == WM_SYSCHAR) && HandleMnemonic(dialog, message))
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
        // The caller gets a terminated empty string even when the control does not exist.
        if (buffer && bufferSize > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(control, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits read two ways: 4294967295 is written as "-1" when signed.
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
    // Parsing in 64 bits lets both 32-bit ranges be checked before narrowing. The whole text must
    // be a number apart from spaces around it: " 12 " gives 12, "12a" fails. The separate '-' test
    // rejects an unsigned "-0", which the range would let through. Since failure also returns 0,
    // only translated tells the two apart.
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

// Both ends of the range are included, and ids without a control are passed over. A checkId
// outside the range leaves every button in it unchecked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(dialog, id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}
