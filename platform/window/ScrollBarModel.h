#pragma once

// What every scroll bar knows and does, whether it is a scroll bar control or one of the bars a
// WS_VSCROLL or WS_HSCROLL window carries in its frame: the range, page and position, the layout of
// its arrows, track and thumb along its length, what a press, a drag and a release of the mouse do
// there, and how it is drawn (raised arrows, a dithered track, a raised thumb; greyed arrows and no
// thumb while it is disabled or has nowhere to scroll). The owners only say where the bar lies and
// deliver the notifications.

#include "platform/window/User.h"

#include <optional>
#include <vector>

namespace user {

// The parts of the bar along its length, in the order they lie.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Where a bar lies, in any coordinates its points and painting share.
struct ScrollBarPlace {
    RECT area{0, 0, 0, 0};
    bool vertical = true;
};

// A notification to deliver: WM_VSCROLL or WM_HSCROLL with the code and, for the thumb, the position.
struct ScrollNotice {
    WORD code = SB_ENDSCROLL;
    int position = 0;
};

class ScrollBarModel {
public:
    // SIF_RANGE, SIF_PAGE and SIF_POS as the platform takes them; answers the new position.
    int SetInfo(const SCROLLINFO& info);
    bool GetInfo(SCROLLINFO& info) const;
    // Answers the position before.
    int SetPosition(int position);
    int Position() const { return m_position; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    // There is somewhere to scroll: the range is wider than the page.
    bool CanScroll() const { return HighestPosition() > m_minimum; }
    bool IsPressed() const { return m_pressed != ScrollPart::None; }

    // The press at a point: the notification of a line or page part, nothing for the thumb (which a
    // drag then moves) or a point on no part. The caller redraws the bar and keeps the mouse.
    std::optional<ScrollNotice> Press(const ScrollBarPlace& place, POINT point);
    // SB_THUMBTRACK when a drag of the thumb moved it.
    std::optional<ScrollNotice> Drag(const ScrollBarPlace& place, POINT point);
    // What the release sends: SB_THUMBPOSITION after a drag, then SB_ENDSCROLL; nothing when nothing
    // was pressed.
    std::vector<ScrollNotice> Release();
    // The press ends without notifications (the mouse was taken away).
    void CancelPress() { m_pressed = ScrollPart::None; }

    void Paint(HDC dc, const ScrollBarPlace& place, bool enabled) const;

private:
    struct Layout {
        int trackStart = 0;
        int trackEnd = 0;
        int thumbStart = 0;
        int thumbSize = 0;
        int travel = 0;
    };

    int HighestPosition() const;
    int Clamped(int position) const;
    Layout LayoutIn(const ScrollBarPlace& place) const;
    ScrollPart PartAt(const Layout& layout, int along) const;
    int PositionAt(const Layout& layout, int thumbStart) const;

    int m_minimum = 0;
    int m_maximum = 0;
    UINT m_page = 0;
    int m_position = 0;
    int m_trackPosition = 0;
    ScrollPart m_pressed = ScrollPart::None;
    // Where along the thumb the drag took hold of it.
    int m_grip = 0;
};

} // namespace user
