/*
 * Keeps a pixel block's header, size, stride and pointer in step. Describe sets the measurements,
 * Create then obtains memory to match them, and ClearRows works only once that memory exists.
 */
#include "mapview/image/DIBSection.h"

#include <algorithm>
#include <cstring>

DIB::DIB() : m_info{} {}

void DIB::Describe(int width, int height) {
    m_info = BITMAPINFO{};
    BITMAPINFOHEADER& header = m_info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // Negative: the rows run top-down.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    m_width = width;
    m_height = height;
    // Rounds the row up to whole 32-bit units: a width of 5 takes 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes for 15 of pixels.
    m_stride = ((width * 24 + 31) / 32) * 4;
}

void DIB::ClearRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, m_height);
    if (m_pixels && first < last)
        std::memset(GetRow(first), 0, std::size_t(last - first) * m_stride);
}

bool DIBSection::Create(int width, int height) {
    // The old pixels belong to the old bitmap, so the pointer and the measurements are reset along
    // with it; a failure below then leaves an empty block.
    m_bitmap.DeleteObject();
    m_pixels = nullptr;
    Describe(0, 0);
    if (width <= 0 || height <= 0)
        return false;
    Describe(width, height);
    const HDC screenCompatible = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    const HBITMAP section = ::CreateDIBSection(screenCompatible, &m_info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::DeleteDC(screenCompatible);
    if (!section) {
        Describe(0, 0);
        return false;
    }
    m_bitmap.Attach(section);
    m_pixels = static_cast<std::uint8_t*>(bits);
    return true;
}
