/*
 * Loads a picture through a 24-bit section, stores it packed, and writes it into DIBs scaled by
 * brightness. CopyTo and AddTo share Transfer, which does the clipping and scaling and leaves only
 * the combining of old and new bytes to them. The stored pixels are never changed by the
 * brightness.
 */
#include "mapview/image/RGBImage.h"

#include "mapview/image/BitmapFunctions.h"
#include "mapview/image/DIBSection.h"
#include "platform/framework/CDC.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Precomputes the scaling of each possible channel value, rounding down: at brightness 128, 200
// becomes 200 * 128 / 256 = 100. At 256 each value maps to itself.
std::array<std::uint8_t, 256> BrightnessTable(int brightness) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = std::uint8_t((v * brightness) / 256);
    return table;
}

} // namespace

bool RGBImage::LoadResource(unsigned bitmapId) {
    CBitmap loaded;
    BITMAP size{};
    DIBSection section;
    if (!LoadResourceBitmapWithPalette(bitmapId, loaded) || !loaded.GetBitmap(&size) ||
        !section.Create(size.bmWidth, size.bmHeight))
        return false;
    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap* before = target.SelectObject(&section.GetBitmap());
    // GDI converts the screen-depth bitmap to the section's 24-bit pixels during this copy.
    BlitBitmap(&target, &loaded, 0, 0);
    target.SelectObject(before);
    const std::size_t rowBytes = std::size_t(size.bmWidth) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * size.bmHeight);
    // Copied row by row because the section's rows are padded to 4 bytes and the stored ones are
    // not.
    for (int row = 0; row < size.bmHeight; ++row)
        std::memcpy(&pixels[row * rowBytes], section.GetRow(row), rowBytes);
    SetPixels(size.bmWidth, size.bmHeight, std::move(pixels));
    return true;
}

// The vector must hold width * height * 3 bytes, since Transfer indexes it by these sizes without
// checking.
void RGBImage::SetPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

void RGBImage::SetBrightness(int brightness) {
    m_brightness = std::clamp(brightness, 0, 256);
}

template <class Combine>
void RGBImage::Transfer(DIB& dib, int x, int y, Combine combine) const {
    if (!dib.GetPixels())
        return;
    const std::array<std::uint8_t, 256> table = BrightnessTable(m_brightness);
    // Bounds are in picture coordinates: a picture 10 wide at x = -3 on a DIB 5 wide uses columns
    // 3 to 7, landing in 0 to 4.
    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(m_width, dib.GetWidth() - x);
    const int firstRow = std::max(0, -y);
    const int lastRow = std::min(m_height, dib.GetHeight() - y);
    for (int row = firstRow; row < lastRow; ++row) {
        const std::uint8_t* source = &m_pixels[(std::size_t(row) * m_width + firstColumn) * 3];
        std::uint8_t* target = dib.GetRow(y + row) + (x + firstColumn) * 3;
        for (int byte = 0; byte < (lastColumn - firstColumn) * 3; ++byte)
            target[byte] = combine(target[byte], table[source[byte]]);
    }
}

void RGBImage::CopyTo(DIB& dib, int x, int y) const {
    Transfer(dib, x, y, [](std::uint8_t, std::uint8_t value) { return value; });
}

void RGBImage::AddTo(DIB& dib, int x, int y) const {
    // With brightnesses 100 and 156, two bytes of 255 become 99 and 155 and add up to 254.
    Transfer(dib, x, y, [](std::uint8_t old, std::uint8_t value) { return std::uint8_t(old + value); });
}
