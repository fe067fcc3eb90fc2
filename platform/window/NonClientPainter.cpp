/*
 * Paints the parts of a window outside its client area and measures how wide a window must be for
 * its caption text. Paint takes the rectangles from NonClient::Layout, the same ones hit-testing
 * uses, and hands them with one FramePen to the frame, caption, edge and scroll bar steps in turn.
 * The window's captionActive and framePress pick the colours and the pushed look, so a change to
 * them shows at the next Paint.
 */
#include "platform/window/NonClientPainter.h"

#include "platform/base/Rects.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/HandleTable.h"
#include "platform/window/DisplayContexts.h"
#include "platform/window/FrameScrollBars.h"
#include "platform/window/NonClient.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/UserInput.h"

namespace user {

namespace {

// The raster operation code of PATCOPY: the pattern replaces the destination, whatever was there.
constexpr std::uint8_t kPatternCopy = 0xF0;

// Keeps a reference to the device context, so a pen must not outlive the context object it was
// made from.
class FramePen {
public:
    explicit FramePen(const gdi::DeviceContext& context) : m_context(context) {}

    void Fill(const RECT& rect, int colourIndex) const {
        // Absent layout parts are empty and bevels of tiny rectangles can come out inverted; both
        // are dropped here, so callers need not check.
        if (!gdi::HasArea(rect))
            return;
        const gdi::SolidPattern pattern(SystemMetrics::Colour(colourIndex));
        m_context.FillDeviceRect(rect, &pattern, kPatternCopy);
    }
    // One-pixel lines: top and left in one colour, bottom and right in the other.
    void Bevel(const RECT& rect, int topLeft, int bottomRight) const {
        // The first two lines stop one pixel short, which leaves the top-right and bottom-left
        // corner pixels to the second colour. For {0, 0, 10, 10} the top line covers x 0 to 8 and
        // the right line takes x 9 over the full height.
        Fill(RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
        Fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
        Fill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
        Fill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    }
    void Ring(const RECT& outer, int width, int colourIndex) const {
        for (int step = 0; step < width; ++step)
            Bevel(Inset(outer, step), colourIndex, colourIndex);
    }
    // Unlike the Inset used for the layout this one does not clamp, and a negative amount grows
    // the rectangle, which PaintEdge relies on.
    static RECT Inset(const RECT& rect, int by) {
        return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
    }

private:
    const gdi::DeviceContext& m_context;
};

void PaintFrame(const FramePen& pen, const FrameLayout& layout, const Window& window) {
    const RECT& outer = layout.window;
    if (layout.frameWidth == 1) {
        pen.Ring(outer, 1, COLOR_WINDOWFRAME);
        return;
    }
    if (layout.frameWidth < 2)
        return;
    pen.Bevel(outer, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    pen.Bevel(FramePen::Inset(outer, 1), COLOR_3DHILIGHT, COLOR_3DSHADOW);
    // The two bevels have used the outer two pixels, so a frame 4 wide has a ring of 2 left to
    // fill.
    const int border = window.captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    pen.Ring(FramePen::Inset(outer, 2), layout.frameWidth - 2, border);
}

// The caption font of the classic look, made once and kept.
HFONT CaptionFont() {
    // Shared by painting and measuring, so callers select it out of their DC again but must not
    // delete it. The negative height asks for an 11-pixel character height rather than cell
    // height.
    static const HFONT font =
        CreateFont(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    return font;
}

// The classic close mark: two crossing diagonals two pixels thick, centred on the button.
void PaintCloseMark(const FramePen& pen, const RECT& face, int colourIndex) {
    constexpr int kSize = 7;
    // Strokes two pixels thick make the mark 8 wide but 7 high, hence the extra 1 here. A face of
    // {0, 0, 12, 10} puts it at left 2 and top 1.
    const int left = (face.left + face.right - kSize - 1) / 2;
    const int top = (face.top + face.bottom - kSize) / 2;
    for (int step = 0; step < kSize; ++step) {
        // One stroke runs down to the right, the other down to the left; at step 3 both fill the
        // same two pixels, which is the crossing.
        pen.Fill(RECT{left + step, top + step, left + step + 2, top + step + 1}, colourIndex);
        pen.Fill(RECT{left + kSize - 1 - step, top + step, left + kSize + 1 - step, top + step + 1},
                 colourIndex);
    }
}

void PaintCloseButton(const FramePen& pen, const RECT& button, bool pushed) {
    if (!gdi::HasArea(button))
        return;
    pen.Fill(button, COLOR_3DFACE);
    if (pushed) {
        pen.Bevel(button, COLOR_3DDKSHADOW, COLOR_3DHILIGHT);
        pen.Bevel(FramePen::Inset(button, 1), COLOR_3DSHADOW, COLOR_3DLIGHT);
    } else {
        pen.Bevel(button, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
        pen.Bevel(FramePen::Inset(button, 1), COLOR_3DLIGHT, COLOR_3DSHADOW);
    }
    RECT face = FramePen::Inset(button, 2);
    // The mark moves one pixel right and down with the press, to go with the swapped light and
    // dark edges.
    if (pushed)
        OffsetRect(&face, 1, 1);
    PaintCloseMark(pen, face, COLOR_BTNTEXT);
}

// Room for the caption's text: from the strip's left end to the close button (or the strip's end).
RECT CaptionTextArea(const FrameLayout& layout) {
    const RECT& caption = layout.caption;
    const LONG right = gdi::HasArea(layout.closeButton) ? layout.closeButton.left : caption.right;
    // The bottom row is left out because it is the separating line, not part of the coloured bar.
    return RECT{caption.left + 2, caption.top, right - 2, caption.bottom - 1};
}

void PaintCaptionText(HDC dc, const RECT& area, const Window& window) {
    RECT text = area;
    const HGDIOBJ previous = SelectObject(dc, CaptionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc,
                 SystemMetrics::Colour(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX shows an '&' in a title as it is, which also keeps the drawn width in line with
    // what CaptionWidth measures.
    DrawText(dc, window.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

void PaintCaption(HDC dc, const FramePen& pen, const FrameLayout& layout, const Window& window) {
    const RECT& caption = layout.caption;
    if (!gdi::HasArea(caption))
        return;
    const RECT bar{caption.left, caption.top, caption.right, caption.bottom - 1};
    pen.Fill(bar, window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    pen.Fill(RECT{caption.left, caption.bottom - 1, caption.right, caption.bottom}, COLOR_3DFACE);
    PaintCaptionText(dc, CaptionTextArea(layout), window);
    PaintCloseButton(pen, layout.closeButton, window.framePress == HTCLOSE);
}

void PaintEdge(const FramePen& pen, const FrameLayout& layout) {
    // The inside rectangle starts after the edge, so a negative inset finds the edge's outer side:
    // {6, 25, 194, 94} with an edge of 2 gives {4, 23, 196, 96}.
    const RECT edge = FramePen::Inset(layout.inside, -layout.edgeWidth);
    if (layout.edgeWidth >= 2) {
        pen.Bevel(edge, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        pen.Bevel(FramePen::Inset(edge, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    } else if (layout.edgeWidth == 1) {
        pen.Bevel(edge, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    }
}

void PaintScrollBars(HDC dc, const FramePen& pen, Window& window, const FrameLayout& layout) {
    FrameScrollBars::Paint(dc, window, layout);
    // Neither bar covers the square where they meet, so it is filled here when both are present.
    if (gdi::HasArea(layout.verticalScroll) && gdi::HasArea(layout.horizontalScroll))
        pen.Fill(RECT{layout.verticalScroll.left, layout.horizontalScroll.top, layout.verticalScroll.right,
                      layout.horizontalScroll.bottom},
                 COLOR_3DFACE);
}

} // namespace

int NonClientPainter::CaptionWidth(const Window& window) {
    // Laid out wide enough for every part to show; what is not text stays the same at any width.
    constexpr int kWide = 10000;
    const FrameLayout layout = NonClient::Layout(kWide, window.Height(), window.style, window.exStyle);
    if (!gdi::HasArea(layout.caption))
        return 0;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, CaptionFont());
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, window.text.c_str(), static_cast<int>(window.text.size()), &extent);
    SelectObject(dc, previous);
    DeleteDC(dc);
    const RECT textArea = CaptionTextArea(layout);
    // All that the text area does not take of the trial width. With a frame of 4, text margins of
    // 2 and no close button this is 12, so a text 100 pixels wide asks for a window of 112.
    const int around = kWide - (textArea.right - textArea.left);
    return around + extent.cx;
}

void NonClientPainter::Paint(Window& window) {
    if (!window.IsVisible() || window.IsMinimized())
        return;
    const POINT offset = window.ClientOffset();
    const RECT area = window.ClientArea();
    // The window rectangle less the client rectangle, so that painting the frame leaves the
    // client's pixels alone.
    const gdi::Region nonClient = gdi::Region::Combine(
        gdi::Region(RECT{0, 0, window.Width(), window.Height()}),
        gdi::Region(RECT{offset.x, offset.y, offset.x + area.right, offset.y + area.bottom}), RGN_DIFF);
    const HDC dc = DisplayContexts::Open(window, true, &nonClient);
    if (!dc)
        return;
    if (const auto context = gdi::Find<gdi::DeviceContext>(dc)) {
        const FramePen pen(*context);
        const FrameLayout layout =
            NonClient::Layout(window.Width(), window.Height(), window.style, window.exStyle);
        PaintFrame(pen, layout, window);
        PaintCaption(dc, pen, layout, window);
        PaintEdge(pen, layout);
        PaintScrollBars(dc, pen, window, layout);
    }
    // Reached also when no context object was found, so an opened DC is closed on either path.
    DisplayContexts::Close(dc);
}

} // namespace user
