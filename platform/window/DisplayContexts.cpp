/*
 * Opens display DCs onto shared bitmaps and remembers which window each belongs to. Open and
 * OpenScreen both end in Register, which enters the DC in the GDI handle table, records it in the
 * map and tells the Screen. Close takes the same steps back, with the map deciding whether a DC is
 * one of these. The mutex guards the map alone and is released before the handle table or Screen
 * is called.
 */
#include "platform/window/DisplayContexts.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/HandleTable.h"
#include "platform/window/Screen.h"
#include "platform/window/VisibleRegion.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace user {

namespace {

std::mutex openMutex;
// Each open DC with its window (null for the screen).
std::map<HDC, HWND> open;

HDC Register(HWND window, std::shared_ptr<gdi::BitmapObject> target, POINT origin,
             const gdi::Region& visible) {
    if (!target)
        return nullptr;
    const HDC dc = gdi::Register<HDC>(gdi::DeviceContext::CreateDisplay(std::move(target), origin, visible));
    {
        std::lock_guard lock(openMutex);
        open.emplace(dc, window);
    }
    Screen::Instance().DisplayDcOpened();
    return dc;
}

} // namespace

HDC DisplayContexts::Open(Window& window, bool wholeWindow, const gdi::Region* limit) {
    if (window.IsDesktop())
        return OpenScreen();
    Window& topLevel = window.TopLevel();
    Screen::Instance().FitBacking(topLevel);
    const POINT area = wholeWindow ? window.WindowOrigin() : window.ClientOrigin();
    const POINT base = topLevel.WindowOrigin();
    gdi::Region visible = VisibleRegion::Of(window, wholeWindow);
    if (limit)
        visible = gdi::Region::Combine(visible, *limit, RGN_AND);
    // The backing's pixel 0,0 is the top-level window's corner, so the origin is relative to it: a
    // client area at 110,150 in a window at 100,120 starts at 10,30.
    return Register(window.handle, topLevel.backing, POINT{area.x - base.x, area.y - base.y}, visible);
}

HDC DisplayContexts::OpenScreen() {
    const auto& framebuffer = Screen::Instance().Framebuffer();
    if (!framebuffer)
        return nullptr;
    return Register(nullptr, framebuffer, POINT{0, 0}, gdi::Region(framebuffer->GetSurface().Bounds()));
}

HWND DisplayContexts::WindowOf(HDC dc) {
    std::lock_guard lock(openMutex);
    const auto found = open.find(dc);
    return found == open.end() ? nullptr : found->second;
}

bool DisplayContexts::Close(HDC dc) {
    {
        std::lock_guard lock(openMutex);
        // Erasing first makes a second Close of the same DC fail before it reaches the handle
        // table or the Screen.
        if (!open.erase(dc))
            return false;
    }
    gdi::HandleTable::Instance().Remove(dc);
    Screen::Instance().DisplayDcClosed();
    return true;
}

void DisplayContexts::CloseAll() {
    std::map<HDC, HWND> closing;
    {
        std::lock_guard lock(openMutex);
        closing.swap(open);
    }
    for (const auto& [dc, window] : closing)
        gdi::HandleTable::Instance().Remove(dc);
}

} // namespace user
