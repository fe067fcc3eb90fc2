/*
 * Implements the scroll bar window class and the scroll functions that serve both such controls
 * and the bars in a window's frame. A control keeps a ScrollBarModel in its state: mouse messages
 * go to the model, and the notices it answers are sent on to the parent. The model does not move
 * its position by itself after a press or drag; the parent does so by setting it in reply. For
 * SB_CTL the functions send a message to the control, otherwise they reach the frame's model
 * through FrameBarOwner.
 */
#include "platform/graphics/GdiShapes.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/FrameScrollBars.h"
#include "platform/window/ScrollBarModel.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/WindowTable.h"

#include <algorithm>

namespace {

SCROLLINFO RangeInfo(int minimum, int maximum) {
    return SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
}

} // namespace

namespace user {

namespace {

// A scroll bar control starts with an empty range, as on the platform.
struct ScrollBarState : ControlBase {
    ScrollBarModel model;
};

ScrollBarModel& ModelOf(HWND bar) {
    return ControlState<ScrollBarState>(bar).model;
}

bool IsVertical(HWND bar) {
    return (GetWindowLong(bar, GWL_STYLE) & SBS_VERT) != 0;
}

ScrollBarPlace PlaceOf(HWND bar) {
    RECT client{};
    GetClientRect(bar, &client);
    return ScrollBarPlace{client, IsVertical(bar)};
}

POINT PointOf(LPARAM point) {
    // Read as signed values: with the mouse captured a point may lie left of or above the bar, and
    // -10 must not become 65526.
    return POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
}

void Notify(HWND bar, const ScrollNotice& notice) {
    // The message has room for only 16 bits of position, so 70000 arrives as 4464. During
    // SB_THUMBTRACK a parent with a larger range can ask for the full value with SIF_TRACKPOS.
    SendMessage(GetParent(bar), IsVertical(bar) ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(notice.code, static_cast<WORD>(notice.position)), reinterpret_cast<LPARAM>(bar));
}

void Press(HWND bar, LPARAM point) {
    const std::optional<ScrollNotice> notice = ModelOf(bar).Press(PlaceOf(bar), PointOf(point));
    // Tests the press and not the notice: taking hold of the thumb gives no notice, yet needs the
    // capture for the drag that follows.
    if (!ModelOf(bar).IsPressed())
        return;
    // Capture and redraw come before the notice, because SendMessage runs the parent's handler to
    // its end before it returns.
    SetCapture(bar);
    InvalidateRect(bar, nullptr, TRUE);
    if (notice)
        Notify(bar, *notice);
}

void Drag(HWND bar, LPARAM point) {
    if (const std::optional<ScrollNotice> notice = ModelOf(bar).Drag(PlaceOf(bar), PointOf(point))) {
        InvalidateRect(bar, nullptr, TRUE);
        Notify(bar, *notice);
    }
}

void Release(HWND bar) {
    // The model lets go first. ReleaseCapture brings a WM_CAPTURECHANGED to this window, whose
    // handler would cancel a press still in progress; by then none is left, and the notices are
    // already in hand.
    const std::vector<ScrollNotice> notices = ModelOf(bar).Release();
    if (notices.empty())
        return;
    if (GetCapture() == bar)
        ReleaseCapture();
    InvalidateRect(bar, nullptr, TRUE);
    for (const ScrollNotice& notice : notices)
        Notify(bar, notice);
}

void PaintScrollBar(HWND bar) {
    PaintControl(bar, WM_CTLCOLORSCROLLBAR, ControlState<ScrollBarState>(bar).font, [&](HDC dc, const RECT&) {
        ModelOf(bar).Paint(dc, PlaceOf(bar), IsWindowEnabled(bar) != FALSE);
    });
}

void Redraw(HWND bar, BOOL redraw) {
    if (redraw)
        InvalidateRect(bar, nullptr, TRUE);
}

LRESULT ScrollMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollBarModel& model = ModelOf(bar);
    switch (message) {
    case SBM_SETPOS: {
        // SetPosition answers the position before the change, which is also the answer to this
        // message.
        const int before = model.SetPosition(static_cast<int>(wParam));
        Redraw(bar, static_cast<BOOL>(lParam));
        return before;
    }
    case SBM_GETPOS:
        return model.Position();
    case SBM_SETRANGE: {
        const int before = model.Position();
        model.SetInfo(RangeInfo(static_cast<int>(wParam), static_cast<int>(lParam)));
        Redraw(bar, TRUE);
        // The old position is reported only if the new range moved it. With position 50 and no
        // page, a change from 0..100 to 0..30 moves it to 30 and answers 50; a range that still
        // holds 50 answers 0.
        return model.Position() != before ? before : 0;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = model.Minimum();
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = model.Maximum();
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<LPCSCROLLINFO>(lParam);
        // Without a structure nothing changes, and the current position is the answer.
        if (!info)
            return model.Position();
        const int position = model.SetInfo(*info);
        Redraw(bar, static_cast<BOOL>(wParam));
        return position;
    }
    default: { // SBM_GETSCROLLINFO
        auto* info = reinterpret_cast<LPSCROLLINFO>(lParam);
        // The answer is also FALSE when the mask asks for none of the known fields.
        return info && model.GetInfo(*info) ? TRUE : FALSE;
    }
    }
}

// Must stay in step with the cases of ScrollMessage: a message let through here without a case of
// its own there would be taken for SBM_GETSCROLLINFO, and its lParam for a structure to fill.
bool IsScrollMessage(UINT message) {
    return (message >= SBM_SETPOS && message <= SBM_GETRANGE) || message == SBM_SETSCROLLINFO ||
           message == SBM_GETSCROLLINFO;
}

// The window whose frame bar the call names; null for SB_CTL and windows that are not there.
std::shared_ptr<Window> FrameBarOwner(HWND window, int bar) {
    if (bar != SB_VERT && bar != SB_HORZ)
        return nullptr;
    // The shared pointer handed back keeps the Window object alive while the caller works on it.
    std::shared_ptr<Window> found = Lookup(window);
    return found && !found->IsGone() && !found->IsDesktop() ? found : nullptr;
}

} // namespace

LRESULT ScrollBarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<ScrollBarState>(bar, message, wParam, lParam))
        return *shared;
    if (IsScrollMessage(message))
        return ScrollMessage(bar, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintScrollBar(bar);
        return 0;
    case WM_ERASEBKGND:
        // Reported as erased, because painting covers the bar with arrows, track and thumb; a
        // separate erase would only flicker.
        return 1;
    case WM_LBUTTONDOWN:
    // The second of two quick clicks may arrive as a double click; treating it as a press keeps
    // rapid clicks on an arrow from being lost.
    case WM_LBUTTONDBLCLK:
        Press(bar, lParam);
        return 0;
    case WM_MOUSEMOVE:
        Drag(bar, lParam);
        return 0;
    case WM_LBUTTONUP:
        Release(bar);
        return 0;
    case WM_ENABLE:
        // The enabled state changes the picture: a disabled bar has greyed arrows and no thumb.
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away mid-press: the press ends without a message.
        if (reinterpret_cast<HWND>(lParam) != bar && ModelOf(bar).IsPressed()) {
            ModelOf(bar).CancelPress();
            InvalidateRect(bar, nullptr, TRUE);
        }
        return 0;
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

} // namespace user

using user::FrameBarOwner;
using user::FrameScrollBars;

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                            reinterpret_cast<LPARAM>(info)));
    const auto owner = FrameBarOwner(window, bar);
    // Answers the position after clamping, or 0 when there is no such bar or no structure.
    return owner && info ? FrameScrollBars::SetInfo(*owner, bar, *info, redraw != FALSE) : 0;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    const auto owner = FrameBarOwner(window, bar);
    return owner && info && FrameScrollBars::ModelOf(*owner, bar)->GetInfo(*info) ? TRUE : FALSE;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    // SetScrollInfo's answer is a position and cannot tell failure from 0, so the window and bar
    // are checked here first.
    if (!IsWindow(window) || (bar != SB_CTL && !FrameBarOwner(window, bar)))
        return FALSE;
    // Only the range is in the mask; page and position stay, except where the model has to clamp
    // them to the new range.
    const SCROLLINFO range = RangeInfo(minimum, maximum);
    SetScrollInfo(window, bar, &range, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
    SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!IsWindow(window) || !GetScrollInfo(window, bar, &range))
        return FALSE;
    if (minimum)
        *minimum = range.nMin;
    if (maximum)
        *maximum = range.nMax;
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    // Read before the change, since SetScrollInfo answers the position after it.
    const SCROLLINFO before{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, GetScrollPos(window, bar), 0};
    const SCROLLINFO moved{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &moved, redraw);
    return before.nPos;
}

int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // A failed query gives 0 as well, which a caller cannot tell from a bar standing at position
    // 0.
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    const auto owner = FrameBarOwner(window, bar);
    if (owner)
        FrameScrollBars::Show(*owner, bar, show != FALSE);
    return owner ? TRUE : FALSE;
}
