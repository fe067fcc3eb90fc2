/*
 * Runs the scroll bars in a window's frame by joining each bar's model to the window's style,
 * layout and messages. Mouse calls place the bar on the screen, let the model work out what
 * changed, repaint, and then send the model's notices to the window. SetInfo feeds the model and
 * may add or remove the bar through Show. The style bit decides whether a bar is there, and the
 * models live in the window itself.
 */
#include "platform/window/FrameScrollBars.h"

#include "platform/base/Rects.h"
#include "platform/window/MessageSender.h"
#include "platform/window/NonClientPainter.h"
#include "platform/window/WindowPositioner.h"

namespace user {

namespace {

// Every hit test but HTHSCROLL counts as the vertical bar, so callers pass only the two scroll bar
// codes.
int BarOf(int hitTest) {
    return hitTest == HTHSCROLL ? SB_HORZ : SB_VERT;
}

DWORD StyleOf(int bar) {
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// Where the bar lies on the screen.
ScrollBarPlace ScreenPlace(const Window& window, int bar) {
    const FrameLayout layout =
        NonClient::Layout(window.Width(), window.Height(), window.style, window.exStyle);
    RECT area = bar == SB_HORZ ? layout.horizontalScroll : layout.verticalScroll;
    const POINT origin = window.WindowOrigin();
    // The layout counts from the window's corner, but mouse points are on the screen, so the area
    // is moved before the two are compared.
    OffsetRect(&area, origin.x, origin.y);
    return ScrollBarPlace{area, bar == SB_VERT};
}

void Notify(Window& window, int bar, const ScrollNotice& notice) {
    // The message has 16 bits for the position: 70000 arrives as 4464, and a larger range has to
    // be read with GetScrollInfo.
    Send(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
         MAKEWPARAM(notice.code, static_cast<WORD>(notice.position)), 0);
}

void Redraw(Window& window) {
    NonClientPainter::Paint(window);
}

} // namespace

ScrollBarModel* FrameScrollBars::ModelOf(Window& window, int bar) {
    if (bar == SB_VERT)
        return &window.verticalBar;
    return bar == SB_HORZ ? &window.horizontalBar : nullptr;
}

int FrameScrollBars::SetInfo(Window& window, int bar, const SCROLLINFO& info, bool redraw) {
    ScrollBarModel* model = ModelOf(window, bar);
    if (!model)
        return 0;
    const int position = model->SetInfo(info);
    const bool shown = window.HasStyle(StyleOf(bar));
    const bool wanted = model->CanScroll() || (info.fMask & SIF_DISABLENOSCROLL);
    // Only a new range or page can show or hide the bar; setting the position alone leaves a
    // hidden bar hidden. Show repaints by itself, whatever redraw says, so the other branch serves
    // only a bar that stays visible.
    if ((info.fMask & (SIF_RANGE | SIF_PAGE)) && shown != wanted)
        Show(window, bar, wanted);
    else if (redraw && shown)
        Redraw(window);
    return position;
}

void FrameScrollBars::Show(Window& window, int bar, bool show) {
    const DWORD style = StyleOf(bar);
    if (window.HasStyle(style) == show)
        return;
    // The style must change first, because SWP_FRAMECHANGED has the frame worked out again from
    // it.
    window.style = show ? window.style | style : window.style & ~style;
    WindowPositioner::SetPosition(window, nullptr, 0, 0, 0, 0,
                                  SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Redraw(window);
}

void FrameScrollBars::Paint(HDC windowDc, Window& window, const FrameLayout& layout) {
    const bool enabled = window.IsEnabled();
    // A bar with an empty rectangle has no room in this layout and is not drawn.
    if (gdi::HasArea(layout.verticalScroll))
        window.verticalBar.Paint(windowDc, ScrollBarPlace{layout.verticalScroll, true}, enabled);
    if (gdi::HasArea(layout.horizontalScroll))
        window.horizontalBar.Paint(windowDc, ScrollBarPlace{layout.horizontalScroll, false}, enabled);
}

void FrameScrollBars::Press(Window& window, int hitTest, POINT screen) {
    const int bar = BarOf(hitTest);
    // BarOf gives only SB_HORZ or SB_VERT, so ModelOf cannot return null here.
    ScrollBarModel& model = *ModelOf(window, bar);
    const std::optional<ScrollNotice> notice = model.Press(ScreenPlace(window, bar), screen);
    Redraw(window);
    // Sent last: the handler may change the bar or destroy the window, and nothing here touches
    // the window afterwards.
    if (notice)
        Notify(window, bar, *notice);
}

void FrameScrollBars::Drag(Window& window, int hitTest, POINT screen) {
    const int bar = BarOf(hitTest);
    // Without a notice the drag changes nothing to show, so neither a repaint nor a message
    // follows.
    if (const std::optional<ScrollNotice> notice =
            ModelOf(window, bar)->Drag(ScreenPlace(window, bar), screen)) {
        Redraw(window);
        Notify(window, bar, *notice);
    }
}

void FrameScrollBars::Release(Window& window, int hitTest) {
    const int bar = BarOf(hitTest);
    // The list is held here, so handlers that change the model do not disturb the loop. The window
    // must outlive all the messages; FramePress::Release holds a reference for that.
    const std::vector<ScrollNotice> notices = ModelOf(window, bar)->Release();
    Redraw(window);
    for (const ScrollNotice& notice : notices)
        Notify(window, bar, notice);
}

} // namespace user
