/*
 * Loads .bmp files into surfaces and saves surfaces as .bmp files, taking the little-endian header
 * fields apart byte by byte so that neither struct padding nor the machine's byte order matters.
 * Read goes from headers to colour table to layout, and allocates the surface only once the pixels
 * are known to fit in the file. Write composes the complete file in memory and sends it out in one
 * go.
 */
#include "platform/graphics/BitmapFile.h"

#include "platform/base/LastError.h"
#include "platform/graphics/DibFormat.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace gdi {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr std::uint16_t kSignature = 0x4D42; // "BM"
constexpr std::uint64_t kColourEntrySize = 4;

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
    // Widened before the shift: as an int, a top byte of 0x80 or more shifted by 24 would reach
    // the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

BITMAPINFOHEADER ParseInfoHeader(const std::uint8_t* p) {
    BITMAPINFOHEADER header{};
    header.biSize = Get32(p);
    // The cast keeps the sign: a stored 0xFFFFFFF6 becomes -10. Fields not copied here stay zero.
    header.biWidth = static_cast<LONG>(Get32(p + 4));
    header.biHeight = static_cast<LONG>(Get32(p + 8));
    header.biPlanes = Get16(p + 12);
    header.biBitCount = Get16(p + 14);
    header.biCompression = Get32(p + 16);
    header.biSizeImage = Get32(p + 20);
    header.biClrUsed = Get32(p + 32);
    return header;
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    Put16(bytes, value);
    Put16(bytes, value >> 16);
}

std::optional<OwnedSurface> RefuseFile(DWORD error) {
    SetLastError(error);
    return std::nullopt;
}

} // namespace

std::optional<OwnedSurface> BitmapFile::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return RefuseFile(ERROR_FILE_NOT_FOUND);
    // The file was opened at its end, so the position is its size.
    const auto fileSize = static_cast<std::uint64_t>(file.tellg());
    file.seekg(0);
    std::uint8_t headers[kFileHeaderSize + kInfoHeaderSize];
    if (fileSize < sizeof headers || !file.read(reinterpret_cast<char*>(headers), sizeof headers) ||
        Get16(headers) != kSignature)
        return RefuseFile(ERROR_INVALID_DATA);
    const std::uint64_t pixelOffset = Get32(headers + 10);
    const BITMAPINFOHEADER info = ParseInfoHeader(headers + kFileHeaderSize);
    // The table follows the info header at the length the file states, which steps over the extra
    // fields of longer headers. The sums are made in 64 bits, where a large biSize cannot wrap
    // round and pass the check.
    const std::uint64_t colourTableOffset = kFileHeaderSize + info.biSize;
    const std::size_t colourCount = DibColourCount(info);
    const std::uint64_t colourTableEnd = colourTableOffset + colourCount * kColourEntrySize;
    if (colourTableEnd > fileSize)
        return RefuseFile(ERROR_INVALID_DATA);
    RGBQUAD colours[2]{};
    file.seekg(static_cast<std::streamoff>(colourTableOffset));
    if (!file.read(reinterpret_cast<char*>(colours),
                   static_cast<std::streamsize>(colourCount * kColourEntrySize)))
        return RefuseFile(ERROR_INVALID_DATA);
    const std::optional<SurfaceLayout> layout = DibLayout(info, colours, colourCount);
    if (!layout)
        return std::nullopt;
    // The pixels may neither start inside the colour table nor run past the end of the file; a gap
    // after the table is allowed.
    if (pixelOffset < colourTableEnd || pixelOffset + layout->ImageBytes() > fileSize)
        return RefuseFile(ERROR_INVALID_DATA);
    std::optional<OwnedSurface> pixels = OwnedSurface::Allocate(*layout);
    if (!pixels)
        return RefuseFile(ERROR_NOT_ENOUGH_MEMORY);
    file.seekg(static_cast<std::streamoff>(pixelOffset));
    if (!file.read(reinterpret_cast<char*>(pixels->Get().Bits()),
                   static_cast<std::streamsize>(layout->ImageBytes())))
        return RefuseFile(ERROR_INVALID_DATA);
    return pixels;
}

bool BitmapFile::Write(const Surface& surface, const std::string& path) {
    const std::optional<SurfaceLayout> layout = SurfaceLayout::Make(
        surface.Width(), surface.Height(), surface.BitsPerPixel(), kDibRowAlignment, false);
    if (!layout)
        return false;
    const std::uint32_t colourCount = surface.IsMonochrome() ? 2 : 0;
    // 54 for a colour surface; a monochrome one adds two entries of four bytes, so its pixels
    // start at 62.
    const auto pixelOffset =
        static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + colourCount * kColourEntrySize);
    const auto imageBytes = static_cast<std::uint32_t>(layout->ImageBytes());

    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixelOffset + imageBytes);
    Put16(bytes, kSignature);
    Put32(bytes, pixelOffset + imageBytes);
    Put32(bytes, 0);
    Put32(bytes, pixelOffset);
    Put32(bytes, static_cast<std::uint32_t>(kInfoHeaderSize));
    Put32(bytes, static_cast<std::uint32_t>(layout->width));
    Put32(bytes, static_cast<std::uint32_t>(layout->height));
    Put16(bytes, 1);
    Put16(bytes, static_cast<std::uint32_t>(layout->bitsPerPixel));
    Put32(bytes, BI_RGB);
    Put32(bytes, imageBytes);
    Put32(bytes, 0);
    Put32(bytes, 0);
    Put32(bytes, colourCount);
    Put32(bytes, 0);
    for (std::uint32_t i = 0; i < colourCount; ++i) {
        const RGBQUAD entry = ToRgbQuad(surface.Layout().palette[i]);
        bytes.insert(bytes.end(), {entry.rgbBlue, entry.rgbGreen, entry.rgbRed, entry.rgbReserved});
    }
    bytes.resize(pixelOffset + imageBytes);
    // The target is a view of the vector's memory, so the vector must have its final size before
    // data() is taken. ConvertRows brings the rows into the file's alignment and order.
    Surface::ConvertRows(surface, 0, 0, Surface(*layout, bytes.data() + pixelOffset), 0, 0, layout->width,
                         layout->height);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open, write or flush leaves the stream in a failed state, so this one test covers
    // all three.
    return static_cast<bool>(file.flush());
}

} // namespace gdi
