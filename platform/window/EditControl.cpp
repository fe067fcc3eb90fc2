#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/EditLines.h"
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
    // Pixels of text scrolled out on the left so that the caret shows (one line only).
    int scroll = 0;
    // The line shown at the top (several lines).
    int firstLine = 0;
    // The caret's half of the blink: shown, or off.
    bool caretShown = true;
};

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

bool IsMultiLine(HWND window) {
    return (StyleOf(window) & ES_MULTILINE) != 0;
}

int SelectionStart(const EditState& state) {
    return std::min(state.anchor, state.caret);
}

int SelectionEnd(const EditState& state) {
    return std::max(state.anchor, state.caret);
}

// Measures with the control's font selected into a DC of the control.
template <class Measure>
auto WithControlFont(HWND window, Measure measure) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, ControlFont(ControlState<EditState>(window).font));
    auto result = measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return result;
}

// The width of the text from start to end, in the control's font.
int WidthBetween(HWND window, const std::string& text, int start, int end) {
    return WithControlFont(window, [&](HDC dc) {
        SIZE extent{0, 0};
        GetTextExtentPoint32(dc, text.c_str() + start, end - start, &extent);
        return extent.cx;
    });
}

int WidthTo(HWND window, const std::string& text, int position) {
    return WidthBetween(window, text, 0, position);
}

int LineHeight(HWND window) {
    return WithControlFont(window, [](HDC dc) {
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        return std::max(1, static_cast<int>(metrics.tmHeight));
    });
}

int VisibleLines(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return std::max(1, client.bottom / LineHeight(window));
}

// The lines of a control of several lines; it wraps unless it scrolls sideways.
std::vector<EditLine> LinesOf(HWND window, const std::string& text) {
    RECT client{};
    GetClientRect(window, &client);
    const bool wrap = !(StyleOf(window) & ES_AUTOHSCROLL);
    return WithControlFont(window, [&](HDC dc) {
        return BreakEditLines(dc, text, std::max(1, client.right - 2 * kMargin - 1), wrap);
    });
}

// The position in the line nearest to x: the line is measured once, each of its beginnings at once.
int PositionInLine(HWND window, const std::string& text, const EditLine& line, int x) {
    const int target = x - kMargin + (IsMultiLine(window) ? 0 : ControlState<EditState>(window).scroll);
    const int count = line.end - line.start;
    std::vector<INT> widths(static_cast<std::size_t>(count));
    WithControlFont(window, [&](HDC dc) {
        SIZE extent{0, 0};
        return GetTextExtentExPoint(dc, text.c_str() + line.start, count, 0, nullptr, widths.data(), &extent);
    });
    int left = 0;
    for (int index = 0; index < count; ++index) {
        const int right = widths[static_cast<std::size_t>(index)];
        if (target < (left + right) / 2)
            return line.start + index;
        left = right;
    }
    return line.end;
}

int PositionAt(HWND window, const std::string& text, POINT point) {
    if (!IsMultiLine(window))
        return PositionInLine(window, text, {0, static_cast<int>(text.size())}, point.x);
    const std::vector<EditLine> lines = LinesOf(window, text);
    const int line = std::clamp(ControlState<EditState>(window).firstLine + point.y / LineHeight(window), 0,
                                static_cast<int>(lines.size()) - 1);
    return PositionInLine(window, text, lines[static_cast<std::size_t>(line)], point.x);
}

// A line break counts as one step for the caret.
int StepLeft(const std::string& text, int position) {
    return position >= 2 && text.compare(static_cast<std::size_t>(position - 2), 2, "\r\n") == 0
               ? position - 2
               : position - 1;
}

int StepRight(const std::string& text, int position) {
    return text.compare(static_cast<std::size_t>(position), 2, "\r\n") == 0 ? position + 2 : position + 1;
}

// Shows the lines from the first given (kept within the text), with the frame's scroll bar following.
void ShowLinesFrom(HWND window, int first, int lineCount) {
    EditState& state = ControlState<EditState>(window);
    const int visible = VisibleLines(window);
    state.firstLine = std::clamp(first, 0, std::max(0, lineCount - visible));
    if (StyleOf(window) & WS_VSCROLL) {
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_ALL | SIF_DISABLENOSCROLL,
                        0,
                        lineCount - 1,
                        static_cast<UINT>(visible),
                        state.firstLine,
                        0};
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void ScrollLinesToCaret(HWND window, const std::string& text) {
    const EditState& state = ControlState<EditState>(window);
    const std::vector<EditLine> lines = LinesOf(window, text);
    const int caretLine = EditLineOf(lines, state.caret);
    const int visible = VisibleLines(window);
    int first = state.firstLine;
    if (caretLine < first)
        first = caretLine;
    else if (caretLine >= first + visible)
        first = caretLine - visible + 1;
    ShowLinesFrom(window, first, static_cast<int>(lines.size()));
}

// WM_VSCROLL's requests, and the wheel's as a number of lines.
void ScrollLines(HWND window, WORD request, int thumb) {
    const int count = static_cast<int>(LinesOf(window, platform::WindowText(window)).size());
    const int visible = VisibleLines(window);
    const int first = ControlState<EditState>(window).firstLine;
    switch (request) {
    case SB_LINEUP:
        return ShowLinesFrom(window, first - 1, count);
    case SB_LINEDOWN:
        return ShowLinesFrom(window, first + 1, count);
    case SB_PAGEUP:
        return ShowLinesFrom(window, first - visible, count);
    case SB_PAGEDOWN:
        return ShowLinesFrom(window, first + visible, count);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return ShowLinesFrom(window, thumb, count);
    case SB_TOP:
        return ShowLinesFrom(window, 0, count);
    case SB_BOTTOM:
        return ShowLinesFrom(window, count, count);
    default:
        return;
    }
}

void ScrollToCaret(HWND window, const std::string& text) {
    if (IsMultiLine(window))
        return ScrollLinesToCaret(window, text);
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

// The text has changed: the parent hears EN_UPDATE, then EN_CHANGE, as the system's edit control
// tells them.
void NotifyTextChanged(HWND window) {
    NotifyParent(window, EN_UPDATE);
    NotifyParent(window, EN_CHANGE);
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
void Press(HWND window, POINT point) {
    if (GetFocus() != window)
        SetFocus(window);
    MoveCaret(window, PositionAt(window, platform::WindowText(window), point));
    SetCapture(window);
}

void DragTo(HWND window, POINT point) {
    if (GetCapture() != window)
        return;
    const EditState& state = ControlState<EditState>(window);
    SetSelection(window, state.anchor, PositionAt(window, platform::WindowText(window), point));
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
        NotifyTextChanged(window);
}

void TypeCharacter(HWND window, char character) {
    const DWORD style = StyleOf(window);
    if (style & ES_READONLY)
        return;
    EditState& state = ControlState<EditState>(window);
    if (character == '\b') {
        if (state.anchor == state.caret && state.caret > 0)
            state.anchor = StepLeft(platform::WindowText(window), state.caret);
        ReplaceSelection(window, "");
        return;
    }
    if ((character == '\r' || character == '\n') && IsMultiLine(window)) {
        ReplaceSelection(window, "\r\n");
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

// Every line ends in a carriage return and line feed, as the control keeps them.
std::string WithLineBreaks(const std::string& text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            lines += '\r';
        lines += text[at];
    }
    return lines;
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

// The clipboard's first line in place of the selection (all its lines for a control of several),
// within the limit; a number control takes digits only.
void Paste(HWND window) {
    const DWORD style = StyleOf(window);
    if (style & ES_READONLY)
        return;
    const std::optional<std::string> pasted = Clipboard::PastedText(window);
    if (!pasted)
        return;
    const std::string line =
        IsMultiLine(window) ? WithLineBreaks(*pasted) : pasted->substr(0, pasted->find_first_of("\r\n"));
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

// The caret's line in a control of several lines, else the whole text as one line.
EditLine CaretLine(HWND window, const std::string& text) {
    if (!IsMultiLine(window))
        return {0, static_cast<int>(text.size())};
    const std::vector<EditLine> lines = LinesOf(window, text);
    return lines[static_cast<std::size_t>(EditLineOf(lines, ControlState<EditState>(window).caret))];
}

// Up or down a line, as near the caret's place across as the line allows.
void MoveCaretByLines(HWND window, int lines) {
    if (!IsMultiLine(window))
        return;
    const std::string text = platform::WindowText(window);
    const std::vector<EditLine> all = LinesOf(window, text);
    const int caret = ControlState<EditState>(window).caret;
    const int line = EditLineOf(all, caret);
    const int target = std::clamp(line + lines, 0, static_cast<int>(all.size()) - 1);
    if (target == line)
        return;
    const int x = kMargin + WidthBetween(window, text, all[static_cast<std::size_t>(line)].start, caret);
    MoveCaret(window, PositionInLine(window, text, all[static_cast<std::size_t>(target)], x));
}

void EditKeyDown(HWND window, WPARAM key) {
    const EditState& state = ControlState<EditState>(window);
    const std::string text = platform::WindowText(window);
    switch (static_cast<int>(key)) {
    case VK_LEFT:
        MoveCaret(window, StepLeft(text, state.caret));
        break;
    case VK_RIGHT:
        MoveCaret(window, StepRight(text, state.caret));
        break;
    case VK_UP:
    case VK_DOWN:
        MoveCaretByLines(window, key == VK_UP ? -1 : 1);
        break;
    case VK_HOME:
        MoveCaret(window, CaretLine(window, text).start);
        break;
    case VK_END:
        MoveCaret(window, CaretLine(window, text).end);
        break;
    case VK_DELETE:
        if (StyleOf(window) & ES_READONLY)
            break;
        if (state.anchor == state.caret)
            SetSelection(window, state.caret, StepRight(text, state.caret));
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

// One line of text where it shows, with the part of the selection on it and the caret when it is
// the caret's line.
struct EditRow {
    EditLine line;
    int x = 0;
    int top = 0;
    bool hasCaret = false;
};

void PaintRow(HDC dc, HWND window, const std::string& text, const EditRow& row, int height) {
    const EditState& state = ControlState<EditState>(window);
    TextOut(dc, row.x, row.top, text.c_str() + row.line.start, row.line.end - row.line.start);
    const bool focused = GetFocus() == window;
    const int start = std::max(SelectionStart(state), row.line.start);
    const int end = std::min(SelectionEnd(state), row.line.end);
    if (focused && start < end) {
        const RECT selection{row.x + WidthBetween(window, text, row.line.start, start), row.top,
                             row.x + WidthBetween(window, text, row.line.start, end), row.top + height};
        FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, selection.left, row.top, text.c_str() + start, end - start);
        SetTextColor(dc, previous);
    }
    if (focused && state.caretShown && row.hasCaret) {
        const int caretX = row.x + WidthBetween(window, text, row.line.start, state.caret);
        const RECT caret{caretX, row.top, caretX + 1, row.top + height};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

// One line centred in the height, scrolled sideways; or the lines from the first shown, top down.
std::vector<EditRow> RowsOf(HWND window, const std::string& text, const RECT& client, int height) {
    const EditState& state = ControlState<EditState>(window);
    if (!IsMultiLine(window))
        return {{{0, static_cast<int>(text.size())},
                 kMargin - state.scroll,
                 std::max(0, (static_cast<int>(client.bottom) - height) / 2),
                 true}};
    const std::vector<EditLine> lines = LinesOf(window, text);
    const int caretLine = EditLineOf(lines, state.caret);
    std::vector<EditRow> rows;
    for (int line = state.firstLine; line < static_cast<int>(lines.size()); ++line) {
        const int top = (line - state.firstLine) * height;
        if (top >= client.bottom)
            break;
        rows.push_back({lines[static_cast<std::size_t>(line)], kMargin, top, line == caretLine});
    }
    return rows;
}

// A line that cannot be changed and is too long for its field, a force's name say, while the field
// has not the focus: cut at a whole letter with "..." at its end, so the reader sees that more
// follows, where the plain line would stop in the middle of a letter. With the focus the caret
// scrolls through the whole text as ever.
bool EndsInEllipsis(HWND window, HDC dc, const std::string& text, const RECT& client) {
    if (IsMultiLine(window) || !(StyleOf(window) & ES_READONLY) || GetFocus() == window)
        return false;
    SIZE extent{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx > client.right - 2 * kMargin;
}

void PaintEdit(HWND window) {
    const EditState& state = ControlState<EditState>(window);
    PaintControl(window, ColourMessage(window), state.font, [&](HDC dc, const RECT& client) {
        const std::string text = platform::WindowText(window);
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        const std::vector<EditRow> rows = RowsOf(window, text, client, metrics.tmHeight);
        if (EndsInEllipsis(window, dc, text, client)) {
            RECT line{kMargin, rows.front().top, client.right - kMargin, rows.front().top + metrics.tmHeight};
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &line,
                     DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            return;
        }
        for (const EditRow& row : rows)
            PaintRow(dc, window, text, row, metrics.tmHeight);
    });
}

// Enter goes to a control of several lines that wants it, instead of pressing the default button.
UINT EditDialogCode(HWND window, LPARAM lParam) {
    const UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    const bool enter = message && ((message->message == WM_KEYDOWN && message->wParam == VK_RETURN) ||
                                   (message->message == WM_CHAR && message->wParam == '\r'));
    const DWORD wantsReturn = ES_MULTILINE | ES_WANTRETURN;
    return enter && (StyleOf(window) & wantsReturn) == wantsReturn ? code | DLGC_WANTALLKEYS : code;
}

POINT PointOf(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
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
        NotifyTextChanged(window);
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
        Press(window, PointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordAt(window, PositionAt(window, platform::WindowText(window), PointOf(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        DragTo(window, PointOf(lParam));
        return 0;
    case WM_VSCROLL:
        ScrollLines(window, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (!IsMultiLine(window))
            return DefWindowProc(window, message, wParam, lParam);
        ShowLinesFrom(window,
                      ControlState<EditState>(window).firstLine -
                          3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA,
                      static_cast<int>(LinesOf(window, platform::WindowText(window)).size()));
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
        return EditDialogCode(window, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user
