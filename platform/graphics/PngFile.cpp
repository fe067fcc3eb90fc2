/*
 * Writes a bitmap as a PNG through libpng's simplified API: the pixels are gathered into one
 * packed RGB buffer, which is then handed over whole. The handle is looked up before the path is
 * checked, so when both are bad the error is ERROR_INVALID_HANDLE.
 */
#include "platform/graphics/PngFile.h"

#include "platform/base/LastError.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/HandleTable.h"

#include <png.h>

#include <cstddef>
#include <new>
#include <vector>

using namespace gdi;

namespace {
constexpr std::size_t kBytesPerPixel = 3;

// The surface's pixels as rows of red, green and blue bytes.
std::vector<png_byte> ToRgbRows(const Surface& surface) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(surface.Width()) *
                              static_cast<std::size_t>(surface.Height()) * kBytesPerPixel);
    png_byte* out = rgb.data();
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const COLORREF colour = surface.GetColor(x, y);
            *out++ = GetRValue(colour);
            *out++ = GetGValue(colour);
            *out++ = GetBValue(colour);
        }
    return rgb;
}
} // namespace

BOOL SavePngFile(HBITMAP handle, LPCTSTR path) {
    // Holding a share keeps the surface alive during the write, even if the handle is deleted
    // meanwhile.
    const auto bitmap = Find<BitmapObject>(handle);
    if (!bitmap)
        return FALSE;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Surface& surface = bitmap->GetSurface();
    std::vector<png_byte> rgb;
    try {
        rgb = ToRgbRows(surface);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // libpng requires the opaque member to be null before a write, which the zero initialisation
    // ensures.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
    // Rows follow one another without padding, so a width of 5 gives a stride of 15.
    const auto stride = static_cast<png_int_32>(static_cast<std::size_t>(surface.Width()) * kBytesPerPixel);
    const bool written = png_image_write_to_file(&image, path, 0, rgb.data(), stride, nullptr) != 0;
    png_image_free(&image);
    return written ? TRUE : FALSE;
}
