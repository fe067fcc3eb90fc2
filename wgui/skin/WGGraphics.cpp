/*
 * Paints the skin's frames, captions, controls and backgrounds into a caller's device context and
 * answers the matching size and hit-test questions. Drawing that uses the shared plain bitmaps
 * goes through LoadBitmaps first, which does its work once, while the slider's holder loads
 * itself. The geometry functions keep no state: a caller passes the same rectangle, flags or
 * scroll values to drawing and hit testing, and both use the same formulas. Backgrounds are
 * aligned through the viewport origin, so that separately painted areas continue one pattern.
 */
#include "wgui/skin/WGGraphics.h"

#include "platform/framework/CDC.h"
#include "platform/graphics/GdiText.h"
#include "wgui/skin/WGBitmapHolder.h"
#include "wgui/skin/WGSizableBitmap.h"
#include "wgui/skin/WGSizableBorder.h"
#include "wgui/skin/WGSkin.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr COLORREF kCaptionTextColor = RGB(32, 32, 24);
constexpr COLORREF kCheckBoxTextColor = RGB(255, 255, 224);
constexpr COLORREF kCheckBoxDisabledTextColor = RGB(160, 160, 128);
constexpr COLORREF kActiveTabTextColor = RGB(255, 255, 224);
constexpr COLORREF kInactiveTabTextColor = RGB(160, 160, 128);
constexpr COLORREF kGroupCaptionColor = RGB(200, 200, 175);

constexpr int kBarHeight = 9;
// The right part of a percentage bar is counted back from this column, so it must equal the width
// of the bar bitmaps.
constexpr int kBarWidth = 150;
constexpr int kCheckBoxImage = 8;
// Notches start 4 pixels in; a thumb is 6 pixels wide, so its centre lies 3 pixels right of its notch.
constexpr int kSliderFirstNotch = 4;
constexpr int kSliderThumbHalf = 3;
constexpr int kSliderEndWidth = 4;
constexpr int kSliderTrackWidth = 215;
constexpr int kSliderHeight = 11;
// Columns in the slider's bitmap: the track fills 0 to 214, and the 6-pixel pieces follow at 215,
// 222 and 229 with one column between them.
constexpr int kSliderNotchMark = 215;
constexpr int kSliderThumb = 222;
constexpr int kSliderDisabledThumb = 229;
constexpr int kSliderPieceWidth = 6;

// The % operator keeps the sign of the value, which would give source columns left of the bitmap:
// -3 with divisor 64 gives -3 and becomes 61. The divisor must be positive.
int PositiveModulo(int value, int divisor) {
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// The plain skin bitmaps, loaded together on the first drawing.
class PlainBitmaps {
public:
    void Load() {
        if (m_loaded)
            return;
        // Set before the loading, so bitmaps that fail are not tried again on every drawing.
        m_loaded = true;
        const UINT ids[] = {WGSkin::kBackground,      WGSkin::kFrameBottom,
                            WGSkin::kFrameBottomLeft, WGSkin::kFrameBottomRight,
                            WGSkin::kFrameLeft,       WGSkin::kFrameRight,
                            WGSkin::kFrameTop,        WGSkin::kFrameTopLeft,
                            WGSkin::kFrameTopRight,   WGSkin::kCaptionStrip,
                            WGSkin::kPanel,           WGSkin::kScrollUpArrow,
                            WGSkin::kScrollDownArrow, WGSkin::kCheckBoxUnchecked,
                            WGSkin::kCheckBoxChecked, WGSkin::kCheckBoxPressed,
                            WGSkin::kCheckBoxDisabled};
        for (UINT id : ids)
            WGBitmapHolder::LoadResourceBitmap(&m_bitmaps[id], id);
        // Runs up to and including the last colour, because the empty bar comes first and the
        // coloured bars have the ids right after it.
        for (int colour = 0; colour <= WGSkin::kPercentageBarColours; ++colour) {
            const UINT id = WGSkin::kPercentageBarEmpty + static_cast<UINT>(colour);
            WGBitmapHolder::LoadResourceBitmap(&m_bitmaps[id], id);
        }
    }

    // An unknown id gets an empty entry, not null, so callers test the handle instead of the
    // pointer. Pointers stay valid, since a map does not move its elements when it grows.
    CBitmap* Get(UINT id) { return &m_bitmaps[id]; }

    CSize Size(UINT id) {
        BITMAP description{};
        CBitmap* bitmap = Get(id);
        if (!bitmap->GetSafeHandle() || !bitmap->GetBitmap(&description))
            return CSize(0, 0);
        return CSize(description.bmWidth, description.bmHeight);
    }

private:
    bool m_loaded = false;
    std::map<UINT, CBitmap> m_bitmaps;
};

// The skin objects live as long as the library and delete their bitmaps when it unloads.

PlainBitmaps g_plain;
WGSizableBitmap g_scrollTrack(WGSkin::kScrollTrack, 14, 0, true);
WGSizableBitmap g_scrollThumb(WGSkin::kScrollThumb, 10, 8, true);
WGSizableBitmap g_buttonFace(WGSkin::kButtonFace, 3, 3, true);
WGSizableBitmap g_buttonFacePressed(WGSkin::kButtonFacePressed, 6, 6, true);
WGSizableBitmap g_unselectedTab(WGSkin::kUnselectedTab, 38, 14, false);
WGSizableBitmap g_selectedTab(WGSkin::kSelectedTab, 38, 17, false);
WGSizableBorder g_groupFrame(WGSkin::kGroupFrame, 3, 3, 20, 20);
WGBitmapHolder g_slider(WGSkin::kSliderFile, false);

// Copies part of a plain bitmap; a bitmap that could not be loaded draws nothing.
void CopyPart(CDC* dc, UINT id, int x, int y, int width, int height, int sourceX, int sourceY) {
    CBitmap* bitmap = g_plain.Get(id);
    if (!bitmap->GetSafeHandle() || width <= 0 || height <= 0)
        return;
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* previous = source.SelectObject(bitmap);
    dc->BitBlt(x, y, width, height, &source, sourceX, sourceY, SRCCOPY);
    // A bitmap can be in only one memory context at a time, so it is released for the next
    // drawing.
    if (previous)
        source.SelectObject(previous);
}

// Covers the rectangle with copies of the bitmap whose origin lies at (originX, originY).
void Tile(CDC* dc, UINT id, CRect rect, int originX, int originY) {
    const CSize size = g_plain.Size(id);
    // A bitmap that did not load has size 0 and would otherwise cause a division by zero below.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    for (int y = rect.top; y < rect.bottom;) {
        const int sourceY = PositiveModulo(y - originY, size.cy);
        const int height = std::min(size.cy - sourceY, static_cast<int>(rect.bottom - y));
        for (int x = rect.left; x < rect.right;) {
            // The first piece starts in mid-bitmap and the last is cut off. With a bitmap 64 wide,
            // origin 0 and a rectangle from 50 to 150, the pieces are 14, 64 and 22 wide, from
            // source columns 50, 0 and 0.
            const int sourceX = PositiveModulo(x - originX, size.cx);
            const int width = std::min(size.cx - sourceX, static_cast<int>(rect.right - x));
            CopyPart(dc, id, x, y, width, height, sourceX, sourceY);
            x += width;
        }
        y += height;
    }
}

// An edge piece from its start, repeated where the edge is longer than the piece.
void DrawEdge(CDC* dc, UINT id, CRect rect) {
    Tile(dc, id, rect, rect.left, rect.top);
}

void DrawFrame(CDC* dc, CRect rect) {
    constexpr int f = WGGraphics::kFrameWidth;
    const int w = rect.Width();
    const int h = rect.Height();
    CopyPart(dc, WGSkin::kFrameTopLeft, rect.left, rect.top, f, f, 0, 0);
    CopyPart(dc, WGSkin::kFrameTopRight, rect.right - f, rect.top, f, f, 0, 0);
    CopyPart(dc, WGSkin::kFrameBottomLeft, rect.left, rect.bottom - f, f, f, 0, 0);
    CopyPart(dc, WGSkin::kFrameBottomRight, rect.right - f, rect.bottom - f, f, f, 0, 0);
    // The edges fill what the corners leave. In a rectangle smaller than two corners this length
    // is zero or negative, and Tile then draws nothing.
    DrawEdge(dc, WGSkin::kFrameLeft, CRect(CPoint(rect.left, rect.top + f), CSize(f, h - 2 * f)));
    DrawEdge(dc, WGSkin::kFrameRight, CRect(CPoint(rect.right - f, rect.top + f), CSize(f, h - 2 * f)));
    DrawEdge(dc, WGSkin::kFrameTop, CRect(CPoint(rect.left + f, rect.top), CSize(w - 2 * f, f)));
    DrawEdge(dc, WGSkin::kFrameBottom, CRect(CPoint(rect.left + f, rect.bottom - f), CSize(w - 2 * f, f)));
}

void DrawCaption(CDC* dc, CRect rect, const char* caption) {
    CFont font;
    font.CreateFont(14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    CFont* previous = dc->SelectObject(&font);
    WGGraphics::DrawCaptionStrip(
        dc, CRect(rect.left, rect.top, rect.right, rect.top + WGGraphics::kCaptionHeight));
    dc->SetTextColor(kCaptionTextColor);
    dc->SetBkMode(TRANSPARENT);
    if (caption)
        dc->TextOut(rect.left + 3, rect.top + 2, caption, static_cast<int>(std::strlen(caption)));
    // The font is a local and must leave the context before its destructor deletes it.
    if (previous)
        dc->SelectObject(previous);
}

// Measures (DT_CALCRECT) into the rectangle, or draws into it.
void DrawLabel(CDC* dc, const char* text, CRect& rect, UINT format) {
    // Null text leaves the rectangle as it was, so measuring it gives the width the caller started
    // with.
    if (text)
        dc->DrawText(text, static_cast<int>(std::strlen(text)), &rect, format);
}

void DrawTabLabel(CDC* dc, CRect rect, const char* label, COLORREF colour) {
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    DrawLabel(dc, label, rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

// The corrected range of a scroll bar: never below 1.
int ScrollRange(int range) {
    return std::max(range, 1);
}

// The span over which slider notches are spread: a width of 14 or less counts as 15.
int SliderSpan(int width) {
    // Never below 1, so it can be divided by. The last notch starts at width - 10 and its piece
    // ends where the end piece begins: at width 100 it covers 90 to 95, and the end starts at 96.
    return std::max(width, 15) - 14;
}

} // namespace

// Copies from the bitmap's top left corner without scaling. It does not load anything, so a skin
// bitmap has to be loaded by the caller.
void WGGraphics::WGDrawBitmap(CDC* dc, CBitmap* bitmap, CPoint position, CSize size) {
    if (!bitmap || !bitmap->GetSafeHandle())
        return;
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* previous = source.SelectObject(bitmap);
    dc->BitBlt(position.x, position.y, size.cx, size.cy, &source, 0, 0, SRCCOPY);
    if (previous)
        source.SelectObject(previous);
}

void WGGraphics::LoadBitmaps() {
    g_plain.Load();
}

void WGGraphics::DrawNonClientArea(CDC* dc, CRect rect, int flags, const char* caption) {
    LoadBitmaps();
    // Flag 2 stands for the frame and flag 1 for the caption. The frame comes first because the
    // caption lies inside it; AdjustClientRect and NonClientHitTest must keep the same order.
    if (flags & 2) {
        DrawFrame(dc, rect);
        rect.DeflateRect(kFrameWidth, kFrameWidth);
    }
    if (flags & 1)
        DrawCaption(dc, rect, caption);
}

void WGGraphics::AdjustClientRect(CRect* rect, int flags) {
    if (flags & 2)
        rect->DeflateRect(kFrameWidth, kFrameWidth);
    if (flags & 1)
        rect->top += kCaptionHeight;
}

// Answers with the flag of the part that was hit, 2 for the frame or 1 for the caption, and 0 for
// the client area and for points outside.
int WGGraphics::NonClientHitTest(CRect rect, int flags, CPoint point) {
    if (!rect.PtInRect(point))
        return 0;
    CRect inner = rect;
    if (flags & 2) {
        inner.DeflateRect(kFrameWidth, kFrameWidth);
        if (!inner.PtInRect(point))
            return 2;
    }
    // Only y is compared, since the point is already known to lie within the inner rectangle.
    if ((flags & 1) && point.y < inner.top + kCaptionHeight)
        return 1;
    return 0;
}

void WGGraphics::DrawCaptionStrip(CDC* dc, CRect rect) {
    LoadBitmaps();
    const CPoint origin = dc->GetViewportOrg();
    // The source moves with the position on the surface: a strip at 5 under a viewport origin of
    // 20 starts at column 25 of the picture. It is copied in one piece and not repeated.
    CopyPart(dc, WGSkin::kCaptionStrip, rect.left, rect.top, rect.Width(), rect.Height(),
             origin.x + rect.left, origin.y + rect.top);
}

void WGGraphics::TileBackground(CDC* dc, CRect rect) {
    LoadBitmaps();
    const CPoint origin = dc->GetViewportOrg();
    // The negated origin anchors the pattern to the surface instead of the window. With a viewport
    // origin of 20 and a bitmap 64 wide, x = 0 shows source column 20, so adjoining windows meet
    // without a seam.
    Tile(dc, WGSkin::kBackground, rect, -origin.x, -origin.y);
}

void WGGraphics::DrawPanelPatch(CDC* dc, CRect rect) {
    LoadBitmaps();
    const CPoint origin = dc->GetViewportOrg();
    // The panel picture begins inside the frame, so its first pixel belongs kFrameWidth right of
    // and below the surface's corner.
    CopyPart(dc, WGSkin::kPanel, rect.left, rect.top, rect.Width(), rect.Height(),
             origin.x + rect.left - kFrameWidth, origin.y + rect.top - kFrameWidth);
}

void WGGraphics::DrawButtonFace(CDC* dc, CRect rect) {
    LoadBitmaps();
    g_buttonFace.Draw(dc, rect);
}

void WGGraphics::DrawButtonFacePressed(CDC* dc, CRect rect) {
    LoadBitmaps();
    g_buttonFacePressed.Draw(dc, rect);
}

void WGGraphics::DrawPercentageBar(CDC* dc, CRect rect, int colour, int percent) {
    LoadBitmaps();
    // Colour 0 is the empty picture itself, so such a bar looks empty at any percentage.
    const UINT colourId =
        WGSkin::kPercentageBarEmpty + static_cast<UINT>(std::clamp(colour, 0, WGSkin::kPercentageBarColours));
    // Expects percent from 0 to 100. The fill is kept between 1 and inner - 1 so that both parts
    // keep some width; the flags remember a true 0 or 100 and give both parts the same picture. At
    // width 150, 50 percent gives inner 135, fill 67 and split 74; 100 percent gives split 141,
    // with the last 9 pixels coloured too.
    const int inner = rect.Width() - 15;
    int fill = inner * percent / 100;
    const bool full = fill == inner;
    if (full)
        fill = inner - 1;
    const bool empty = fill == 0;
    if (empty)
        fill = 1;
    const int split = fill + 7;
    const int rest = rect.Width() - split;
    // Taken from the picture's right end, so a shorter bar loses its middle and keeps its end. At
    // width 100 and 50 percent the rest is 51 pixels, from column 99 on.
    CopyPart(dc, full ? colourId : WGSkin::kPercentageBarEmpty, rect.left + split, rect.top, rest, kBarHeight,
             kBarWidth - rest, 0);
    CopyPart(dc, empty ? WGSkin::kPercentageBarEmpty : colourId, rect.left, rect.top, split, kBarHeight, 0,
             0);
}

void WGGraphics::DrawCheckBox(CDC* dc, CRect rect, const char* label, int state) {
    LoadBitmaps();
    static constexpr UINT kStates[] = {WGSkin::kCheckBoxUnchecked, WGSkin::kCheckBoxChecked,
                                       WGSkin::kCheckBoxPressed, WGSkin::kCheckBoxDisabled};
    // The state is an index into this order: 0 unchecked, 1 checked, 2 pressed, 3 disabled.
    const UINT image = kStates[std::clamp(state, 0, 3)];
    // Centres the image vertically: in a rectangle 20 high it starts 6 pixels down.
    WGDrawBitmap(dc, g_plain.Get(image),
                 CPoint(rect.left, rect.top + (rect.bottom - kCheckBoxImage - rect.top) / 2),
                 CSize(kCheckBoxImage, kCheckBoxImage));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(state == 3 ? kCheckBoxDisabledTextColor : kCheckBoxTextColor);
    CRect text(rect.left + kCheckBoxImage + 2, rect.top, rect.right, rect.bottom);
    DrawLabel(dc, label, text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

void WGGraphics::DrawActiveTab(CDC* dc, CRect rect, const char* label) {
    LoadBitmaps();
    // The height is fixed and the rectangle's bottom is not used. The active tab starts one pixel
    // above an inactive one and reaches three pixels further down, so it stands out from the row.
    g_selectedTab.Draw(dc, CRect(rect.left, rect.top, rect.right, rect.top + 18));
    DrawTabLabel(dc, CRect(rect.left, rect.top + 2, rect.right, rect.top + 15), label, kActiveTabTextColor);
}

void WGGraphics::DrawInactiveTab(CDC* dc, CRect rect, const char* label) {
    LoadBitmaps();
    g_unselectedTab.Draw(dc, CRect(rect.left, rect.top + 1, rect.right, rect.top + 15));
    DrawTabLabel(dc, CRect(rect.left, rect.top + 4, rect.right, rect.top + 15), label, kInactiveTabTextColor);
}

// Measures with the font selected in the context, so the tab must be drawn with that same font.
// Short or null labels still get at least the edge size of the selected tab's bitmap.
int WGGraphics::GetTabWidth(CDC* dc, const char* label) {
    CRect measured(0, 0, 0, 20);
    DrawLabel(dc, label, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return std::max(static_cast<int>(measured.Width()) + 18,
                    static_cast<int>(g_selectedTab.GetEdgeSize().cx));
}

void WGGraphics::DrawGroupFrame(CDC* dc, CRect rect, const char* caption) {
    LoadBitmaps();
    if (!caption || !*caption) {
        g_groupFrame.Draw(dc, rect);
        return;
    }
    // Starts with no width; the measuring call below extends it to the right to fit the caption.
    CRect text(rect.left + 10, rect.top, rect.left + 10, rect.top + 16);
    DrawLabel(dc, caption, text, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(kGroupCaptionColor);
    dc->SetBkMode(TRANSPARENT);
    DrawLabel(dc, caption, text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    // The frame's top line moves down 8 pixels, to the middle of the 16-pixel caption line. The
    // caption starts at 10, so a gap from 5 that is 10 wider than the text leaves 5 pixels free on
    // either side.
    g_groupFrame.DrawWithGap(dc, CRect(rect.left, rect.top + 8, rect.right, rect.bottom), 5,
                             text.Width() + 10);
}

bool WGGraphics::GroupFrameHitTest(CRect rect, int x, int y) {
    if (!rect.PtInRect(CPoint(x, y)))
        return false;
    // Only the border bands count, with the top band as high as a caption. The interior answers
    // false, so a point there is not taken for the frame.
    return x < rect.left + kFrameWidth || x >= rect.right - kFrameWidth || y >= rect.bottom - kFrameWidth ||
           y < rect.top + kCaptionHeight;
}

void WGGraphics::ScrollBar_Draw(CDC* dc, CRect rect, int thumbPosition, int thumbSize) {
    LoadBitmaps();
    const CSize arrow(kScrollBarWidth, kScrollBarWidth);
    WGDrawBitmap(dc, g_plain.Get(WGSkin::kScrollUpArrow), rect.TopLeft(), arrow);
    WGDrawBitmap(dc, g_plain.Get(WGSkin::kScrollDownArrow), CPoint(rect.left, rect.bottom - kScrollBarWidth),
                 arrow);
    g_scrollTrack.Draw(
        dc, CRect(rect.left, rect.top + kScrollBarWidth, rect.right, rect.bottom - kScrollBarWidth));
    // The thumb's position counts from the end of the up arrow, as ScrollBar_GetThumb gives it.
    // The thumb is drawn after the track because it lies on top of it.
    const int thumbTop = rect.top + kScrollBarWidth + thumbPosition;
    g_scrollThumb.Draw(dc, CRect(rect.left + 2, thumbTop, rect.right - 2, thumbTop + thumbSize));
}

void WGGraphics::ScrollBar_GetThumb(int length, int value, int range, int page, int* position, int* size) {
    // A long range would make the thumb tiny, so its size stops at 16, and the position is spread
    // over the track that remains. With a track of 100, range 200, page 50 and value 75, the size
    // is 25 and the position 37; at value 150 the position is 75 and the thumb touches the end.
    range = ScrollRange(range);
    const int track = length - 2 * kScrollBarWidth;
    *size = std::max(track * page / range, 16);
    *position = (track - *size) * value / std::max(range - page, 1);
}

WGScrollBarPart WGGraphics::ScrollBar_HitTest(int length, int value, int range, int page, int y) {
    if (y < 0)
        return WGScrollBarNone;
    if (y < kScrollBarWidth)
        return WGScrollBarUpArrow;
    // The arrows are tested before the thumb, so what is left to compare lies on the track. Here y
    // counts from the top of the bar, while the thumb's position needs kScrollBarWidth added.
    if (y >= length - kScrollBarWidth)
        return WGScrollBarDownArrow;
    int position = 0;
    int size = 0;
    ScrollBar_GetThumb(length, value, range, page, &position, &size);
    if (y < kScrollBarWidth + position)
        return WGScrollBarPageUp;
    if (y >= kScrollBarWidth + position + size)
        return WGScrollBarPageDown;
    return WGScrollBarThumb;
}

// Keeps the state at the moment of grabbing, so each later value is computed from the start and
// rounding does not add up during the drag.
void WGGraphics::ScrollBar_BeginDrag(int length, int value, int range, int page, int y,
                                     WGScrollBarDrag* drag) {
    *drag = WGScrollBarDrag{length, value, range, page, y};
}

void WGGraphics::ScrollBar_DragValue(const WGScrollBarDrag& drag, int y, int* value) {
    int start = 0;
    int size = 0;
    ScrollBar_GetThumb(drag.length, drag.value, drag.range, drag.page, &start, &size);
    // The thumb's starting place plus the distance the mouse has moved. With a track of 100, range
    // 200, page 50 and value 75, moving down 10 gives position 47, and 150 * 47 / 75 makes the
    // value 94. Beyond either end the value stays at 0 or at range - page.
    const int position = start - drag.y + y;
    const int extent = std::max(ScrollRange(drag.range) - drag.page, 0);
    const int travel = std::max(drag.length - 2 * kScrollBarWidth - size, 1);
    *value = std::clamp(extent * position / travel, 0, extent);
}

void WGGraphics::Slider_Draw(CDC* dc, CPoint position, int width, int notchCount, int selectedNotch,
                             bool enabled) {
    WGBitmapHolderDC slider(&g_slider);
    const int height = kSliderHeight;
    slider.Blit(0, 0, width - kSliderEndWidth, height, dc, position.x, position.y);
    // The end piece comes from the track's last 4 columns, so a shortened slider still has a
    // proper right end.
    slider.Blit(kSliderTrackWidth - kSliderEndWidth, 0, kSliderTrackWidth, height, dc,
                position.x + width - kSliderEndWidth, position.y);
    for (int notch = 0; notch < notchCount; ++notch) {
        const int x = position.x + Slider_GetNotchPosition(width, notchCount, notch);
        slider.Blit(kSliderNotchMark, 0, kSliderNotchMark + kSliderPieceWidth, height, dc, x, position.y);
        // The thumb is drawn over its notch mark, at the same x. A selected notch outside the
        // count draws no thumb.
        if (notch == selectedNotch) {
            const int thumb = enabled ? kSliderThumb : kSliderDisabledThumb;
            slider.Blit(thumb, 0, thumb + kSliderPieceWidth, height, dc, x, position.y);
        }
    }
}

int WGGraphics::Slider_GetNotchPosition(int width, int notchCount, int index) {
    if (notchCount < 2)
        return kSliderFirstNotch;
    // The first and last notch lie exactly at the ends of the span. Width 100 with 5 notches gives
    // 4, 25, 47, 68 and 90; a single notch is handled above, as it would divide by zero.
    return SliderSpan(width) * index / (notchCount - 1) + kSliderFirstNotch;
}

int WGGraphics::Slider_FindClosestNotch(int width, int notchCount, int x) {
    if (notchCount < 2)
        return 0;
    const int span = SliderSpan(width);
    // The reverse of Slider_GetNotchPosition, measured from the thumb's centre, with half the span
    // added to round to the nearest notch. At width 100 with 5 notches, x = 65 gives (43 + 58 * 4)
    // / 86 = 3. Points beyond the ends are clamped to the first or last notch.
    const int index = (span / 2 + (x - kSliderFirstNotch - kSliderThumbHalf) * (notchCount - 1)) / span;
    return std::clamp(index, 0, notchCount - 1);
}
