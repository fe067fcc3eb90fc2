/*
 * Keeps a scroll bar's range, page and position and turns points along the bar into parts and
 * positions. LayoutIn is the common base: Press, Drag and Paint compute the layout afresh from the
 * place they are given, so hit testing and drawing agree without a stored geometry. Lengths are
 * measured from the top or left end, which lets the same arithmetic serve both directions. A drag
 * runs from Press through Drag to Release and moves only m_trackPosition; m_position changes
 * through SetInfo or SetPosition.
 */
#include "platform/window/ScrollBarModel.h"

#include "platform/base/Rects.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/Region.h"
#include "platform/window/ArrowButton.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace user {

namespace {

// A thumb is never drawn thinner than this, however large the range.
constexpr int kMinimumThumb = 8;

// Scaled with rounding; the product may pass the range of int.
int Scale(int value, int numerator, int denominator) {
    // Half the denominator is added to round to the nearest whole for values that are not
    // negative: Scale(75, 91, 150) is (6825 + 75) / 150 = 46. The denominator must not be zero;
    // callers rule that out.
    return static_cast<int>((static_cast<std::int64_t>(value) * numerator + denominator / 2) / denominator);
}

int Length(const ScrollBarPlace& place) {
    return place.vertical ? place.area.bottom - place.area.top : place.area.right - place.area.left;
}

int Thickness(const ScrollBarPlace& place) {
    return place.vertical ? place.area.right - place.area.left : place.area.bottom - place.area.top;
}

// A point's distance from the bar's top (or left) end.
int Along(const ScrollBarPlace& place, POINT point) {
    return place.vertical ? point.y - place.area.top : point.x - place.area.left;
}

// The part of the bar between two lengths along it.
RECT Band(const ScrollBarPlace& place, int start, int end) {
    const RECT& area = place.area;
    return place.vertical ? RECT{area.left, area.top + start, area.right, area.top + end}
                          : RECT{area.left + start, area.top, area.left + end, area.bottom};
}

// Meant for the arrow and page parts: Press deals with None and Thumb before it gets here, and
// both would otherwise come out as SB_LINEDOWN.
WORD CodeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_LINEDOWN;
    }
}

// The classic track: a checkerboard of the highlight and face colours (held down: of the shadows).
void PaintTrack(HDC dc, const RECT& area, bool pressed) {
    if (!gdi::HasArea(area))
        return;
    static constexpr WORD kChecks[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // Made on the first call and used by the later ones.
    static const HBRUSH dither = [] {
        const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kChecks);
        const HBRUSH brush = CreatePatternBrush(pattern);
        DeleteObject(pattern);
        return brush;
    }();
    // A one-bit pattern takes its two colours from the DC's text and background colours, so both
    // are set for the fill and put back afterwards.
    const COLORREF text = SetTextColor(dc, GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT));
    const COLORREF background = SetBkColor(dc, GetSysColor(pressed ? COLOR_3DSHADOW : COLOR_3DFACE));
    FillRect(dc, &area, dither);
    SetBkColor(dc, background);
    SetTextColor(dc, text);
}

} // namespace

int ScrollBarModel::HighestPosition() const {
    // The last page ends at the maximum: a range of 0..100 with a page of 10 stops at 100 - 9 =
    // 91. Pages of 0 and 1 both allow the maximum itself. The result is not below the minimum,
    // which Clamped needs for a valid interval.
    return std::max(m_minimum, m_maximum - std::max(static_cast<int>(m_page) - 1, 0));
}

int ScrollBarModel::Clamped(int position) const {
    return std::clamp(position, m_minimum, HighestPosition());
}

int ScrollBarModel::SetInfo(const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        m_minimum = info.nMin;
        // A reversed range shrinks to the single value nMin.
        m_maximum = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        m_page = info.nPage;
    // The order matters: the page is limited by the new range, and the position by both. In 0..100
    // the page can be at most 101.
    m_page = std::min(m_page, static_cast<UINT>(m_maximum - m_minimum + 1));
    // Clamped even when no position is given: setting a page of 10 on 0..100 moves a bar standing
    // at 95 to 91.
    m_position = Clamped((info.fMask & SIF_POS) ? info.nPos : m_position);
    return m_position;
}

bool ScrollBarModel::GetInfo(SCROLLINFO& info) const {
    if (!(info.fMask & SIF_ALL))
        return false;
    if (info.fMask & SIF_RANGE) {
        info.nMin = m_minimum;
        info.nMax = m_maximum;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = m_page;
    if (info.fMask & SIF_POS)
        info.nPos = m_position;
    // Outside a thumb drag there is no separate track position, so the ordinary one is given.
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = m_pressed == ScrollPart::Thumb ? m_trackPosition : m_position;
    return true;
}

int ScrollBarModel::SetPosition(int position) {
    return std::exchange(m_position, Clamped(position));
}

// A bar 200 long and 17 thick, with range 0..100 and page 10, has its track at 17..183, a thumb of
// (166 * 10 + 50) / 101 = 16 and a travel of 150. At the highest position, 91, the thumb starts at
// 17 + 150 = 167 and ends exactly at 183.
ScrollBarModel::Layout ScrollBarModel::LayoutIn(const ScrollBarPlace& place) const {
    const int length = Length(place);
    // On a short bar the arrows share the length: 20 long and 17 thick gives two arrows of 10 and
    // no track.
    const int arrow = std::max(0, std::min(Thickness(place), length / 2));
    Layout layout{arrow, length - arrow};
    const int track = layout.trackEnd - layout.trackStart;
    const int positions = HighestPosition() - m_minimum;
    // Leaves thumbSize at 0, which PartAt and Paint read as a bar without a thumb; it also keeps
    // the divisor of the last Scale above zero.
    if (positions <= 0 || track <= 0)
        return layout;
    const int span = m_maximum - m_minimum + 1;
    // Without a page the thumb is as long as the bar is thick.
    const int size = m_page ? Scale(track, static_cast<int>(m_page), span) : Thickness(place);
    // The track's length is the outer limit, so on a very short track the thumb may be smaller
    // than kMinimumThumb.
    layout.thumbSize = std::min(track, std::max(kMinimumThumb, size));
    layout.travel = track - layout.thumbSize;
    // During a drag the thumb follows the mouse even if the owner has not taken over the position.
    const int shown = m_pressed == ScrollPart::Thumb ? m_trackPosition : m_position;
    layout.thumbStart = layout.trackStart + Scale(shown - m_minimum, layout.travel, positions);
    return layout;
}

// Each part includes its start and excludes its end: with the thumb at 167..183, 166 is PageUp and
// 167 is Thumb. Points beyond either end of the bar count as its arrows.
ScrollPart ScrollBarModel::PartAt(const Layout& layout, int along) const {
    if (along < layout.trackStart)
        return ScrollPart::LineUp;
    if (along >= layout.trackEnd)
        return ScrollPart::LineDown;
    if (layout.thumbSize == 0)
        return ScrollPart::None;
    if (along < layout.thumbStart)
        return ScrollPart::PageUp;
    return along < layout.thumbStart + layout.thumbSize ? ScrollPart::Thumb : ScrollPart::PageDown;
}

// The reverse of the thumb placement in LayoutIn: with a track start of 17, a travel of 150 and
// positions 0..91, a thumb at 92 has offset 75 and gives 46. A thumb that fills the track has no
// travel to divide by, hence the minimum.
int ScrollBarModel::PositionAt(const Layout& layout, int thumbStart) const {
    if (layout.travel <= 0)
        return m_minimum;
    const int offset = std::clamp(thumbStart - layout.trackStart, 0, layout.travel);
    return m_minimum + Scale(offset, HighestPosition() - m_minimum, layout.travel);
}

std::optional<ScrollNotice> ScrollBarModel::Press(const ScrollBarPlace& place, POINT point) {
    const Layout layout = LayoutIn(place);
    const int along = Along(place, point);
    const ScrollPart part = PartAt(layout, along);
    m_pressed = part;
    if (part == ScrollPart::None)
        return std::nullopt;
    if (part == ScrollPart::Thumb) {
        // Set at once, because LayoutIn draws from it as soon as the thumb is pressed; a value
        // left from an earlier drag would make the thumb jump.
        m_trackPosition = m_position;
        // Drag subtracts this from the mouse's place, so the thumb keeps its distance to the mouse
        // instead of snapping its start to it.
        m_grip = along - layout.thumbStart;
        return std::nullopt;
    }
    return ScrollNotice{CodeOf(part), 0};
}

std::optional<ScrollNotice> ScrollBarModel::Drag(const ScrollBarPlace& place, POINT point) {
    if (m_pressed != ScrollPart::Thumb)
        return std::nullopt;
    const int position = PositionAt(LayoutIn(place), Along(place, point) - m_grip);
    // Mouse moves too small to reach another position send nothing.
    if (position == m_trackPosition)
        return std::nullopt;
    m_trackPosition = position;
    return ScrollNotice{SB_THUMBTRACK, position};
}

std::vector<ScrollNotice> ScrollBarModel::Release() {
    // m_position is left alone: unless the owner sets it on one of the notices, the thumb goes
    // back to where it was before the drag.
    const ScrollPart pressed = std::exchange(m_pressed, ScrollPart::None);
    if (pressed == ScrollPart::None)
        return {};
    if (pressed == ScrollPart::Thumb)
        return {ScrollNotice{SB_THUMBPOSITION, m_trackPosition}, ScrollNotice{SB_ENDSCROLL, 0}};
    return {ScrollNotice{SB_ENDSCROLL, 0}};
}

void ScrollBarModel::Paint(HDC dc, const ScrollBarPlace& place, bool enabled) const {
    const Layout layout = LayoutIn(place);
    const bool active = enabled && CanScroll();
    const bool vertical = place.vertical;
    DrawArrowButton(dc, Band(place, 0, layout.trackStart),
                    vertical ? ArrowDirection::Up : ArrowDirection::Left, m_pressed == ScrollPart::LineUp,
                    active);
    DrawArrowButton(dc, Band(place, layout.trackEnd, Length(place)),
                    vertical ? ArrowDirection::Down : ArrowDirection::Right,
                    m_pressed == ScrollPart::LineDown, active);
    // Without a thumb the track is one piece, and it is not shown as held down.
    if (!active || layout.thumbSize == 0) {
        PaintTrack(dc, Band(place, layout.trackStart, layout.trackEnd), false);
        return;
    }
    const int thumbEnd = layout.thumbStart + layout.thumbSize;
    PaintTrack(dc, Band(place, layout.trackStart, layout.thumbStart), m_pressed == ScrollPart::PageUp);
    PaintTrack(dc, Band(place, thumbEnd, layout.trackEnd), m_pressed == ScrollPart::PageDown);
    RECT thumb = Band(place, layout.thumbStart, thumbEnd);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

} // namespace user
