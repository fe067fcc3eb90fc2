/*
 * Writes the composed screen straight from the framebuffer as a bitmap file, or copies it through
 * a device context for a PNG.
 */
#include "platform/window/ScreenPicture.h"

#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/PngFile.h"
#include "platform/window/Screen.h"
#include "platform/window/User.h"

namespace platform {

bool IsPngPath(const std::string& path) {
    // The comparison is case-sensitive: a path ending in ".PNG" does not match.
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

bool SaveDcAsPng(HDC source, int width, int height, const std::string& path) {
    const HDC memory = CreateCompatibleDC(source);
    const HBITMAP picture = CreateCompatibleBitmap(source, width, height);
    const HGDIOBJ previous = SelectObject(memory, picture);
    const bool copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != FALSE;
    // The bitmap is taken out of the memory DC before it is saved and deleted, as GDI expects of a
    // bitmap that is selected nowhere.
    SelectObject(memory, previous);
    const bool saved = copied && SavePngFile(picture, path.c_str()) != FALSE;
    DeleteObject(picture);
    DeleteDC(memory);
    return saved;
}

bool SaveScreenPicture(const std::string& path) {
    user::Screen& screen = user::Screen::Instance();
    // Composed even if nothing is marked dirty, so the file shows the windows' current backings.
    screen.Compose();
    const auto& framebuffer = screen.Framebuffer();
    if (!framebuffer)
        return false;
    const gdi::Surface& surface = framebuffer->GetSurface();
    if (!IsPngPath(path))
        return gdi::BitmapFile::Write(surface, path);
    const HDC dc = GetDC(nullptr);
    const bool saved = SaveDcAsPng(dc, surface.Width(), surface.Height(), path);
    ReleaseDC(nullptr, dc);
    return saved;
}

} // namespace platform
