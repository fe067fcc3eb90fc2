/*
 * Reads pixels and saves pictures from two sources: the screen's framebuffer and the bitmap of a
 * top-level window. Child windows have no bitmap of their own here, so BackingOf finds the
 * top-level one and the offset into it. PixelAt turns a missing surface into CLR_INVALID, which
 * lets the pixel functions pass on a null pointer unchecked.
 */
#include "platform/testing/ScreenCapture.h"

#include "platform/graphics/BitmapFile.h"
#include "platform/window/Screen.h"
#include "platform/window/ScreenPicture.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

#include <filesystem>
#include <system_error>

namespace platform::test {

namespace {

// Tests run one per process in any order, so the first to save a picture into a folder makes it.
void MakeFolderFor(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    // A failure is ignored here because the picture's own write then fails and returns false. A
    // bare file name has no folder to make.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
}

const gdi::Surface* ComposedScreen() {
    user::Screen& screen = user::Screen::Instance();
    screen.Compose();
    const auto& framebuffer = screen.Framebuffer();
    return framebuffer ? &framebuffer->GetSurface() : nullptr;
}

// The window's top-level bitmap and where the window's (or its client area's) top-left lies in it.
const gdi::Surface* BackingOf(HWND handle, bool wholeWindow, POINT& origin) {
    const std::shared_ptr<user::Window> window = user::WindowTable::Instance().Find(handle);
    if (!window || window->IsDesktop())
        return nullptr;
    user::Window& topLevel = window->TopLevel();
    user::Screen::Instance().FitBacking(topLevel);
    if (!topLevel.backing)
        return nullptr;
    const POINT area = wholeWindow ? window->WindowOrigin() : window->ClientOrigin();
    const POINT base = topLevel.WindowOrigin();
    // Both origins are in the same coordinates, so their difference is the place in the bitmap: a
    // client area at (130, 120) in a top-level window at (100, 80) gives (30, 40).
    origin = POINT{area.x - base.x, area.y - base.y};
    // The surface is only borrowed from the top-level window; use it before that window can be
    // destroyed or its bitmap replaced.
    return &topLevel.backing->GetSurface();
}

COLORREF PixelAt(const gdi::Surface* surface, int x, int y) {
    return surface && surface->Contains(x, y) ? surface->GetColor(x, y) : CLR_INVALID;
}

} // namespace

COLORREF ScreenCapture::ScreenPixel(int x, int y) {
    return PixelAt(ComposedScreen(), x, y);
}

COLORREF ScreenCapture::PresentedPixel(int x, int y) {
    const auto& framebuffer = user::Screen::Instance().Framebuffer();
    return PixelAt(framebuffer ? &framebuffer->GetSurface() : nullptr, x, y);
}

COLORREF ScreenCapture::WindowPixel(HWND window, int x, int y) {
    POINT origin{0, 0};
    const gdi::Surface* surface = BackingOf(window, false, origin);
    return PixelAt(surface, origin.x + x, origin.y + y);
}

bool ScreenCapture::SaveScreen(const std::string& path) {
    MakeFolderFor(path);
    return SaveScreenPicture(path);
}

bool ScreenCapture::SaveWindow(HWND handle, const std::string& path) {
    MakeFolderFor(path);
    POINT origin{0, 0};
    const gdi::Surface* surface = BackingOf(handle, true, origin);
    // BackingOf hands back only the surface, so the window is looked up again for its size; the
    // shared pointer also keeps it alive while the picture is made.
    const std::shared_ptr<user::Window> window = user::WindowTable::Instance().Find(handle);
    if (!surface || !window)
        return false;
    if (IsPngPath(path)) {
        const HDC dc = GetWindowDC(handle);
        const bool saved = SaveDcAsPng(dc, window->Width(), window->Height(), path);
        ReleaseDC(handle, dc);
        return saved;
    }
    // A child may reach beyond its top-level bitmap, so only the part inside is copied: with
    // origin.x 30, width 100 and a bitmap 80 wide, the picture is 50 wide.
    const RECT area = gdi::Intersection(
        RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()}, surface->Bounds());
    const auto layout = gdi::SurfaceLayout::Make(area.right - area.left, area.bottom - area.top, 32,
                                                 gdi::kDibRowAlignment, true);
    std::optional<gdi::OwnedSurface> picture = layout ? gdi::OwnedSurface::Allocate(*layout) : std::nullopt;
    if (!picture)
        return false;
    gdi::Surface::ConvertRows(*surface, area.left, area.top, picture->Get(), 0, 0, area.right - area.left,
                              area.bottom - area.top);
    return gdi::BitmapFile::Write(picture->Get(), path);
}

} // namespace platform::test
