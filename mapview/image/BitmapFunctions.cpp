/*
 * Wraps GDI calls for copying, loading and describing bitmaps, plus one number-to-text helper; no
 * state is kept between calls.
 */
#include "mapview/image/BitmapFunctions.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "wgui/skin/WGBitmapHolder.h"

bool BlitBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    BITMAP size{};
    // GetObject fills in the size the copy needs and returns 0 for a handle that is not a bitmap.
    if (!bitmap || !::GetObject(bitmap, sizeof size, &size))
        return false;
    const HDC source = ::CreateCompatibleDC(dc);
    const HGDIOBJ before = ::SelectObject(source, bitmap);
    const bool copied = before && ::BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap has to leave the temporary context before that is deleted, so the caller can
    // select or delete it afterwards.
    if (before)
        ::SelectObject(source, before);
    ::DeleteDC(source);
    return copied;
}

bool BlitBitmap(CDC* dc, CBitmap* bitmap, int x, int y) {
    return BlitBitmap(dc->GetSafeHdc(), static_cast<HBITMAP>(bitmap->GetSafeHandle()), x, y);
}

bool LoadResourceBitmapWithPalette(UINT id, CBitmap& bitmap) {
    // Drops any earlier handle, so that the test below can only see the newly loaded bitmap.
    bitmap.DeleteObject();
    WGBitmapHolder::LoadResourceBitmap(&bitmap, id);
    return bitmap.GetSafeHandle() != nullptr;
}

std::string IntToText(int n) {
    return std::to_string(n);
}

BITMAPINFO TopDownPixelFormat(int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}
