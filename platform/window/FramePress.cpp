/*
 * Follows a mouse press on the close button or a frame scroll bar from Begin through Move to
 * Release. Scroll bar presses are passed on to FrameScrollBars, while the close button is handled
 * here. framePress holds the part drawn as pressed and drops to HTNOWHERE while the pointer is off
 * the close button, so Move and Release rely on the caller's hitTest to know what is being
 * followed.
 */
#include "platform/window/FramePress.h"

#include "platform/window/FrameScrollBars.h"
#include "platform/window/MessageSender.h"
#include "platform/window/NonClient.h"
#include "platform/window/NonClientPainter.h"

namespace user {

namespace {

bool IsScrollBar(int hitTest) {
    return hitTest == HTVSCROLL || hitTest == HTHSCROLL;
}

void ShowPressed(Window& window, int part) {
    // Moves that stay on the same side of the button's edge cause no repaint.
    if (window.framePress == part)
        return;
    window.framePress = part;
    NonClientPainter::Paint(window);
}

} // namespace

bool FramePress::Begin(Window& window, int hitTest, POINT screen) {
    if (hitTest == HTCLOSE) {
        ShowPressed(window, HTCLOSE);
        return true;
    }
    if (!IsScrollBar(hitTest))
        return false;
    // Set before the press, which repaints the frame and may send a scroll message, so both find
    // it in place.
    window.framePress = hitTest;
    FrameScrollBars::Press(window, hitTest, screen);
    return true;
}

void FramePress::Move(Window& window, int hitTest, POINT screen) {
    if (hitTest == HTCLOSE)
        ShowPressed(window, NonClient::DefaultHitTest(window, screen) == HTCLOSE ? HTCLOSE : HTNOWHERE);
    else
        FrameScrollBars::Drag(window, hitTest, screen);
}

void FramePress::Release(Window& window, int hitTest, POINT screen) {
    // The messages sent below can run code that destroys the window; this reference keeps the
    // object until the end.
    const std::shared_ptr<Window> keepAlive = window.shared_from_this();
    if (hitTest != HTCLOSE) {
        window.framePress = HTNOWHERE;
        FrameScrollBars::Release(window, hitTest);
        return;
    }
    const bool clicked = NonClient::DefaultHitTest(window, screen) == HTCLOSE;
    ShowPressed(window, HTNOWHERE);
    if (clicked)
        Send(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace user
