// The painting functions of the platform: invalidation, painting, window and screen DCs, DrawState.
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/HandleTable.h"
#include "platform/window/DisplayContexts.h"
#include "platform/window/Invalidation.h"
#include "platform/window/Screen.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

#include <optional>

using namespace user;

namespace {

// Gives null for an unknown window and for one that is going away. The shared pointer keeps the
// Window object alive for the caller even if the window is destroyed while it is being painted.
std::shared_ptr<Window> PaintableWindow(HWND handle) {
    std::shared_ptr<Window> window = Lookup(handle);
    return window && !window->IsGone() ? window : nullptr;
}

// No value stands for the whole window, which differs from an empty region. A region handle wins
// over the rectangle, and one that finds no object gives an empty region, so a bad handle does not
// turn into a full redraw.
std::optional<gdi::Region> RegionOf(const RECT* rect, HRGN region) {
    if (region) {
        const auto object = gdi::Find<gdi::RegionObject>(region);
        return object ? std::optional<gdi::Region>(object->Get()) : std::optional<gdi::Region>(gdi::Region());
    }
    if (rect)
        return gdi::Region(gdi::Normalised(*rect));
    return std::nullopt;
}

BOOL RedrawEveryWindow(const std::optional<gdi::Region>& area, UINT flags) {
    // The list is copied with shared pointers first, because redrawing can run window procedures
    // that create or destroy windows and so change the desktop's children. Windows that went away
    // in the meantime are skipped.
    std::vector<std::shared_ptr<Window>> topLevels;
    for (Window* window : WindowTable::Instance().Desktop().children)
        topLevels.push_back(window->shared_from_this());
    for (const auto& window : topLevels)
        if (!window->IsGone())
            Invalidation::Redraw(*window, area ? &*area : nullptr, flags | RDW_ALLCHILDREN);
    return TRUE;
}

// A null handle and the desktop window both mean every top-level window with its children. FALSE
// comes back only for a handle that names no paintable window.
BOOL Redraw(HWND handle, const RECT* rect, HRGN region, UINT flags) {
    const std::optional<gdi::Region> area = RegionOf(rect, region);
    if (!handle)
        return RedrawEveryWindow(area, flags);
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    if (!window)
        return FALSE;
    if (window->IsDesktop())
        return RedrawEveryWindow(area, flags);
    Invalidation::Redraw(*window, area ? &*area : nullptr, flags);
    return TRUE;
}

} // namespace

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return Redraw(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    return Redraw(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    return Redraw(window, rect, nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND window, HRGN region) {
    return Redraw(window, nullptr, region, RDW_VALIDATE);
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    const BOOL done = Redraw(window, rect, region, flags);
    // Presenting comes after the redraw, so that what was just painted is part of what reaches the
    // screen.
    if (done && (flags & RDW_UPDATENOW))
        Screen::Instance().PresentChanges(Screen::Pace::Now);
    return done;
}

BOOL UpdateWindow(HWND handle) {
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    if (!window)
        return FALSE;
    Invalidation::PaintNow(*window, true, true);
    Screen::Instance().PresentChanges(Screen::Pace::Now);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase) {
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    if (!window)
        return FALSE;
    // This comes before the update region is read, since handling the frame and erase messages can
    // change it.
    if (erase)
        Invalidation::SendFrameAndErase(*window);
    // The rectangle is the bounding box and may cover more than the region itself. A null pointer
    // is allowed, for callers that just ask whether anything needs painting.
    if (rect)
        *rect = window->paint.update.Bounds();
    return !window->paint.update.IsEmpty();
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase) {
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    const auto target = gdi::Find<gdi::RegionObject>(region);
    if (!window || !target)
        return ERROR;
    if (erase)
        Invalidation::SendFrameAndErase(*window);
    // The caller's region object receives a copy, so the caller must pass an existing region; the
    // window's update region stays pending.
    target->Get() = window->paint.update;
    return target->Get().Type();
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    const std::shared_ptr<Window> window = LookupOwn(handle);
    if (!window || window->IsGone() || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    // rcPaint and fErase are filled in by the call. The struct was cleared before it, so the other
    // fields are zero.
    paint->hdc = Invalidation::BeginPaint(*window, paint->rcPaint, paint->fErase);
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    // A null hdc, as a failed BeginPaint call leaves it, has nothing to close.
    if (paint && paint->hdc)
        DisplayContexts::Close(paint->hdc);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    return DisplayContexts::WindowOf(dc);
}

// The DC covers the client area, while GetWindowDC passes true to get the whole window. Each is
// given back through ReleaseDC, which holds off presenting while another display DC is open.
HDC GetDC(HWND handle) {
    if (!handle)
        return DisplayContexts::OpenScreen();
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    return window ? DisplayContexts::Open(*window, false) : nullptr;
}

HDC GetWindowDC(HWND handle) {
    if (!handle)
        return DisplayContexts::OpenScreen();
    const std::shared_ptr<Window> window = PaintableWindow(handle);
    return window ? DisplayContexts::Open(*window, true) : nullptr;
}

// Drawing done outside a paint shows without waiting for the interface thread to run out of work.
int ReleaseDC(HWND, HDC dc) {
    if (!DisplayContexts::Close(dc))
        return 0;
    // With several DCs open the earlier releases present nothing; the last one shows the drawing
    // of all of them together.
    if (!Screen::Instance().HasOpenDisplayDcs())
        Screen::Instance().PresentChanges(Screen::Pace::Limited);
    return 1;
}

BOOL DrawState(HDC dc, HBRUSH, DRAWSTATEPROC, LPARAM lParam, WPARAM, int x, int y, int width, int height,
               UINT flags) {
    // The low four bits of the flags hold the kind of image, and kinds other than DST_BITMAP are
    // refused.
    if ((flags & 0x000F) != DST_BITMAP)
        return FALSE;
    const auto bitmap = reinterpret_cast<HBITMAP>(lParam);
    BITMAP description;
    if (!GetObject(bitmap, sizeof description, &description))
        return FALSE;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, bitmap);
    // A width or height of 0 takes the bitmap's own size. BitBlt does not scale, so a smaller size
    // cuts the image off. If the bitmap could not be selected, nothing is drawn and the result is
    // FALSE.
    const BOOL drawn = previous && BitBlt(dc, x, y, width ? width : description.bmWidth,
                                          height ? height : description.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap belongs to the caller, so it is taken out of the DC before the DC is deleted.
    if (previous)
        SelectObject(source, previous);
    DeleteDC(source);
    return drawn;
}
