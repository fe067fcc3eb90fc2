/*
 * Reads and writes pixels of packed bitmap memory row by row, handing them on as 32-bit raw values
 * at each depth. A layout is checked and its stride computed first; ReadRow and WriteRow then
 * choose the packing by depth, and single-pixel access is a row of one. ToColor and FromColor
 * translate raw values, and ConvertRows chains them when depths differ. Pixel access checks no
 * bounds, so callers must stay inside the surface.
 */
#include "platform/graphics/Surface.h"

#include <cstring>
#include <new>

namespace gdi {

namespace {

std::uint32_t SwapRedBlue(std::uint32_t value) {
    // Its own inverse, so one function serves both directions: 0x112233 becomes 0x332211 and back.
    // The top byte is dropped.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

std::uint32_t Load16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

std::uint32_t Load24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
}

void Store16(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void Store24(std::uint8_t* p, std::uint32_t value) {
    Store16(p, value);
    p[2] = static_cast<std::uint8_t>(value >> 16);
}

int SquaredDistance(COLORREF a, COLORREF b) {
    const int red = GetRValue(a) - GetRValue(b);
    const int green = GetGValue(a) - GetGValue(b);
    const int blue = GetBValue(a) - GetBValue(b);
    return red * red + green * green + blue * blue;
}

} // namespace

bool IsSupportedDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

int SurfaceLayout::Stride(int width, int bitsPerPixel, int rowAlignment) {
    // Rounds the row up to whole alignment units, in 64 bits so that a width not yet checked
    // cannot overflow the product. 17 pixels at 1 bpp aligned to 2 bytes: (17 + 15) / 16 = 2
    // units, 4 bytes.
    const int64_t alignmentBits = int64_t{8} * rowAlignment;
    const int64_t rowBits = int64_t{width} * bitsPerPixel;
    return static_cast<int>((rowBits + alignmentBits - 1) / alignmentBits * rowAlignment);
}

std::optional<SurfaceLayout> SurfaceLayout::Make(int width, int height, int bitsPerPixel, int rowAlignment,
                                                 bool topDown) {
    if (!IsSupportedDepth(bitsPerPixel) || width < 1 || height < 1 || width > kMaxBitmapSide ||
        height > kMaxBitmapSide)
        return std::nullopt;
    SurfaceLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = bitsPerPixel;
    layout.stride = Stride(width, bitsPerPixel, rowAlignment);
    layout.topDown = topDown;
    // Sides that pass on their own can still be too large together: 16384 x 16384 at 32 bpp is 1
    // GiB, over the 256 MiB limit.
    if (layout.ImageBytes() > kMaxBitmapBytes)
        return std::nullopt;
    return layout;
}

std::uint32_t Surface::GetRaw(int x, int y) const {
    std::uint32_t raw;
    ReadRow(x, y, 1, &raw);
    return raw;
}

void Surface::PutRaw(int x, int y, std::uint32_t raw) const {
    WriteRow(x, y, 1, &raw);
}

void Surface::ReadRow(int x, int y, int count, std::uint32_t* raw) const {
    const std::uint8_t* row = Row(y);
    switch (m_layout.bitsPerPixel) {
    case 1:
        for (int i = 0; i < count; ++i) {
            // Column 10 is in byte 1, and 7 - 2 = 5 shifts its bit down to bit 0.
            const int column = x + i;
            raw[i] = (row[column >> 3] >> (7 - (column & 7))) & 1;
        }
        break;
    case 16:
        for (int i = 0; i < count; ++i)
            raw[i] = Load16(row + 2 * (x + i));
        break;
    case 24:
        for (int i = 0; i < count; ++i)
            raw[i] = Load24(row + 3 * (x + i));
        break;
    default:
        std::memcpy(raw, row + 4 * x, sizeof(std::uint32_t) * static_cast<size_t>(count));
        break;
    }
}

void Surface::WriteRow(int x, int y, int count, const std::uint32_t* raw) const {
    std::uint8_t* row = Row(y);
    switch (m_layout.bitsPerPixel) {
    case 1:
        for (int i = 0; i < count; ++i) {
            const int column = x + i;
            // Only this pixel's bit changes; the other seven pixels in the byte are written back
            // as they were.
            const auto bit = static_cast<std::uint8_t>(0x80 >> (column & 7));
            row[column >> 3] =
                static_cast<std::uint8_t>((raw[i] & 1) ? row[column >> 3] | bit : row[column >> 3] & ~bit);
        }
        break;
    case 16:
        for (int i = 0; i < count; ++i)
            Store16(row + 2 * (x + i), raw[i]);
        break;
    case 24:
        for (int i = 0; i < count; ++i)
            Store24(row + 3 * (x + i), raw[i]);
        break;
    default:
        std::memcpy(row + 4 * x, raw, sizeof(std::uint32_t) * static_cast<size_t>(count));
        break;
    }
}

COLORREF Surface::ToColor(std::uint32_t raw) const {
    switch (m_layout.bitsPerPixel) {
    case 1:
        return m_layout.palette[raw & 1];
    case 16:
        return RGB(static_cast<BYTE>(((raw >> 10) & 0x1F) << 3), static_cast<BYTE>(((raw >> 5) & 0x1F) << 3),
                   static_cast<BYTE>((raw & 0x1F) << 3));
    default:
        return SwapRedBlue(raw & 0xFFFFFF);
    }
}

std::uint32_t Surface::FromColor(COLORREF colour) const {
    colour &= 0xFFFFFF;
    switch (m_layout.bitsPerPixel) {
    case 1:
        // The strict comparison is what sends ties to index 0.
        return SquaredDistance(colour, m_layout.palette[1]) < SquaredDistance(colour, m_layout.palette[0])
                   ? 1
                   : 0;
    case 16:
        // RGB(255, 128, 8) gives channels 31, 16 and 1, packed as 0x7E01.
        return ((GetRValue(colour) >> 3u) << 10) | ((GetGValue(colour) >> 3u) << 5) |
               (GetBValue(colour) >> 3u);
    default:
        return SwapRedBlue(colour);
    }
}

COLORREF Surface::PutColor(int x, int y, COLORREF colour) const {
    const std::uint32_t raw = FromColor(colour);
    PutRaw(x, y, raw);
    // Converted back from the raw value, so the caller sees the loss of the format and not the
    // colour it asked for.
    return ToColor(raw);
}

void Surface::ConvertRows(const Surface& from, int fromX, int fromY, const Surface& to, int toX, int toY,
                          int width, int height) {
    // Only depths are compared: two monochrome surfaces exchange indices even if their palettes
    // differ, and 32 bpp to 32 bpp keeps the top byte.
    const bool sameFormat = from.BitsPerPixel() == to.BitsPerPixel();
    std::vector<std::uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // The whole row is buffered before the write, so source and destination may overlap within
        // the same row.
        from.ReadRow(fromX, fromY + y, width, row.data());
        if (!sameFormat) {
            for (std::uint32_t& raw : row)
                raw = to.FromColor(from.ToColor(raw));
        }
        to.WriteRow(toX, toY + y, width, row.data());
    }
}

// Relies on m_bytes being declared before m_surface: members are initialised in that order, and
// the surface takes its pointer from the vector.
OwnedSurface::OwnedSurface(const SurfaceLayout& layout)
    : m_bytes(layout.ImageBytes()), m_surface(layout, m_bytes.data()) {}

std::optional<OwnedSurface> OwnedSurface::Allocate(const SurfaceLayout& layout) {
    try {
        return OwnedSurface(layout);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace gdi
