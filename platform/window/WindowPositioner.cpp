/*
 * Moves, sizes, stacks, shows and hides windows, with nearly every change passing through
 * SetPosition. That method lets the window adjust the request, works out the new client area,
 * stores the result, and then updates stacking, visibility, activation and painting before
 * reporting what changed. The show commands choose a state and rectangle and hand them to it. A
 * Change record holds the state from before the update, so the painting and reporting steps can
 * compare old with new. Sibling lists run front to back, with topmost windows at the head of the
 * desktop's list.
 */
#include "platform/window/WindowPositioner.h"

#include "platform/base/Rects.h"
#include "platform/window/Activation.h"
#include "platform/window/Invalidation.h"
#include "platform/window/MessageSender.h"
#include "platform/window/NonClient.h"
#include "platform/window/Screen.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/UserInput.h"
#include "platform/window/UserMessages.h"
#include "platform/window/UserPaint.h"
#include "platform/window/WindowClass.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace user {

namespace {

// Used for both x and y, which parks a minimized window far outside the screen; normalRect keeps
// the place to return to.
constexpr int kMinimizedPosition = -32000;
// Window positions and sizes stay within this, so that screen coordinates of nested windows and
// their sums stay inside the range regions work in.
constexpr int kCoordinateLimit = 1 << 24;

bool SameSize(const RECT& a, const RECT& b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool SameOrigin(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top;
}

// Relies on topmost windows forming one unbroken run at the front. If every sibling is topmost,
// the answer is the size of the list.
std::size_t FirstOutsideTopmostBand(const std::vector<Window*>& siblings) {
    const auto first = std::find_if(siblings.begin(), siblings.end(), [](const Window* sibling) {
        return !sibling->HasExStyle(WS_EX_TOPMOST);
    });
    return static_cast<std::size_t>(first - siblings.begin());
}

// Where among its siblings (the window itself taken out) a window goes.
std::size_t ZIndex(Window& window, const std::vector<Window*>& siblings, bool topLevel, HWND insertAfter) {
    // Going to the bottom ends topmost status, since a topmost window behind ordinary ones would
    // break the band.
    if (insertAfter == HWND_BOTTOM) {
        window.exStyle &= ~WS_EX_TOPMOST;
        return siblings.size();
    }
    if (topLevel && insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    if (topLevel && insertAfter == HWND_NOTOPMOST)
        window.exStyle &= ~WS_EX_TOPMOST;
    const std::size_t bandStart = topLevel ? FirstOutsideTopmostBand(siblings) : 0;
    const bool topmost = topLevel && window.HasExStyle(WS_EX_TOPMOST);
    const std::size_t lowest = topmost ? 0 : bandStart;
    const std::size_t highest = topmost ? bandStart : siblings.size();
    const auto after = std::find_if(siblings.begin(), siblings.end(), [insertAfter](const Window* sibling) {
        return sibling->handle == insertAfter;
    });
    // HWND_TOP and the other special values match no sibling and ask for index 0; the clamp then
    // keeps the window in its band. With siblings T1, T2, A, B and two topmost, an ordinary window
    // placed after T1 wants 1 and gets 2, and a topmost one placed after B wants 4 and also gets
    // 2.
    const std::size_t wanted =
        after == siblings.end() ? 0 : static_cast<std::size_t>(after - siblings.begin()) + 1;
    return std::clamp(wanted, lowest, highest);
}

// Owned windows stay above their owner, in their own order.
void KeepOwnedAbove(Window& owner) {
    std::vector<Window*>& siblings = owner.parent->children;
    const std::size_t ownerIndex = owner.IndexAmongSiblings();
    // The windows to move are collected first, because relinking shifts the indexes being walked.
    std::vector<Window*> below;
    for (std::size_t index = ownerIndex + 1; index < siblings.size(); ++index)
        if (siblings[index]->owner && siblings[index]->IsOwnedBy(owner))
            below.push_back(siblings[index]);
    for (Window* owned : below) {
        Window& desktop = *owned->parent;
        owned->Unlink();
        // Inserting at the owner's current index puts the window directly above it and pushes the
        // owner down one, so the next one lands between them. Owner, A, X, B with A and B owned
        // becomes A, Owner, X, B and then A, B, Owner, X.
        owned->LinkInto(desktop, owner.IndexAmongSiblings());
    }
}

// What SetPosition knew before it overwrote the window's rectangles and style. The moved and sized
// fields compare outer rectangles, and restacked is filled in later, once the z-order has been
// changed.
struct Change {
    RECT oldRect;
    RECT oldClient;
    bool wasShown;
    bool moved;
    bool sized;
    bool restacked;
    bool frameChanged;
};

bool RedrawsWhole(const Window& window, const Change& change) {
    if (!change.wasShown || change.frameChanged)
        return true;
    // A top-level window has its own backing, so its pixels survive a move or restack; a child is
    // redrawn in full.
    if (!window.IsTopLevel() && (change.moved || change.restacked || change.sized))
        return true;
    if (!change.sized)
        return false;
    const UINT classStyle = window.windowClass ? window.windowClass->Style() : 0;
    const bool widthChanged = window.Width() != change.oldRect.right - change.oldRect.left;
    const bool heightChanged = window.Height() != change.oldRect.bottom - change.oldRect.top;
    const POINT oldOffset{change.oldClient.left - change.oldRect.left,
                          change.oldClient.top - change.oldRect.top};
    const POINT offset = window.ClientOffset();
    // Even without the class redraw styles, kept pixels are wrong if the client area sits
    // elsewhere inside the window, for instance after a frame change moves its offset from 0,0 to
    // 4,24.
    return ((classStyle & CS_HREDRAW) && widthChanged) || ((classStyle & CS_VREDRAW) && heightChanged) ||
           oldOffset.x != offset.x || oldOffset.y != offset.y;
}

void RedrawWindowPart(Window& window, const Change& change) {
    if (RedrawsWhole(window, change)) {
        Invalidation::Redraw(window, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return;
    }
    if (!change.sized)
        return;
    const RECT oldArea{0, 0, change.oldClient.right - change.oldClient.left,
                       change.oldClient.bottom - change.oldClient.top};
    // Growing the client from 300 by 200 to 400 by 200 exposes the strip from x 300 to 400.
    // Shrinking exposes nothing, but the frame still has to be drawn at its new size.
    const gdi::Region exposed =
        gdi::Region::Combine(gdi::Region(window.ClientArea()), gdi::Region(oldArea), RGN_DIFF);
    window.paint.frame = true;
    Invalidation::Redraw(window, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Repaint(Window& window, const Change& change, UINT flags) {
    const bool shown = window.HasStyle(WS_VISIBLE);
    Window* parent = window.parent;
    const bool exposesParent =
        !window.IsTopLevel() && change.wasShown && (change.moved || change.sized || !shown);
    if (exposesParent) {
        // The parent must redraw what the window covered and no longer covers: a move from x
        // 0..100 to 30..130 leaves 0..30, and hiding leaves the whole old rectangle.
        const gdi::Region exposed = gdi::Region::Combine(
            gdi::Region(change.oldRect), shown ? gdi::Region(window.rect) : gdi::Region(), RGN_DIFF);
        Invalidation::Redraw(*parent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (shown)
        RedrawWindowPart(window, change);
    // The areas stay invalid and are left for a later paint.
    if (flags & SWP_DEFERERASE)
        return;
    if (exposesParent)
        Invalidation::PaintNow(*parent, false, true);
    else if (shown)
        Invalidation::PaintNow(window, false, true);
}

// Outer and client rectangles must both be unchanged before a "no change" flag is added, so a new
// border that shrinks just the client area does not gain SWP_NOSIZE here.
UINT ReportedFlags(const Window& window, const Change& change, UINT flags) {
    if (!change.moved && SameOrigin(change.oldClient, window.client))
        flags |= SWP_NOMOVE;
    if (!change.sized && SameSize(change.oldClient, window.client))
        flags |= SWP_NOSIZE;
    return flags;
}

// Shows the window with a new state (WS_MINIMIZE, WS_MAXIMIZE or neither) at a new rectangle.
void ShowInState(Window& window, DWORD state, const RECT& rect, bool activate) {
    // WM_SHOWWINDOW reports a change of visibility, so a window already on view does not get it.
    if (!window.HasStyle(WS_VISIBLE))
        Send(window, WM_SHOWWINDOW, TRUE, 0);
    // The state bits change before SetPosition, so the client area is calculated for the new
    // state. SWP_FRAMECHANGED forces that calculation even when the size stays the same.
    window.style = (window.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    const UINT flags = SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE);
    WindowPositioner::SetPosition(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, flags);
}

void ShowAsIs(Window& window, bool activate) {
    if (!window.HasStyle(WS_VISIBLE))
        Send(window, WM_SHOWWINDOW, TRUE, 0);
    const UINT flags =
        SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE);
    WindowPositioner::SetPosition(window, HWND_TOP, 0, 0, 0, 0, flags);
}

void RememberNormal(Window& window) {
    // Must run before the state bits change; in any other state the current rectangle is the
    // parked or maximized one and would overwrite the place to restore to.
    if (!window.IsMinimized() && !window.IsMaximized())
        window.normalRect = window.rect;
}

void Minimize(Window& window, bool activate) {
    RememberNormal(window);
    // Recorded on the first minimize alone: ShowInState clears WS_MAXIMIZE, so a second minimize
    // would read false and forget that the window had been maximized.
    if (!window.IsMinimized())
        window.restoreToMaximized = window.IsMaximized();
    const RECT rect =
        WindowPositioner::RectOf(kMinimizedPosition, kMinimizedPosition, SystemMetrics::Get(SM_CXMINIMIZED),
                                 SystemMetrics::Get(SM_CYMINIMIZED));
    ShowInState(window, WS_MINIMIZE, rect, activate);
    if (!activate)
        Activation::Instance().WindowGoesAway(window);
}

void Maximize(Window& window) {
    RememberNormal(window);
    ShowInState(window, WS_MAXIMIZE, WindowPositioner::MaximizedRect(window), true);
}

void Restore(Window& window, bool activate) {
    // A window minimized while maximized returns to maximized first; a second restore then takes
    // it to normalRect.
    if (window.IsMinimized() && window.restoreToMaximized)
        ShowInState(window, WS_MAXIMIZE, WindowPositioner::MaximizedRect(window), activate);
    else if (window.IsMinimized() || window.IsMaximized())
        ShowInState(window, 0, window.normalRect, activate);
    else
        ShowAsIs(window, activate);
}

void Hide(Window& window) {
    Send(window, WM_SHOWWINDOW, FALSE, 0);
    WindowPositioner::SetPosition(window, HWND_TOP, 0, 0, 0, 0,
                                  SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whatever WM_NCCALCSIZE answers, the client area lies inside the window.
RECT FitClient(const RECT& client, const RECT& window) {
    // The right and bottom edges are clamped against the fitted left and top, so the size cannot
    // be negative. In a window spanning 0..100, an answer of 120..90 becomes 100..100, an empty
    // width.
    const LONG left = std::clamp(client.left, window.left, window.right);
    const LONG top = std::clamp(client.top, window.top, window.bottom);
    return RECT{left, top, std::clamp(client.right, left, window.right),
                std::clamp(client.bottom, top, window.bottom)};
}

} // namespace

RECT WindowPositioner::ClientOf(Window& window, const RECT& windowRect) {
    RECT client = windowRect;
    // With FALSE the message carries a single rectangle, window on the way in and client on the
    // way out, unlike the three-rectangle form in SetPosition.
    Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    return FitClient(client, windowRect);
}

RECT WindowPositioner::MaximizedRect(const Window& window) {
    const RECT area = window.parent ? window.parent->ClientArea() : RECT{0, 0, 0, 0};
    const int frame =
        NonClient::Layout(window.Width(), window.Height(), window.style, window.exStyle).frameWidth;
    // The frame hangs outside the parent's client area so that the content fills it: a 1920 by
    // 1080 area with a frame of 4 gives -4, -4, 1924, 1084.
    return RECT{area.left - frame, area.top - frame, area.right + frame, area.bottom + frame};
}

bool WindowPositioner::PlaceInZOrder(Window& window, HWND insertAfter) {
    Window& parent = *window.parent;
    const bool topLevel = window.IsTopLevel();
    // The old order is copied so the answer tells whether anything really moved, owned windows
    // included.
    const std::vector<Window*> before = parent.children;
    // ZIndex counts positions in a list without the window, so it must be unlinked first.
    window.Unlink();
    window.LinkInto(parent, ZIndex(window, parent.children, topLevel, insertAfter));
    if (window.IsTopLevel())
        KeepOwnedAbove(window);
    return parent.children != before;
}

// Negative sizes become zero. With both position and size held to 16777216, an edge reaches at
// most 33554432, so the additions cannot overflow.
RECT WindowPositioner::RectOf(int x, int y, int width, int height) {
    x = std::clamp(x, -kCoordinateLimit, kCoordinateLimit);
    y = std::clamp(y, -kCoordinateLimit, kCoordinateLimit);
    return RECT{x, y, x + std::clamp(width, 0, kCoordinateLimit),
                y + std::clamp(height, 0, kCoordinateLimit)};
}

bool WindowPositioner::IsOnTop(const Window& window) {
    for (const Window* sibling : window.parent->children) {
        if (sibling == &window)
            return true;
        // Two kinds of window may lie in front without counting: topmost ones when this window is
        // not topmost, and windows it owns.
        const bool higherBand =
            window.IsTopLevel() && sibling->HasExStyle(WS_EX_TOPMOST) && !window.HasExStyle(WS_EX_TOPMOST);
        if (!higherBand && !sibling->IsOwnedBy(window))
            return false;
    }
    return true;
}

// Answers false if the window is the desktop, is gone, or is destroyed by a handler before the new
// rectangles are stored.
bool WindowPositioner::SetPosition(Window& window, HWND insertAfter, int x, int y, int width, int height,
                                   UINT flags) {
    if (window.IsDesktop() || window.IsGone())
        return false;
    const std::shared_ptr<Window> keepAlive = window.shared_from_this();
    WINDOWPOS position{window.handle, insertAfter, x, y, width, height, flags};
    // Current values replace the ignored arguments, so handlers see real coordinates and the code
    // below needs no special case for these flags.
    if (flags & SWP_NOMOVE) {
        position.x = window.rect.left;
        position.y = window.rect.top;
    }
    if (flags & SWP_NOSIZE) {
        position.cx = window.Width();
        position.cy = window.Height();
    }
    if (!(flags & SWP_NOSENDCHANGING))
        Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    if (window.IsGone())
        return false;
    // The WM_WINDOWPOSCHANGING handler may have rewritten any field, so flags and coordinates are
    // taken from the structure from here on.
    flags = position.flags;
    const RECT newRect = WindowPositioner::RectOf(position.x, position.y, position.cx, position.cy);
    Change change{window.rect,
                  window.client,
                  window.HasStyle(WS_VISIBLE),
                  !SameOrigin(window.rect, newRect),
                  !SameSize(window.rect, newRect),
                  false,
                  (flags & SWP_FRAMECHANGED) != 0};
    RECT newClient = window.client;
    // If neither size nor frame changes, the client area simply moves along with the window.
    OffsetRect(&newClient, newRect.left - window.rect.left, newRect.top - window.rect.top);
    if (change.sized || change.frameChanged) {
        // The rectangles go in as new window, old window and old client; the handler replaces the
        // first with the new client area.
        NCCALCSIZE_PARAMS sizes{{newRect, window.rect, window.client}, &position};
        Send(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
        newClient = FitClient(sizes.rgrc[0], newRect);
    }
    if (window.IsGone())
        return false;
    window.rect = newRect;
    window.client = newClient;
    if (!(flags & SWP_NOZORDER))
        change.restacked = PlaceInZOrder(window, position.hwndInsertAfter);
    if (flags & SWP_SHOWWINDOW)
        window.style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window.style &= ~WS_VISIBLE;
    if (window.IsTopLevel())
        Screen::Instance().FitBacking(window);
    Screen::Instance().MarkDirty();
    const bool shown = window.HasStyle(WS_VISIBLE);
    // Activation is told after the visible bit has changed, so it works with the window's final
    // visibility.
    if (change.wasShown && !shown)
        Activation::Instance().WindowGoesAway(window);
    if (shown && window.IsTopLevel() && !(flags & SWP_NOACTIVATE))
        Activation::Instance().Activate(&window, WA_ACTIVE);
    if (!(flags & SWP_NOREDRAW))
        Repaint(window, change, flags);
    position.flags = ReportedFlags(window, change, flags);
    Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return true;
}

// Answers whether the window was visible before, not whether the command succeeded. Unknown
// commands change nothing.
bool WindowPositioner::Show(Window& window, int command) {
    const bool wasVisible = window.HasStyle(WS_VISIBLE);
    switch (command) {
    case SW_HIDE:
        if (wasVisible)
            Hide(window);
        break;
    case SW_SHOWMINIMIZED:
        Minimize(window, true);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        Minimize(window, false);
        break;
    case SW_SHOWMAXIMIZED:
        Maximize(window);
        break;
    case SW_SHOWNOACTIVATE:
        Restore(window, false);
        break;
    case SW_SHOW:
        ShowAsIs(window, true);
        break;
    case SW_SHOWNA:
        ShowAsIs(window, false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        Restore(window, true);
        break;
    default:
        break;
    }
    return wasVisible;
}

bool WindowPositioner::SetPlacement(Window& window, const RECT& normal, UINT showCommand) {
    window.normalRect = normal;
    // A window in its normal state is moved now, because a following minimize or maximize copies
    // the current rectangle into normalRect and would undo the assignment above. In the other
    // states the stored rectangle waits for a restore.
    if (!window.IsMinimized() && !window.IsMaximized())
        SetPosition(window, HWND_TOP, normal.left, normal.top, normal.right - normal.left,
                    normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Show(window, static_cast<int>(showCommand));
    return true;
}

// Recalculates from the parent's present client area without checking the state, so the caller
// must pass a window that is maximized.
void WindowPositioner::RefitMaximized(Window& window) {
    const RECT rect = MaximizedRect(window);
    SetPosition(window, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace user
