#pragma once

// Pixel access to bitmap memory in the platform's layouts. A pixel's raw value is its bits in the
// surface's format: 1 bpp a palette index (bit 7 of a byte is its leftmost pixel), 16 bpp 5-5-5
// (red in bits 10..14), 24 and 32 bpp 0x00RRGGBB (memory order blue, green, red; 32 bpp keeps the
// top byte, which AlphaBlend reads as alpha). Raster operations work on raw values; COLORREF
// conversion rules:
// - 5-bit channels: 8 → 5 bits drops the low three bits; 5 → 8 bits shifts left by three (low bits
//   zero), so 255 reads back as 248.
// - 1 bpp: a colour becomes the nearer of the two palette colours (squared RGB distance, ties to
//   index 0); for the default black/white palette white is chosen when r + g + b >= 383.
// - Colours written to 32 bpp get a zero top byte.

#include "platform/base/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

using MonoPalette = std::array<COLORREF, 2>;
inline constexpr MonoPalette kBlackAndWhite{0x000000, 0xFFFFFF};

// Rows of device-dependent bitmaps are padded to 2 bytes, rows of DIBs to 4.
inline constexpr int kDeviceRowAlignment = 2;
inline constexpr int kDibRowAlignment = 4;
// Nothing larger is allocated, whatever a file or caller asks for.
inline constexpr int kMaxBitmapSide = 1 << 16;
inline constexpr std::size_t kMaxBitmapBytes = std::size_t{256} << 20;

bool IsSupportedDepth(int bitsPerPixel);

struct SurfaceLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    bool topDown = true;
    MonoPalette palette = kBlackAndWhite;

    std::size_t ImageBytes() const {
        return static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    }

    // Nothing for unsupported depths, sides outside 1..kMaxBitmapSide or images over kMaxBitmapBytes.
    static std::optional<SurfaceLayout> Make(int width, int height, int bitsPerPixel, int rowAlignment,
                                             bool topDown);
    static int Stride(int width, int bitsPerPixel, int rowAlignment);
};

class Surface {
public:
    Surface() = default;
    Surface(const SurfaceLayout& layout, std::uint8_t* bits) : m_layout(layout), m_bits(bits) {}

    const SurfaceLayout& Layout() const { return m_layout; }
    int Width() const { return m_layout.width; }
    int Height() const { return m_layout.height; }
    int BitsPerPixel() const { return m_layout.bitsPerPixel; }
    int BytesPerPixel() const { return m_layout.bitsPerPixel / 8; }
    bool IsMonochrome() const { return m_layout.bitsPerPixel == 1; }
    std::uint8_t* Bits() const { return m_bits; }
    RECT Bounds() const { return RECT{0, 0, Width(), Height()}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }
    bool SharesMemoryWith(const Surface& other) const { return m_bits == other.m_bits; }

    // The memory of image row y (0 is the top row, whatever the layout's orientation).
    std::uint8_t* Row(int y) const {
        const int memoryRow = m_layout.topDown ? y : m_layout.height - 1 - y;
        return m_bits + static_cast<std::ptrdiff_t>(memoryRow) * m_layout.stride;
    }

    std::uint32_t GetRaw(int x, int y) const;
    void PutRaw(int x, int y, std::uint32_t raw) const;
    // Rows of raw values; the caller keeps x .. x+count-1 inside the surface.
    void ReadRow(int x, int y, int count, std::uint32_t* raw) const;
    void WriteRow(int x, int y, int count, const std::uint32_t* raw) const;

    COLORREF ToColor(std::uint32_t raw) const;
    std::uint32_t FromColor(COLORREF colour) const;
    COLORREF GetColor(int x, int y) const { return ToColor(GetRaw(x, y)); }
    // Returns the colour the pixel shows afterwards.
    COLORREF PutColor(int x, int y, COLORREF colour) const;

    // Copies rows between surfaces of any formats, converting through COLORREF (raw bits between two
    // monochrome surfaces); both regions must lie inside their surfaces.
    static void ConvertRows(const Surface& from, int fromX, int fromY, const Surface& to, int toX, int toY,
                            int width, int height);

private:
    SurfaceLayout m_layout;
    std::uint8_t* m_bits = nullptr;
};

// A surface with its own zeroed memory.
class OwnedSurface {
public:
    // Nothing if the memory cannot be had.
    static std::optional<OwnedSurface> Allocate(const SurfaceLayout& layout);
    // Moving keeps the memory, and with it the surface's pointer; a copy would not.
    OwnedSurface(OwnedSurface&&) = default;
    OwnedSurface& operator=(OwnedSurface&&) = default;
    OwnedSurface(const OwnedSurface&) = delete;
    OwnedSurface& operator=(const OwnedSurface&) = delete;

    const Surface& Get() const { return m_surface; }

private:
    explicit OwnedSurface(const SurfaceLayout& layout);

    std::vector<std::uint8_t> m_bytes;
    Surface m_surface;
};

} // namespace gdi
