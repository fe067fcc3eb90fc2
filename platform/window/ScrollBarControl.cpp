#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/window/ArrowButton.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"

#include <algorithm>
#include <cstdint>

namespace {

SCROLLINFO RangeInfo(int minimum, int maximum) {
    return SCROLLINFO{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
}

} // namespace

namespace user {

namespace {

// The parts of the bar along its length, in the order they lie.
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A thumb is never drawn thinner than this, however large the range.
constexpr int kMinimumThumb = 8;

struct ScrollBarState : ControlBase {
    // A scroll bar control starts with an empty range, as on the platform.
    int minimum = 0;
    int maximum = 0;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
    Part pressed = Part::None;
    // Where along the thumb the drag took hold of it.
    int grip = 0;
};

// Lengths along the bar, in client pixels from its top (or left) end.
struct Layout {
    int trackStart = 0;
    int trackEnd = 0;
    int thumbStart = 0;
    int thumbSize = 0;
    int travel = 0;
};

ScrollBarState& StateOf(HWND bar) {
    return ControlState<ScrollBarState>(bar);
}

bool IsVertical(HWND bar) {
    return (GetWindowLong(bar, GWL_STYLE) & SBS_VERT) != 0;
}

int HighestPosition(const ScrollBarState& state) {
    return std::max(state.minimum, state.maximum - std::max(static_cast<int>(state.page) - 1, 0));
}

int Clamped(const ScrollBarState& state, int position) {
    return std::clamp(position, state.minimum, HighestPosition(state));
}

// Scaled with rounding; the product may pass the range of int.
int Scale(int value, int numerator, int denominator) {
    return static_cast<int>((static_cast<std::int64_t>(value) * numerator + denominator / 2) / denominator);
}

Layout LayoutOf(HWND bar, const ScrollBarState& state, int position) {
    RECT client{};
    GetClientRect(bar, &client);
    const bool vertical = IsVertical(bar);
    const int length = vertical ? client.bottom : client.right;
    const int thickness = vertical ? client.right : client.bottom;
    const int arrow = std::min(thickness, length / 2);
    Layout layout{arrow, length - arrow};
    const int track = layout.trackEnd - layout.trackStart;
    const int positions = HighestPosition(state) - state.minimum;
    if (positions <= 0 || track <= 0)
        return layout;
    const int span = state.maximum - state.minimum + 1;
    const int size = state.page ? Scale(track, static_cast<int>(state.page), span) : thickness;
    layout.thumbSize = std::min(track, std::max(kMinimumThumb, size));
    layout.travel = track - layout.thumbSize;
    layout.thumbStart = layout.trackStart + Scale(position - state.minimum, layout.travel, positions);
    return layout;
}

Layout CurrentLayout(HWND bar) {
    const ScrollBarState& state = StateOf(bar);
    return LayoutOf(bar, state, state.pressed == Part::Thumb ? state.trackPosition : state.position);
}

int AlongBar(HWND bar, LPARAM point) {
    return IsVertical(bar) ? GET_Y_LPARAM(point) : GET_X_LPARAM(point);
}

Part PartAt(const Layout& layout, int along) {
    if (along < layout.trackStart)
        return Part::LineUp;
    if (along >= layout.trackEnd)
        return Part::LineDown;
    if (layout.thumbSize == 0)
        return Part::None;
    if (along < layout.thumbStart)
        return Part::PageUp;
    return along < layout.thumbStart + layout.thumbSize ? Part::Thumb : Part::PageDown;
}

// The position the thumb stands for when its top (left) edge is at thumbStart.
int PositionAt(const ScrollBarState& state, const Layout& layout, int thumbStart) {
    if (layout.travel <= 0)
        return state.minimum;
    const int offset = std::clamp(thumbStart - layout.trackStart, 0, layout.travel);
    return state.minimum + Scale(offset, HighestPosition(state) - state.minimum, layout.travel);
}

void NotifyScroll(HWND bar, WORD code, int position = 0) {
    SendMessage(GetParent(bar), IsVertical(bar) ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(bar));
}

WORD CodeOf(Part part) {
    switch (part) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

void Press(HWND bar, LPARAM point) {
    ScrollBarState& state = StateOf(bar);
    const Layout layout = CurrentLayout(bar);
    const int along = AlongBar(bar, point);
    const Part part = PartAt(layout, along);
    if (part == Part::None)
        return;
    state.pressed = part;
    SetCapture(bar);
    InvalidateRect(bar, nullptr, TRUE);
    if (part == Part::Thumb) {
        state.trackPosition = state.position;
        state.grip = along - layout.thumbStart;
        return;
    }
    NotifyScroll(bar, CodeOf(part));
}

void Drag(HWND bar, LPARAM point) {
    ScrollBarState& state = StateOf(bar);
    if (state.pressed != Part::Thumb)
        return;
    const int position = PositionAt(state, CurrentLayout(bar), AlongBar(bar, point) - state.grip);
    if (position == state.trackPosition)
        return;
    state.trackPosition = position;
    InvalidateRect(bar, nullptr, TRUE);
    NotifyScroll(bar, SB_THUMBTRACK, position);
}

void Release(HWND bar) {
    ScrollBarState& state = StateOf(bar);
    const Part pressed = state.pressed;
    if (pressed == Part::None)
        return;
    state.pressed = Part::None;
    if (GetCapture() == bar)
        ReleaseCapture();
    InvalidateRect(bar, nullptr, TRUE);
    if (pressed == Part::Thumb)
        NotifyScroll(bar, SB_THUMBPOSITION, state.trackPosition);
    NotifyScroll(bar, SB_ENDSCROLL);
}

// The client rectangle between two lengths along the bar.
RECT Band(HWND bar, const RECT& client, int start, int end) {
    return IsVertical(bar) ? RECT{client.left, start, client.right, end}
                           : RECT{start, client.top, end, client.bottom};
}

void Paint(HWND bar) {
    const ScrollBarState& state = StateOf(bar);
    PaintControl(bar, WM_CTLCOLORSCROLLBAR, state.font, [&](HDC dc, const RECT& client) {
        const Layout layout = CurrentLayout(bar);
        const bool vertical = IsVertical(bar);
        DrawArrowButton(dc, Band(bar, client, 0, layout.trackStart),
                        vertical ? ArrowDirection::Up : ArrowDirection::Left, state.pressed == Part::LineUp);
        DrawArrowButton(dc, Band(bar, client, layout.trackEnd, vertical ? client.bottom : client.right),
                        vertical ? ArrowDirection::Down : ArrowDirection::Right,
                        state.pressed == Part::LineDown);
        if (layout.thumbSize == 0)
            return;
        RECT thumb = Band(bar, client, layout.thumbStart, layout.thumbStart + layout.thumbSize);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    });
}

void Redraw(HWND bar, BOOL redraw) {
    if (redraw)
        InvalidateRect(bar, nullptr, TRUE);
}

LRESULT SetInfo(HWND bar, const SCROLLINFO* info, BOOL redraw) {
    ScrollBarState& state = StateOf(bar);
    if (!info)
        return state.position;
    if (info->fMask & SIF_RANGE) {
        state.minimum = info->nMin;
        state.maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        state.page = info->nPage;
    state.page = std::min(state.page, static_cast<UINT>(state.maximum - state.minimum + 1));
    state.position = Clamped(state, (info->fMask & SIF_POS) ? info->nPos : state.position);
    Redraw(bar, redraw);
    return state.position;
}

LRESULT GetInfo(HWND bar, SCROLLINFO* info) {
    const ScrollBarState& state = StateOf(bar);
    if (!info || !(info->fMask & SIF_ALL))
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.minimum;
        info->nMax = state.maximum;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.position;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.pressed == Part::Thumb ? state.trackPosition : state.position;
    return TRUE;
}

LRESULT ScrollMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollBarState& state = StateOf(bar);
    const int before = state.position;
    switch (message) {
    case SBM_SETPOS:
        state.position = Clamped(state, static_cast<int>(wParam));
        Redraw(bar, static_cast<BOOL>(lParam));
        return before;
    case SBM_GETPOS:
        return state.position;
    case SBM_SETRANGE: {
        const SCROLLINFO range = RangeInfo(static_cast<int>(wParam), static_cast<int>(lParam));
        SetInfo(bar, &range, TRUE);
        return state.position != before ? before : 0;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = state.minimum;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = state.maximum;
        return 0;
    case SBM_SETSCROLLINFO:
        return SetInfo(bar, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    default: // SBM_GETSCROLLINFO
        return GetInfo(bar, reinterpret_cast<LPSCROLLINFO>(lParam));
    }
}

bool IsScrollMessage(UINT message) {
    return (message >= SBM_SETPOS && message <= SBM_GETRANGE) || message == SBM_SETSCROLLINFO ||
           message == SBM_GETSCROLLINFO;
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
        Paint(bar);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(bar, lParam);
        return 0;
    case WM_MOUSEMOVE:
        Drag(bar, lParam);
        return 0;
    case WM_LBUTTONUP:
        Release(bar);
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away mid-press: the press ends without a message.
        if (reinterpret_cast<HWND>(lParam) != bar && StateOf(bar).pressed != Part::None) {
            StateOf(bar).pressed = Part::None;
            InvalidateRect(bar, nullptr, TRUE);
        }
        return 0;
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

} // namespace user

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    return bar == SB_CTL
               ? static_cast<int>(SendMessage(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                              reinterpret_cast<LPARAM>(info)))
               : 0;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
    return bar == SB_CTL
               ? static_cast<BOOL>(SendMessage(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)))
               : FALSE;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    const SCROLLINFO range = RangeInfo(minimum, maximum);
    return bar == SB_CTL && IsWindow(window) ? (SetScrollInfo(window, bar, &range, redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
    if (bar != SB_CTL || !IsWindow(window))
        return FALSE;
    SendMessage(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    return bar == SB_CTL ? static_cast<int>(SendMessage(window, SBM_SETPOS, static_cast<WPARAM>(position),
                                                        static_cast<LPARAM>(redraw)))
                         : 0;
}

int GetScrollPos(HWND window, int bar) {
    return bar == SB_CTL ? static_cast<int>(SendMessage(window, SBM_GETPOS, 0, 0)) : 0;
}
