/*
 * Keeps each window's PaintState (update region and pending frame, erase and internal paint flags)
 * and sends the messages that use it up. Redraw changes the state down the window tree and may
 * paint at once through PaintNow; otherwise FindWindowToPaint later picks a window that still
 * needs paint, and BeginPaint takes its update region and clears it. Flags are cleared before the
 * message they stand for is sent, so that what a handler invalidates is kept for another round.
 */
#include "platform/window/Invalidation.h"

#include "platform/window/DisplayContexts.h"
#include "platform/window/MessageSender.h"
#include "platform/window/UserMessages.h"
#include "platform/window/UserPaint.h"
#include "platform/window/WindowTable.h"

#include <memory>
#include <vector>

namespace user {

namespace {

// The region is in the window's client coordinates, and so are the rect and client of its
// children. A child whose client area starts at 10, 20 gets the part 15, 25 to 30, 40 as 5, 5 to
// 20, 20.
void Invalidate(Window& window, const gdi::Region& region, UINT flags) {
    PaintState& paint = window.paint;
    const gdi::Region inClient = gdi::Region::Combine(region, gdi::Region(window.ClientArea()), RGN_AND);
    if (!inClient.IsEmpty()) {
        paint.update = gdi::Region::Combine(paint.update, inClient, RGN_OR);
        if (flags & RDW_ERASE)
            paint.erase = true;
    }
    if (!Invalidation::ReachesChildren(window, flags))
        return;
    for (Window* child : window.children) {
        if (!child->HasStyle(WS_VISIBLE))
            continue;
        gdi::Region inChild = gdi::Region::Combine(region, gdi::Region(child->rect), RGN_AND);
        if (inChild.IsEmpty())
            continue;
        // Whatever is left outside the child's client area lies on its frame, which then has to be
        // drawn again too.
        if (!gdi::Region::Combine(inChild, gdi::Region(child->client), RGN_DIFF).IsEmpty())
            child->paint.frame = true;
        inChild.Offset(-child->client.left, -child->client.top);
        Invalidate(*child, inChild, flags);
    }
}

void Validate(Window& window, const gdi::Region& region, UINT flags) {
    PaintState& paint = window.paint;
    paint.update = gdi::Region::Combine(paint.update, region, RGN_DIFF);
    // A pending erase is dropped only when nothing is left to update; after a partial validation
    // the rest still needs its background.
    if (paint.update.IsEmpty())
        paint.erase = false;
    if (!Invalidation::ReachesChildren(window, flags))
        return;
    for (Window* child : window.children) {
        gdi::Region inChild = region;
        inChild.Offset(-child->client.left, -child->client.top);
        Validate(*child, inChild, flags);
    }
}

void ApplyFlagChanges(Window& window, UINT flags) {
    PaintState& paint = window.paint;
    if (flags & RDW_INTERNALPAINT)
        paint.internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        paint.internalPaint = false;
    if (flags & RDW_NOERASE)
        paint.erase = false;
    if (flags & RDW_NOFRAME)
        paint.frame = false;
}

// Children are kept topmost first, so walking them backwards finds the lower ones first. A hidden
// window rules out its whole subtree, while one of another thread is passed over and its children
// are still searched.
Window* Search(Window& window, DWORD threadId, const MessageFilter& filter) {
    if (!window.HasStyle(WS_VISIBLE))
        return nullptr;
    if (window.threadId == threadId && window.paint.NeedsPaint() && filter.TakesWindow(window.handle))
        return &window;
    for (auto child = window.children.rbegin(); child != window.children.rend(); ++child)
        if (Window* found = Search(**child, threadId, filter))
            return found;
    return nullptr;
}

} // namespace

// RDW_ALLCHILDREN wins over the other flag and the style. With neither flag, the children are
// reached unless the window has WS_CLIPCHILDREN.
bool Invalidation::ReachesChildren(const Window& window, UINT flags) {
    if (flags & RDW_ALLCHILDREN)
        return true;
    return !(flags & RDW_NOCHILDREN) && !window.HasStyle(WS_CLIPCHILDREN);
}

// The order decides between opposing flags: validation comes after invalidation, and RDW_NOERASE
// after RDW_ERASE, so the removing flag wins. Painting comes last and sees the final state.
// RDW_ERASENOW alone sends the frame and erase messages but no WM_PAINT.
void Invalidation::Redraw(Window& window, const gdi::Region* region, UINT flags) {
    if (!window.IsVisible())
        return;
    const gdi::Region whole(window.ClientArea());
    const gdi::Region& area = region ? *region : whole;
    if (flags & RDW_INVALIDATE) {
        if ((flags & RDW_FRAME) && !region)
            window.paint.frame = true;
        Invalidate(window, area, flags);
    }
    if (flags & RDW_VALIDATE)
        Validate(window, area, flags);
    ApplyFlagChanges(window, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNow(window, (flags & RDW_UPDATENOW) != 0, ReachesChildren(window, flags));
}

Window* Invalidation::FindWindowToPaint(DWORD threadId, const MessageFilter& filter) {
    if (!filter.TakesMessage(WM_PAINT))
        return nullptr;
    for (Window* topLevel : WindowTable::Instance().Desktop().children)
        if (Window* found = Search(*topLevel, threadId, filter))
            return found;
    return nullptr;
}

void Invalidation::SendFrameAndErase(Window& window) {
    PaintState& paint = window.paint;
    if (!window.IsVisible() || window.IsGone())
        return;
    if (paint.frame) {
        paint.frame = false;
        Send(window, WM_NCPAINT, 1, 0);
    }
    if (paint.erase && !paint.update.IsEmpty()) {
        paint.erase = false;
        // A copy, because the handler may change paint.update while the context is open.
        const gdi::Region area = paint.update;
        if (HDC dc = DisplayContexts::Open(window, false, &area)) {
            // A zero answer means the background was not erased; BeginPaint passes that on to the
            // painter through this flag.
            paint.eraseLeftToPaint = Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
            DisplayContexts::Close(dc);
        }
    }
}

void Invalidation::PaintNow(Window& window, bool paint, bool children) {
    // A handler may destroy the window, so it is held until this call returns.
    const std::shared_ptr<Window> keepAlive = window.shared_from_this();
    SendFrameAndErase(window);
    if (paint && window.IsVisible() && !window.IsGone() && window.paint.NeedsPaint())
        Send(window, WM_PAINT, 0, 0);
    if (!children)
        return;
    // Handlers may also reorder, move or destroy children, so the loop runs over a copy of the
    // list and skips those that are gone or have another parent by then.
    std::vector<std::shared_ptr<Window>> snapshot;
    for (auto child = window.children.rbegin(); child != window.children.rend(); ++child)
        snapshot.push_back((*child)->shared_from_this());
    for (const auto& child : snapshot)
        if (!child->IsGone() && child->parent == &window)
            PaintNow(*child, paint, true);
}

HDC Invalidation::BeginPaint(Window& window, RECT& paintArea, BOOL& erase) {
    PaintState& paint = window.paint;
    if (paint.frame && window.IsVisible()) {
        paint.frame = false;
        Send(window, WM_NCPAINT, 1, 0);
    }
    // Taken after WM_NCPAINT so that whatever its handler invalidates is painted now. The region
    // is then emptied before WM_ERASEBKGND, so anything invalidated from there on waits for the
    // next paint.
    const gdi::Region area = gdi::Region::Combine(paint.update, gdi::Region(window.ClientArea()), RGN_AND);
    paint.update = gdi::Region();
    paint.internalPaint = false;
    const HDC dc = DisplayContexts::Open(window, false, &area);
    erase = paint.eraseLeftToPaint;
    paint.eraseLeftToPaint = false;
    // An erase sent here replaces the answer left by an earlier SendFrameAndErase; without one,
    // that earlier answer stands.
    if (std::exchange(paint.erase, false) && dc)
        erase = Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    paintArea = area.Bounds();
    return dc;
}

} // namespace user
