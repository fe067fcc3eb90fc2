#pragma once

// What the standard controls share: their state object kept in the window's first extra bytes,
// their font, notifications to the parent and painting with the parent's WM_CTLCOLOR* colours.

#include "platform/window/User.h"

#include <functional>
#include <optional>
#include <string>

namespace user {

// Per-window extra bytes a control class asks for to hold its state.
constexpr int kControlExtraBytes = static_cast<int>(sizeof(LONG_PTR));

// The control's state, made on first use; ReleaseControlState (on WM_NCDESTROY) deletes it.
template <class State>
State& ControlState(HWND window) {
    auto* state = reinterpret_cast<State*>(GetWindowLongPtr(window, 0));
    if (!state) {
        state = new State();
        SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state));
    }
    return *state;
}

template <class State>
void ReleaseControlState(HWND window) {
    delete reinterpret_cast<State*>(SetWindowLongPtr(window, 0, 0));
}

// What every control's state holds.
struct ControlBase {
    HFONT font = nullptr;
};

// WM_SETFONT, WM_GETFONT and WM_NCDESTROY (which deletes the state) for a control whose state derives
// from ControlBase; nothing for other messages.
template <class State>
std::optional<LRESULT> HandleSharedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        ControlState<State>(window).font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ControlState<State>(window).font);
    case WM_NCDESTROY:
        ReleaseControlState<State>(window);
        return DefWindowProc(window, message, wParam, lParam);
    default:
        return std::nullopt;
    }
}

// What every control that draws its own text shares: painting, no separate erase, and a repaint
// when its text changes. Empty for any other message.
template <class Paint>
std::optional<LRESULT> HandleTextPaintMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                              Paint paint) {
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    default:
        return std::nullopt;
    }
}

// WM_COMMAND to the parent with the control's id and the code.
void NotifyParent(HWND control, WORD code);

// The first row a list's WM_VSCROLL request asks to show, from the first row shown now, the rows a
// page holds and the row count; the caller keeps it within the list.
int RequestedTopRow(WPARAM request, int top, int page, int count);

// The font WM_SETFONT gave, else the system font.
HFONT ControlFont(HFONT font);

// Whether PaintControl fills the client area with the background brush first. A control that other
// controls lie on (a group box) leaves it, so that it paints over nothing of theirs.
enum class ControlBackground { Fill, Leave };

// BeginPaint, the parent's WM_CTLCOLOR* colours and background brush filled over the client area,
// the font selected, then the painter; EndPaint.
void PaintControl(HWND control, UINT colourMessage, HFONT font,
                  const std::function<void(HDC, const RECT&)>& painter,
                  ControlBackground background = ControlBackground::Fill);

// DrawText in the DC's text colour; a disabled control's text is embossed instead, the highlight one
// pixel down and right under the shadow colour.
void DrawControlText(HDC dc, const std::string& text, RECT area, UINT format, bool enabled);

// Registers a standard class; the classes are registered once when the library loads.
void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int cursorId, int extraBytes);

} // namespace user
