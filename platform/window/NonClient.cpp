/*
 * Turns a window's size and style bits into the rectangles of its frame parts, and a screen point
 * into a hit-test code. Layout does the central work in window coordinates, peeling frame,
 * caption, edge and scroll bars off from the outside in; DefaultClient and DefaultHitTest start
 * from its result and shift between its coordinates and their own. No state is kept: the metrics
 * are read again on each call.
 */
#include "platform/window/NonClient.h"

#include "platform/base/Rects.h"
#include "platform/graphics/Region.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/UserInput.h"

#include <algorithm>

namespace user {

namespace {

int FrameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME)
        return SystemMetrics::Get(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a captioned window without
    // WS_THICKFRAME is caught here; testing WS_BORDER first would give it the thin border instead.
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return SystemMetrics::Get(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return SystemMetrics::Get(SM_CXBORDER);
    return 0;
}

int CaptionHeight(DWORD style, DWORD exStyle) {
    // Compared with the whole mask because WS_CAPTION is two bits: WS_BORDER alone would pass a
    // plain bit test.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return SystemMetrics::Get((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int EdgeWidth(DWORD exStyle) {
    if (exStyle & WS_EX_CLIENTEDGE)
        return SystemMetrics::Get(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        return SystemMetrics::Get(SM_CXBORDER);
    return 0;
}

// At the right end of the caption strip, for windows with a window menu.
RECT CloseButton(const RECT& caption, DWORD style) {
    if (!(style & WS_SYSMENU) || !gdi::HasArea(caption))
        return RECT{};
    const int width = SystemMetrics::Get(SM_CXSIZE) - 2;
    const int height =
        std::min(SystemMetrics::Get(SM_CYSIZE) - 4, static_cast<int>(caption.bottom - caption.top) - 4);
    // With a strip of {4, 4, 196, 22} and both size metrics 18, the button is 16 by 14 and lies at
    // {178, 6, 194, 20}.
    const RECT button{caption.right - 2 - width, caption.top + 2, caption.right - 2,
                      caption.top + 2 + height};
    return button.left > caption.left && height > 0 ? button : RECT{};
}

// The rectangle with each side moved inwards; never turned inside out.
RECT Inset(const RECT& rect, int left, int top, int right, int bottom) {
    RECT result{rect.left + left, rect.top + top, rect.right - right, rect.bottom - bottom};
    // The left and top sides win: 10 pixels of width inset by 8 on both sides give left 8 and
    // right 2, and right is then raised to 8.
    result.right = std::max(result.right, result.left);
    result.bottom = std::max(result.bottom, result.top);
    return result;
}

bool InsideFrameRect(const RECT& rect, POINT point) {
    return PtInRect(&rect, point) != FALSE;
}

// The point must already be known to lie in the frame band, since whatever matches no other side
// is answered as HTBOTTOM.
int SizingHitTest(const FrameLayout& layout, POINT point) {
    const RECT& window = layout.window;
    // Corners reach further along the frame than it is thick, which makes them easier to grab.
    // With a frame of 4 and a caption of 19 the reach is 23, so in a window 200 wide (10, 2) is
    // HTTOPLEFT and (40, 2) is HTTOP.
    const int corner = layout.frameWidth + SystemMetrics::Get(SM_CYCAPTION);
    const bool left = point.x < window.left + layout.frameWidth;
    const bool right = point.x >= window.right - layout.frameWidth;
    const bool top = point.y < window.top + layout.frameWidth;
    const bool bottom = point.y >= window.bottom - layout.frameWidth;
    const bool nearLeft = point.x < window.left + corner;
    const bool nearRight = point.x >= window.right - corner;
    const bool nearTop = point.y < window.top + corner;
    const bool nearBottom = point.y >= window.bottom - corner;
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return top ? HTTOP : HTBOTTOM;
}

} // namespace

FrameInsets NonClient::Insets(DWORD style, DWORD exStyle) {
    const int side = FrameWidth(style, exStyle) + EdgeWidth(exStyle);
    return FrameInsets{side, side + CaptionHeight(style, exStyle), side, side};
}

FrameLayout NonClient::Layout(int width, int height, DWORD style, DWORD exStyle) {
    FrameLayout layout;
    layout.window = RECT{0, 0, width, height};
    layout.frameWidth = FrameWidth(style, exStyle);
    const int frame = layout.frameWidth;
    const RECT inFrame = Inset(layout.window, frame, frame, frame, frame);
    const int caption = CaptionHeight(style, exStyle);
    // The bottom inset is whatever height the strip leaves over. Without a caption that is all of
    // it and the strip is empty; in a window too low for the caption it is held at 0, so the strip
    // shrinks to the room there is.
    layout.caption = Inset(inFrame, 0, 0, 0, std::max(0, (inFrame.bottom - inFrame.top) - caption));
    layout.closeButton = CloseButton(layout.caption, style);
    layout.edgeWidth = EdgeWidth(exStyle);
    const int edge = layout.edgeWidth;
    layout.inside = Inset(inFrame, edge, caption + edge, edge, edge);
    const int scrollWidth = (style & WS_VSCROLL) ? SystemMetrics::Get(SM_CXVSCROLL) : 0;
    const int scrollHeight = (style & WS_HSCROLL) ? SystemMetrics::Get(SM_CYHSCROLL) : 0;
    layout.client = Inset(layout.inside, 0, 0, scrollWidth, scrollHeight);
    const RECT& inside = layout.inside;
    // Both bars stop where the client area ends, so with two bars the square at the bottom right
    // belongs to neither.
    layout.verticalScroll =
        scrollWidth ? RECT{layout.client.right, inside.top, inside.right, layout.client.bottom} : RECT{};
    layout.horizontalScroll =
        scrollHeight ? RECT{inside.left, layout.client.bottom, layout.client.right, inside.bottom} : RECT{};
    return layout;
}

RECT NonClient::DefaultClient(const RECT& window, DWORD style, DWORD exStyle) {
    if (style & WS_MINIMIZE)
        return RECT{window.left, window.top, window.left, window.top};
    const FrameLayout layout = Layout(window.right - window.left, window.bottom - window.top, style, exStyle);
    RECT client = layout.client;
    OffsetRect(&client, window.left, window.top);
    return client;
}

int NonClient::DefaultHitTest(Window& window, POINT screen) {
    const POINT origin = window.WindowOrigin();
    const POINT point{screen.x - origin.x, screen.y - origin.y};
    const FrameLayout layout = Layout(window.Width(), window.Height(), window.style, window.exStyle);
    if (!InsideFrameRect(layout.window, point))
        return HTNOWHERE;
    // The client rectangle is the window's own, not layout.client, which is just what
    // DefWindowProc would compute. Being tested first, it wins wherever it overlaps a frame part.
    const POINT offset = window.ClientOffset();
    const RECT area = window.ClientArea();
    const RECT client{offset.x, offset.y, offset.x + area.right, offset.y + area.bottom};
    if (InsideFrameRect(client, point))
        return HTCLIENT;
    // The button lies inside the caption strip, so it has to be tested before the strip.
    if (InsideFrameRect(layout.closeButton, point))
        return HTCLOSE;
    if (InsideFrameRect(layout.caption, point))
        return HTCAPTION;
    if (InsideFrameRect(layout.verticalScroll, point))
        return HTVSCROLL;
    if (InsideFrameRect(layout.horizontalScroll, point))
        return HTHSCROLL;
    const bool inFrame = !InsideFrameRect(
        Inset(layout.window, layout.frameWidth, layout.frameWidth, layout.frameWidth, layout.frameWidth),
        point);
    // A maximised window gets no sizing codes; its frame falls through to HTBORDER, as do the
    // client edge and the corner between the scroll bars.
    if (inFrame && (window.style & WS_THICKFRAME) && !window.IsMaximized())
        return SizingHitTest(layout, point);
    return HTBORDER;
}

} // namespace user
