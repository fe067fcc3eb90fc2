#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/WindowText.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace user {

namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kLargestLimit = 0x7FFFFFFE;
constexpr int kMargin = 1;
// The caret's blink: the platform's default caret blink time, on a timer of the control's own.
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretBlinkTime = 530;

// The text itself is the window text; the selection runs from the anchor to the caret.
struct EditState : ControlBase {
    int anchor = 0;
    int caret = 0;
    int limit = kDefaultLimit;
    // Pixels of text scrolled out on the left so that the caret shows.
    int scroll = 0;
    // The caret's half of the blink: shown, or off.
    bool caretShown = true;
};

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

int SelectionStart(const EditState& state) {
    return std::min(state.anchor, state.caret);
}

int SelectionEnd(const EditState& state) {
    return std::max(state.anchor, state.caret);
}

// The text's width up to a position, in the control's font.
int WidthTo(HWND window, const std::string& text, int position) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, ControlFont(ControlState<EditState>(window).font));
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), position, &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return extent.cx;
}

int PositionAt(HWND window, const std::string& text, int x) {
    const int target = x - kMargin + ControlState<EditState>(window).scroll;
    int position = 0;
    while (position < static_cast<int>(text.size())) {
        const int left = WidthTo(window, text, position);
        const int right = WidthTo(window, text, position + 1);
        if (target < (left + right) / 2)
            break;
        ++position;
    }
    return position;
}

void ScrollToCaret(HWND window, const std::string& text) {
    EditState& state = ControlState<EditState>(window);
    RECT client{};
    GetClientRect(window, &client);
    const int visible = std::max(1, client.right - 2 * kMargin - 1);
    const int caretX = WidthTo(window, text, state.caret);
    if (caretX < state.scroll)
        state.scroll = caretX;
    else if (caretX - state.scroll > visible)
        state.scroll = caretX - visible;
}

// The caret shows at once and blinks from there, so it never hides while the user types or moves it.
void RestartBlink(HWND window) {
    ControlState<EditState>(window).caretShown = true;
    if (GetFocus() == window)
        SetTimer(window, kCaretTimer, kCaretBlinkTime, nullptr);
}

void SetSelection(HWND window, int anchor, int caret) {
    EditState& state = ControlState<EditState>(window);
    const std::string text = platform::WindowText(window);
    const int length = static_cast<int>(text.size());
    state.anchor = std::clamp(anchor, 0, length);
    state.caret = std::clamp(caret, 0, length);
    ScrollToCaret(window, text);
    RestartBlink(window);
    InvalidateRect(window, nullptr, FALSE);
}

bool IsWordCharacter(char character) {
    return character != ' ' && character != '\t';
}

// A double click selects the word under the pointer (or the spaces there).
void SelectWordAt(HWND window, int position) {
    const std::string text = platform::WindowText(window);
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return;
    const int at = std::min(position, length - 1);
    const bool word = IsWordCharacter(text[static_cast<std::size_t>(at)]);
    int start = at;
    while (start > 0 && IsWordCharacter(text[static_cast<std::size_t>(start - 1)]) == word)
        --start;
    int end = at;
    while (end < length && IsWordCharacter(text[static_cast<std::size_t>(end)]) == word)
        ++end;
    SetSelection(window, start, end);
}

void MoveCaret(HWND window, int caret);

// A press puts the caret (Shift extends the selection) and keeps the mouse: dragging selects.
void Press(HWND window, int x) {
    if (GetFocus() != window)
        SetFocus(window);
    MoveCaret(window, PositionAt(window, platform::WindowText(window), x));
    SetCapture(window);
}

void DragTo(HWND window, int x) {
    if (GetCapture() != window)
        return;
    const EditState& state = ControlState<EditState>(window);
    SetSelection(window, state.anchor, PositionAt(window, platform::WindowText(window), x));
}

// Puts the new text in place of the selection within the limit; the caret ends after it.
void ReplaceSelection(HWND window, std::string insertion) {
    EditState& state = ControlState<EditState>(window);
    std::string text = platform::WindowText(window);
    const int start = SelectionStart(state);
    const int end = SelectionEnd(state);
    const int room = state.limit - (static_cast<int>(text.size()) - (end - start));
    const bool truncated = static_cast<int>(insertion.size()) > std::max(0, room);
    if (truncated)
        insertion.resize(static_cast<std::size_t>(std::max(0, room)));
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insertion);
    DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const int caret = start + static_cast<int>(insertion.size());
    SetSelection(window, caret, caret);
    if (truncated)
        NotifyParent(window, EN_MAXTEXT);
    if (!insertion.empty() || start != end)
        NotifyParent(window, EN_CHANGE);
}

void TypeCharacter(HWND window, char character) {
    const DWORD style = StyleOf(window);
    if (style & ES_READONLY)
        return;
    EditState& state = ControlState<EditState>(window);
    if (character == '\b') {
        if (state.anchor == state.caret && state.caret > 0)
            state.anchor = state.caret - 1;
        ReplaceSelection(window, "");
        return;
    }
    const auto byte = static_cast<unsigned char>(character);
    if (byte < ' ' || ((style & ES_NUMBER) && !std::isdigit(byte)))
        return;
    ReplaceSelection(window, std::string(1, character));
}

// Control with C, X or V typed asks for the clipboard message; 0 for other characters.
UINT ClipboardMessageOf(char character) {
    switch (character) {
    case 'C' - '@':
        return WM_COPY;
    case 'X' - '@':
        return WM_CUT;
    case 'V' - '@':
        return WM_PASTE;
    default:
        return 0;
    }
}

// False when nothing is selected or the clipboard did not take the text.
bool CopySelection(HWND window) {
    const EditState& state = ControlState<EditState>(window);
    const int start = SelectionStart(state);
    const int end = SelectionEnd(state);
    return start != end && Clipboard::CopyText(window, platform::WindowText(window).substr(
                                                           static_cast<std::size_t>(start),
                                                           static_cast<std::size_t>(end - start)));
}

// A read-only control only copies: the text it shows stays.
void CutSelection(HWND window) {
    if (CopySelection(window) && !(StyleOf(window) & ES_READONLY))
        ReplaceSelection(window, "");
}

// The clipboard's first line in place of the selection, within the limit; a number control takes
// digits only.
void Paste(HWND window) {
    const DWORD style = StyleOf(window);
    if (style & ES_READONLY)
        return;
    const std::optional<std::string> pasted = Clipboard::PastedText(window);
    if (!pasted)
        return;
    const std::string line = pasted->substr(0, pasted->find_first_of("\r\n"));
    const bool digits = std::all_of(line.begin(), line.end(), [](char character) {
        return std::isdigit(static_cast<unsigned char>(character));
    });
    if (line.empty() || ((style & ES_NUMBER) && !digits))
        return;
    ReplaceSelection(window, line);
}

void MoveCaret(HWND window, int caret) {
    const EditState& state = ControlState<EditState>(window);
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    SetSelection(window, extend ? state.anchor : caret, caret);
}

void EditKeyDown(HWND window, WPARAM key) {
    const EditState& state = ControlState<EditState>(window);
    const int length = GetWindowTextLength(window);
    switch (static_cast<int>(key)) {
    case VK_LEFT:
        MoveCaret(window, state.caret - 1);
        break;
    case VK_RIGHT:
        MoveCaret(window, state.caret + 1);
        break;
    case VK_HOME:
        MoveCaret(window, 0);
        break;
    case VK_END:
        MoveCaret(window, length);
        break;
    case VK_DELETE:
        if (StyleOf(window) & ES_READONLY)
            break;
        if (state.anchor == state.caret)
            SetSelection(window, state.caret, state.caret + 1);
        ReplaceSelection(window, "");
        break;
    default:
        break;
    }
}

// A field the user cannot change shows on the static colour, as a label does; a disabled one in grey.
UINT ColourMessage(HWND window) {
    return (StyleOf(window) & ES_READONLY) || !IsWindowEnabled(window) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

void PaintEdit(HWND window) {
    const EditState& state = ControlState<EditState>(window);
    PaintControl(window, ColourMessage(window), state.font, [&](HDC dc, const RECT& client) {
        const std::string text = platform::WindowText(window);
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        const int top = std::max(0, (client.bottom - metrics.tmHeight) / 2);
        const int x = kMargin - state.scroll;
        TextOut(dc, x, top, text.c_str(), static_cast<int>(text.size()));
        const bool focused = GetFocus() == window;
        const int start = SelectionStart(state);
        const int end = SelectionEnd(state);
        if (focused && start != end) {
            const RECT selection{x + WidthTo(window, text, start), top, x + WidthTo(window, text, end),
                                 top + metrics.tmHeight};
            FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(dc, selection.left, top, text.c_str() + start, end - start);
        }
        if (focused && state.caretShown) {
            const int caretX = x + WidthTo(window, text, state.caret);
            const RECT caret{caretX, top, caretX + 1, top + metrics.tmHeight};
            FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    });
}

LRESULT SelectionResult(const EditState& state, WPARAM startOut, LPARAM endOut) {
    const int start = SelectionStart(state);
    const int end = SelectionEnd(state);
    if (startOut)
        *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(start);
    if (endOut)
        *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(end);
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

// EM_SETSEL: a start of -1 removes the selection, an end of -1 means the end of the text.
void SetSelectionMessage(HWND window, WPARAM start, LPARAM end) {
    const EditState& state = ControlState<EditState>(window);
    const auto first = static_cast<int>(static_cast<INT_PTR>(start));
    const auto last = static_cast<int>(end);
    if (first == -1) {
        SetSelection(window, state.caret, state.caret);
        return;
    }
    SetSelection(window, first, last == -1 ? GetWindowTextLength(window) : last);
}

LRESULT EditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& state = ControlState<EditState>(window);
    switch (message) {
    case EM_GETSEL:
        return SelectionResult(state, wParam, lParam);
    case EM_SETSEL:
        SetSelectionMessage(window, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        ReplaceSelection(window, lParam ? reinterpret_cast<LPCTSTR>(lParam) : "");
        return 0;
    case EM_LIMITTEXT:
        state.limit = wParam == 0 ? kLargestLimit : static_cast<int>(std::min<WPARAM>(wParam, kLargestLimit));
        return 0;
    case EM_SETREADONLY: {
        const LONG style = GetWindowLong(window, GWL_STYLE) & ~static_cast<LONG>(ES_READONLY);
        SetWindowLong(window, GWL_STYLE, style | (wParam ? static_cast<LONG>(ES_READONLY) : 0));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    default: // EM_GETLIMITTEXT
        return state.limit;
    }
}

} // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared = HandleSharedMessage<EditState>(window, message, wParam, lParam))
        return *shared;
    switch (message) {
    case WM_PAINT:
        PaintEdit(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(window, message, wParam, lParam);
        SetSelection(window, 0, 0);
        NotifyParent(window, EN_CHANGE);
        return result;
    }
    case WM_CHAR:
        if (const UINT clipboardMessage = ClipboardMessageOf(static_cast<char>(wParam)))
            SendMessage(window, clipboardMessage, 0, 0);
        else
            TypeCharacter(window, static_cast<char>(wParam));
        return 0;
    case WM_COPY:
        CopySelection(window);
        return 0;
    case WM_CUT:
        CutSelection(window);
        return 0;
    case WM_PASTE:
        Paste(window);
        return 0;
    case WM_KEYDOWN:
        EditKeyDown(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        Press(window, GET_X_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordAt(window, PositionAt(window, platform::WindowText(window), GET_X_LPARAM(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        DragTo(window, GET_X_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            ControlState<EditState>(window).caretShown = !ControlState<EditState>(window).caretShown;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_SETFOCUS)
            RestartBlink(window);
        else
            KillTimer(window, kCaretTimer);
        InvalidateRect(window, nullptr, FALSE);
        NotifyParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_SETREADONLY:
    case EM_GETLIMITTEXT:
        return EditMessage(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user
