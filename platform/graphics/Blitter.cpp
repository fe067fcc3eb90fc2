/*
 * Draws a rectangle of pixels into a surface from a source, a pattern or neither, under a clip.
 * The constructor works out which destination pixels can be reached and the bounds of the clipped
 * pieces. Raster, Transparent and Alpha first call PrepareSource, which copies an overlapping
 * source and maps stretched or mirrored columns. Raster then takes a path over whole bytes where
 * format and geometry allow; other work goes row by row through ForEachRow, on raw 32-bit values
 * that SourceConverter or Channels translates between formats.
 */
#include "platform/graphics/Blitter.h"

#include "platform/graphics/RasterOp.h"
#include "platform/graphics/Region.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace gdi {

namespace {

struct Axis {
    int start;
    int end;
    bool negative;
};

Axis Normalised(LONG from, LONG to) {
    return from <= to ? Axis{from, to, false} : Axis{to, from, true};
}

int Sample(int offset, int destinationExtent, int sourceExtent, bool mirror) {
    // The centre of the destination pixel is scaled onto the source and rounded down. Stretching 2
    // pixels to 4, offsets 0 to 3 give 2/8, 6/8, 10/8 and 14/8, so 0, 0, 1, 1; mirrored, 1, 1, 0,
    // 0. The product is made in 64 bits, as two large extents would overflow an int.
    // destinationExtent must not be zero.
    const int64_t step = mirror ? destinationExtent - 1 - offset : offset;
    return static_cast<int>((2 * step + 1) * sourceExtent / (2 * int64_t{destinationExtent}));
}

// The destination offsets [first, second) whose samples land in source offsets [low, high); along a
// straight axis offset i samples offset i.
std::pair<int, int> SamplingRange(int destinationExtent, int sourceExtent, bool mirror, bool straight,
                                  int low, int high) {
    // Binary search for the first offset where holds is true, or destinationExtent when there is
    // none. The condition must stay true once it is, which fits because Sample moves in one
    // direction along the axis.
    const auto firstWhere = [destinationExtent](auto&& holds) {
        int from = 0;
        int to = destinationExtent;
        while (from < to) {
            const int middle = from + (to - from) / 2;
            if (holds(middle))
                to = middle;
            else
                from = middle + 1;
        }
        return from;
    };
    const auto sample = [&](int offset) { return Sample(offset, destinationExtent, sourceExtent, mirror); };
    if (low >= high)
        return {0, 0};
    if (straight)
        return {std::clamp(low, 0, destinationExtent), std::clamp(high, 0, destinationExtent)};
    // With 2 source pixels stretched to 4 and the range [1, 2), the first sample of at least 1 is
    // at offset 2 and none reaches 2, so the answer is [2, 4).
    if (!mirror)
        return {firstWhere([&](int i) { return sample(i) >= low; }),
                firstWhere([&](int i) { return sample(i) >= high; })};
    // Mirrored samples fall as the offset grows, so high gives the start and low the end: samples
    // 1, 1, 0, 0 and the range [1, 2) give [0, 2).
    return {firstWhere([&](int i) { return sample(i) < high; }),
            firstWhere([&](int i) { return sample(i) < low; })};
}

// The raw bits that carry colour (16 bpp leaves bit 15 and 32 bpp the top byte aside).
std::uint32_t ColourBits(const Surface& surface) {
    switch (surface.BitsPerPixel()) {
    case 1:
        return 1;
    case 16:
        return 0x7FFF;
    default:
        return 0xFFFFFF;
    }
}

// Source raw values into the destination's format by the blit rules.
class SourceConverter {
public:
    // Equal depths are tested first, so monochrome to monochrome copies the bits and ignores the
    // colours. The surfaces are held by reference and must outlive the converter.
    SourceConverter(const Surface& source, const Surface& destination, const BlitColours& colours)
        : m_source(source), m_destination(destination) {
        if (source.BitsPerPixel() == destination.BitsPerPixel()) {
            m_mode = Mode::Same;
        } else if (source.IsMonochrome()) {
            m_mode = Mode::MonoToColour;
            m_zero = destination.FromColor(colours.destinationText);
            m_one = destination.FromColor(colours.destinationBackground);
        } else if (destination.IsMonochrome()) {
            m_mode = Mode::ColourToMono;
            // Background and pixels are both masked before they are compared, so the top byte of a
            // 32-bit pixel cannot hide a match: 0xFFFFFFFF and 0x00FFFFFF both count as white.
            m_colourBits = ColourBits(source);
            m_sourceBackground = source.FromColor(colours.sourceBackground) & m_colourBits;
        } else if (source.BitsPerPixel() >= 24 && destination.BitsPerPixel() >= 24) {
            // 24 and 32 bits keep the colour in the same three low bytes.
            m_mode = Mode::TrueColour;
        } else {
            m_mode = Mode::Colour;
        }
    }

    void Convert(const std::uint32_t* from, std::uint32_t* to, int count) const {
        // The mode is tested once per call, not per pixel. Same keeps the top byte of 32-bit
        // pixels, which TrueColour clears; Colour, with its detour through a COLORREF, is left for
        // pairs no other mode covers, such as 16 to 32 bits.
        switch (m_mode) {
        case Mode::Same:
            std::copy_n(from, count, to);
            break;
        case Mode::MonoToColour:
            for (int i = 0; i < count; ++i)
                to[i] = (from[i] & 1) ? m_one : m_zero;
            break;
        case Mode::ColourToMono:
            for (int i = 0; i < count; ++i)
                to[i] = (from[i] & m_colourBits) == m_sourceBackground ? 1 : 0;
            break;
        case Mode::TrueColour:
            for (int i = 0; i < count; ++i)
                to[i] = from[i] & 0xFFFFFF;
            break;
        case Mode::Colour:
            for (int i = 0; i < count; ++i)
                to[i] = m_destination.FromColor(m_source.ToColor(from[i]));
            break;
        }
    }

private:
    enum class Mode { Same, MonoToColour, ColourToMono, TrueColour, Colour };

    const Surface& m_source;
    const Surface& m_destination;
    Mode m_mode;
    std::uint32_t m_zero = 0;
    std::uint32_t m_one = 0;
    std::uint32_t m_colourBits = 0;
    std::uint32_t m_sourceBackground = 0;
};

// A whole row of same-format bytes through a raster operation, eight bytes at a time: bitwise
// operations do not care where one pixel ends and the next begins.
template <class Op>
void ApplyBytes(const Op& op, std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // memcpy lets the eight-byte steps work at any address. 20 bytes take two such steps and
        // four single ones. The pattern operand is a plain zero, since CanRunFast turns away
        // operations that use a pattern.
        std::uint64_t d;
        std::uint64_t s;
        std::memcpy(&d, destination + i, 8);
        std::memcpy(&s, source + i, 8);
        d = op(std::uint64_t{0}, s, d);
        std::memcpy(destination + i, &d, 8);
    }
    for (; i < count; ++i)
        destination[i] = op(std::uint8_t{0}, source[i], destination[i]);
}

// The bytes of a pixel's raw value, lowest first, as the surfaces keep them.
using PixelBytes = std::array<std::uint8_t, 4>;

PixelBytes BytesOf(std::uint32_t raw) {
    return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
            static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24)};
}

// count pixels alike from row on: the first is written, then what is written so far is copied on.
void FillPixels(std::uint8_t* row, const PixelBytes& pixel, std::size_t bytesPerPixel, int count) {
    const std::size_t total = static_cast<std::size_t>(count) * bytesPerPixel;
    if (total == 0)
        return;
    std::memcpy(row, pixel.data(), bytesPerPixel);
    // The filled part doubles: ten pixels of three bytes are done after 3, 6, 12, 24 and 30 bytes.
    // more is at most done, so the two ranges of memcpy do not overlap.
    for (std::size_t done = bytesPerPixel; done < total;) {
        const std::size_t more = std::min(done, total - done);
        std::memcpy(row + done, row, more);
        done += more;
    }
}

// Pixels converted from another format are converted this many at a time.
constexpr int kConvertedRun = 256;

// Stores the raw value of a pixel of Bytes bytes, lowest byte first as the surfaces keep them: as a
// whole 32-bit value that runs into the next pixel's place, which the next store then writes, or, for
// the last pixel of a run, with its own bytes only, so that nothing past the run is touched.
template <std::size_t Bytes>
void StoreRunning(std::uint8_t* pixel, std::uint32_t raw) {
    // Copying raw's own memory puts the lowest byte first on a little-endian machine only. The
    // store is four bytes long even for smaller pixels, so a run must be written from left to
    // right and finished with StoreLast.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(pixel, &raw, sizeof raw);
}

template <std::size_t Bytes>
void StoreLast(std::uint8_t* pixel, std::uint32_t raw) {
    std::memcpy(pixel, &raw, Bytes);
}

// Monochrome bits from the column on into count pixels of Bytes bytes, each stored running: 0 bits
// become the raw value zero, 1 bits one.
template <std::size_t Bytes>
void SpreadBitsRunning(const std::uint8_t* bits, int column, int count, std::uint32_t zero, std::uint32_t one,
                       std::uint8_t* pixels) {
    const auto put = [&](bool set) {
        StoreRunning<Bytes>(pixels, set ? one : zero);
        pixels += Bytes;
    };
    const auto spread = [&](std::uint8_t byte, int from, int to) {
        for (int bit = from; bit < to; ++bit)
            put(byte & (0x80 >> bit));
    };
    // For column 5 and 14 pixels, the low three bits of the first byte give three pixels, the next
    // byte gives eight, and the last three come from the high bits of the byte after it.
    const std::uint8_t* byte = bits + (column >> 3);
    const int first = column & 7;
    if (first + count <= 8) {
        spread(*byte, first, first + count);
        return;
    }
    spread(*byte++, first, 8);
    int left = count - (8 - first);
    // Whole bytes give eight pixels each, unrolled.
    for (; left >= 8; left -= 8, ++byte) {
#pragma GCC unroll 8
        for (int bit = 0; bit < 8; ++bit)
            put(*byte & (0x80 >> bit));
    }
    // The byte after the last whole one may lie past the bitmap's memory: it is read only if needed.
    if (left > 0)
        spread(*byte, 0, left);
}

// Monochrome bits from the column on into count (at least one) pixels of Bytes bytes.
template <std::size_t Bytes>
void SpreadBits(const std::uint8_t* bits, int column, int count, std::uint32_t zero, std::uint32_t one,
                std::uint8_t* pixels) {
    // The last pixel is kept out of the running stores, which would write two bytes past a run of
    // two-byte pixels.
    const int last = count - 1;
    SpreadBitsRunning<Bytes>(bits, column, last, zero, one, pixels);
    const int lastColumn = column + last;
    const bool set = (bits[lastColumn >> 3] >> (7 - (lastColumn & 7))) & 1;
    StoreLast<Bytes>(pixels + static_cast<std::size_t>(last) * Bytes, set ? one : zero);
}

// count (at least one) 24- or 32-bit pixels into the other depth, as the conversion rules have it:
// the colour's three bytes are kept and a 32-bit pixel's top byte is zero.
template <std::size_t FromBytes, std::size_t ToBytes>
void RepackTrueColour(const std::uint8_t* from, int count, std::uint8_t* to) {
    const auto raw = [from](int i) {
        std::uint32_t value = 0;
        // A 24-bit pixel is read with three bytes, since a fourth could lie past the end of the
        // row. Narrowing to 24 bits needs no mask: the next pixel overwrites the extra byte of a
        // running store, and StoreLast leaves it out.
        std::memcpy(&value, from + static_cast<std::size_t>(i) * FromBytes, FromBytes == 4 ? 4 : 3);
        return ToBytes == 4 ? value & 0xFFFFFF : value;
    };
    const int last = count - 1;
    for (int i = 0; i < last; ++i)
        StoreRunning<ToBytes>(to + static_cast<std::size_t>(i) * ToBytes, raw(i));
    StoreLast<ToBytes>(to + static_cast<std::size_t>(last) * ToBytes, raw(last));
}

// Rows up to this long are filled pixel by pixel, as a call to copy a few bytes costs more; first
// rows up to kPatternFillBytes long are filled eight pixels at a time from a pattern, longer ones by
// copying what is filled so far.
constexpr std::size_t kNarrowFillBytes = 12;
constexpr std::size_t kPatternFillBytes = 256;

// Eight pixels alike, which fill rows of any length a block at a time.
template <std::size_t Bytes>
class PixelBlock {
public:
    explicit PixelBlock(const PixelBytes& pixel) {
        for (std::size_t i = 0; i < 8; ++i)
            std::memcpy(m_bytes.data() + i * Bytes, pixel.data(), Bytes);
    }

    void Fill(std::uint8_t* row, int count) const {
        for (; count >= 8; count -= 8, row += 8 * Bytes)
            std::memcpy(row, m_bytes.data(), 8 * Bytes);
        for (; count > 0; --count, row += Bytes)
            std::memcpy(row, m_bytes.data(), Bytes);
    }

private:
    std::array<std::uint8_t, 8 * Bytes> m_bytes;
};

// Raw values into pixels of Bytes bytes each.
template <std::size_t Bytes>
void PackPixels(const std::uint32_t* raw, int count, std::uint8_t* pixels) {
    for (int i = 0; i < count; ++i)
        std::memcpy(pixels + static_cast<std::size_t>(i) * Bytes, BytesOf(raw[i]).data(), Bytes);
}

// Calls fn with the pixel size of a colour surface as a constant.
template <class Fn>
void WithPixelSize(std::size_t bytesPerPixel, Fn&& fn) {
    // fn gets the size as a type, so that it can serve as a template argument. The callers have
    // ruled out depths below 16 bits; sizes other than 2 and 3 are taken as 4.
    switch (bytesPerPixel) {
    case 2:
        fn(std::integral_constant<std::size_t, 2>{});
        break;
    case 3:
        fn(std::integral_constant<std::size_t, 3>{});
        break;
    default:
        fn(std::integral_constant<std::size_t, 4>{});
        break;
    }
}

// A row of mask bits; pixels outside the mask bitmap count as 0.
void ReadMaskRow(const Surface& mask, int x, int y, int count, std::uint32_t* bits) {
    // Cleared first, then the part that overlaps the mask is read. For x = -2 and 5 pixels on a
    // mask 10 wide, first is 0 and last is 3, so three values go into bits[2] to bits[4].
    std::fill_n(bits, count, 0u);
    if (y < 0 || y >= mask.Height())
        return;
    const int first = std::max(x, 0);
    const int last = std::min(x + count, mask.Width());
    if (first < last)
        mask.ReadRow(first, y, last - first, bits + (first - x));
}

// x / 255 rounded to the nearest integer, for x in 0 .. 255·255.
int Divide255(int x) {
    // The inner shifted term makes up for dividing by 256 instead of 255: 127 gives 255 >> 8 = 0,
    // and 128 gives (256 + 1) >> 8 = 1.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// A pixel split into values of 0 to 255 for mixing. Alpha lives in the top byte of 32-bit pixels;
// for other depths Of gives 0 and To drops it.
struct Channels {
    int red;
    int green;
    int blue;
    int alpha;

    static Channels Of(const Surface& surface, std::uint32_t raw) {
        const COLORREF colour = surface.ToColor(raw);
        const int alpha = surface.BitsPerPixel() == 32 ? static_cast<int>(raw >> 24) : 0;
        return Channels{GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha};
    }

    std::uint32_t To(const Surface& surface) const {
        const std::uint32_t raw =
            surface.FromColor(RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue)));
        return surface.BitsPerPixel() == 32 ? raw | (static_cast<std::uint32_t>(alpha) << 24) : raw;
    }

    template <class Fn>
    Channels Map(const Channels& other, Fn&& fn) const {
        return Channels{fn(red, other.red), fn(green, other.green), fn(blue, other.blue),
                        fn(alpha, other.alpha)};
    }
};

Channels Blend(const Channels& source, const Channels& destination, int constantAlpha, bool perPixelAlpha) {
    // A weighted mean, alpha included: 200 over 100 at constant alpha 128 is (25600 + 12700) /
    // 255, rounded to 150. The weights sum to 255, which keeps the value within the range
    // Divide255 takes.
    if (!perPixelAlpha) {
        return source.Map(destination, [constantAlpha](int s, int d) {
            return Divide255(s * constantAlpha + d * (255 - constantAlpha));
        });
    }
    // The source's colours are taken as already multiplied by its alpha, so they are scaled by the
    // constant alone; the destination then shows through by what the scaled alpha leaves.
    const Channels scaled =
        source.Map(source, [constantAlpha](int s, int) { return Divide255(s * constantAlpha); });
    return scaled.Map(destination, [coverage = scaled.alpha](int s, int d) {
        // A source colour above its own alpha can push the sum over 255: 200 with alpha 100, over
        // 200, gives 200 + 122, held at 255.
        return std::min(255, s + Divide255(d * (255 - coverage)));
    });
}

} // namespace

// Rectangles may come with their ends swapped. Swapped on one side alone, the picture is mirrored;
// swapped in both source and destination, the two cancel out. The stored rectangles are in
// ascending order, so later code can loop from left to right and top to bottom.
BlitGeometry::BlitGeometry(const RECT& destination, const RECT& source) {
    const Axis destinationX = Normalised(destination.left, destination.right);
    const Axis destinationY = Normalised(destination.top, destination.bottom);
    const Axis sourceX = Normalised(source.left, source.right);
    const Axis sourceY = Normalised(source.top, source.bottom);
    m_destination = RECT{destinationX.start, destinationY.start, destinationX.end, destinationY.end};
    m_source = RECT{sourceX.start, sourceY.start, sourceX.end, sourceY.end};
    m_mirrorX = destinationX.negative != sourceX.negative;
    m_mirrorY = destinationY.negative != sourceY.negative;
    m_straightX = !m_mirrorX && destinationX.end - destinationX.start == sourceX.end - sourceX.start;
    m_straightY = !m_mirrorY && destinationY.end - destinationY.start == sourceY.end - sourceY.start;
}

int BlitGeometry::StretchedSourceX(int x) const {
    // Sample works with offsets, so x is made relative to the destination and the result moved to
    // the source. x must lie inside the destination, or the result can fall outside the source
    // rectangle.
    return m_source.left + Sample(x - m_destination.left, m_destination.right - m_destination.left,
                                  m_source.right - m_source.left, m_mirrorX);
}

int BlitGeometry::StretchedSourceY(int y) const {
    return m_source.top + Sample(y - m_destination.top, m_destination.bottom - m_destination.top,
                                 m_source.bottom - m_source.top, m_mirrorY);
}

RECT BlitGeometry::StretchedDestinationSampling(const RECT& bounds) const {
    // bounds are in source coordinates, the answer in destination coordinates. With destination
    // columns 10 to 13 showing source columns 0 and 1, bounds that cover just column 1 give left
    // 12 and right 14. The axes do not affect each other, so a rectangle describes the result
    // exactly.
    const auto [left, right] =
        SamplingRange(m_destination.right - m_destination.left, m_source.right - m_source.left, m_mirrorX,
                      m_straightX, bounds.left - m_source.left, bounds.right - m_source.left);
    const auto [top, bottom] =
        SamplingRange(m_destination.bottom - m_destination.top, m_source.bottom - m_source.top, m_mirrorY,
                      m_straightY, bounds.top - m_source.top, bounds.bottom - m_source.top);
    return RECT{m_destination.left + left, m_destination.top + top, m_destination.left + right,
                m_destination.top + bottom};
}

BlitGeometry BlitGeometry::WithSourceMoved(int dx, int dy) const {
    BlitGeometry moved = *this;
    moved.m_source = RECT{m_source.left + dx, m_source.top + dy, m_source.right + dx, m_source.bottom + dy};
    return moved;
}

// The clip and the source are kept as pointers and must live as long as the Blitter draws. Reach()
// reads the destination, source and geometry, so these have to be initialised before m_reach.
Blitter::Blitter(const Surface& destination, const Surface* source, const BlitGeometry& geometry,
                 const Region& clip, POINT clipOrigin)
    : m_destination(destination), m_source(source), m_geometry(geometry), m_clipRegion(&clip),
      m_clipOrigin(clipOrigin), m_reach(Reach()) {
    FindDrawBounds();
}

Blitter::Blitter(const Surface& destination, const Surface* source, const BlitGeometry& geometry,
                 const std::vector<RECT>& clip)
    : m_destination(destination), m_source(source), m_geometry(geometry), m_clipRects(&clip),
      m_reach(Reach()) {
    FindDrawBounds();
}

// The destination rectangle cut to the surface and, with a source, to the pixels whose samples
// exist. The row code can therefore read samples without testing coordinates, even if the source
// rectangle hangs over the edge of its surface.
RECT Blitter::Reach() const {
    if (m_geometry.IsEmpty())
        return RECT{0, 0, 0, 0};
    const RECT reach = Intersection(m_geometry.Destination(), m_destination.Bounds());
    return m_source ? Intersection(reach, m_geometry.DestinationSampling(m_source->Bounds())) : reach;
}

void Blitter::FindDrawBounds() {
    if (!HasArea(m_reach))
        return;
    // The first piece is taken as it is and later ones widen the bounds: (10,10)-(20,20) and
    // (30,5)-(40,15) give (10,5)-(40,20). Pieces can leave gaps inside the bounds, so these serve
    // for buffer sizes and overlap tests, while drawing walks the pieces.
    ForEachPiece([this](const RECT& piece) {
        m_drawBounds = IsClippedAway() ? piece
                                       : RECT{std::min(m_drawBounds.left, piece.left),
                                              std::min(m_drawBounds.top, piece.top),
                                              std::max(m_drawBounds.right, piece.right),
                                              std::max(m_drawBounds.bottom, piece.bottom)};
    });
}

// Each drawing method calls this before it touches a pixel. m_prepared keeps a second call from
// appending the columns again. False means that the copy of an overlapping source could not be
// made.
bool Blitter::PrepareSource() {
    if (!m_source || IsClippedAway() || m_prepared)
        return true;
    // The copy comes first: it replaces m_source and shifts m_geometry, and the columns must be
    // mapped in the new coordinates.
    if (!CopyOverlappingSource())
        return false;
    MapColumns();
    m_prepared = true;
    return true;
}

bool Blitter::CopyOverlappingSource() {
    // Reading the source while drawing over it would pick up changed pixels: moving a picture down
    // one row, row 2 would be read from row 1 after that had received row 0. The copy is made only
    // if memory is shared and the part read meets the part drawn.
    const RECT read = Intersection(m_geometry.Source(), m_source->Bounds());
    if (!m_source->SharesMemoryWith(m_destination) || !HasArea(Intersection(read, m_drawBounds)))
        return true;
    std::optional<SurfaceLayout> layout = SurfaceLayout::Make(
        read.right - read.left, read.bottom - read.top, m_source->BitsPerPixel(), kDibRowAlignment, true);
    if (layout) {
        layout->palette = m_source->Layout().palette;
        m_sourceCopy = OwnedSurface::Allocate(*layout);
    }
    if (!m_sourceCopy)
        return false;
    Surface::ConvertRows(*m_source, read.left, read.top, m_sourceCopy->Get(), 0, 0, layout->width,
                         layout->height);
    // From here on the blitter reads its own copy, whose column 0 is the source's column
    // read.left: a source rectangle starting at 100 inside its surface is moved by -100. The
    // destination side is unchanged, so m_reach and m_drawBounds still hold.
    m_source = &m_sourceCopy->Get();
    m_geometry = m_geometry.WithSourceMoved(-read.left, -read.top);
    return true;
}

void Blitter::MapColumns() {
    const RECT& destination = m_geometry.Destination();
    const RECT& source = m_geometry.Source();
    // Columns that are not read straight across (stretched or mirrored) go through a column map.
    const bool straightColumns = m_geometry.SourceX(destination.left) == source.left &&
                                 destination.right - destination.left == source.right - source.left;
    if (straightColumns)
        return;
    // Entry i belongs to destination column m_drawBounds.left + i. PrepareSource has returned
    // early for empty bounds, so there is at least one entry to take the least and most from.
    for (int x = m_drawBounds.left; x < m_drawBounds.right; ++x)
        m_columns.push_back(m_geometry.SourceX(x));
    const auto [least, most] = std::minmax_element(m_columns.begin(), m_columns.end());
    // Just the stretch of source columns in use is buffered: if three columns map to 7, 6 and 5,
    // m_sourceRow starts at column 5 and holds 3 values.
    m_sourceRowLeft = *least;
    m_sourceRow.resize(static_cast<std::size_t>(*most - *least + 1));
}

// The values returned lie in m_samples, which ForEachRow has sized, and last until the next call.
const std::uint32_t* Blitter::Samples(int y, int x, int count) {
    const int sourceY = m_geometry.SourceY(y);
    if (m_columns.empty()) {
        m_source->ReadRow(m_geometry.SourceX(x), sourceY, count, m_samples.data());
        return m_samples.data();
    }
    // A picture stretched in height samples the same source row several times, so the last row
    // read is kept and the column lookup alone is repeated.
    if (sourceY != m_cachedRow) {
        m_source->ReadRow(m_sourceRowLeft, sourceY, static_cast<int>(m_sourceRow.size()), m_sourceRow.data());
        m_cachedRow = sourceY;
    }
    const int* columns = m_columns.data() + (x - m_drawBounds.left);
    for (int i = 0; i < count; ++i)
        m_samples[static_cast<std::size_t>(i)] =
            m_sourceRow[static_cast<std::size_t>(columns[i] - m_sourceRowLeft)];
    return m_samples.data();
}

template <class RowFn>
void Blitter::ForEachRow(RowFn&& fn) {
    // No piece is wider than the bounds, so one buffer of that width serves them all. Without a
    // source, fn gets a null pointer for the samples.
    m_samples.resize(static_cast<std::size_t>(m_drawBounds.right - m_drawBounds.left));
    ForEachPiece([&](const RECT& rect) {
        const int count = rect.right - rect.left;
        for (int y = rect.top; y < rect.bottom; ++y)
            fn(y, rect.left, count, m_source ? Samples(y, rect.left, count) : nullptr);
    });
}

bool Blitter::Raster(const RasterOperation& operation) {
    if (!PrepareSource())
        return false;
    if (IsClippedAway())
        return true;
    // Solid fills come second, as CanRunFast refuses pattern operations. RasterRows takes the
    // rest: masks, patterns of several colours, stretched sources and destinations below 16 bits.
    if (CanRunFast(operation)) {
        FastRaster(operation);
        return true;
    }
    if (const std::optional<COLORREF> colour = SolidFillColour(operation)) {
        FastFill(m_destination.FromColor(*colour));
        return true;
    }
    RasterRows(operation);
    return true;
}

std::optional<COLORREF> Blitter::SolidFillColour(const RasterOperation& operation) const {
    // FastFill writes whole bytes per pixel, so destinations below 16 bits are left out. Other
    // operations need more than the pattern's colour to find the result.
    if (operation.mask || operation.foreground != Rop3Code(PATCOPY) || !operation.pattern ||
        m_destination.BitsPerPixel() < 16)
        return std::nullopt;
    return operation.pattern->SolidColor();
}

void Blitter::FastFill(std::uint32_t sample) {
    const auto bytes = static_cast<std::size_t>(m_destination.BytesPerPixel());
    const PixelBytes pixel = BytesOf(sample);
    WithPixelSize(bytes, [&](auto size) {
        const PixelBlock<size> block(pixel);
        ForEachPiece([&](const RECT& rect) {
            const int count = rect.right - rect.left;
            const std::size_t rowBytes = static_cast<std::size_t>(count) * size;
            const auto at = [&](int y) {
                return m_destination.Row(y) + static_cast<std::size_t>(rect.left) * size;
            };
            // Four 24-bit pixels are 12 bytes and still narrow; 64 pixels of 32 bits, 256 bytes,
            // take the block for the first row, and 65 go to FillPixels.
            if (rowBytes <= kNarrowFillBytes) {
                for (int y = rect.top; y < rect.bottom; ++y)
                    block.Fill(at(y), count);
                return;
            }
            std::uint8_t* first = at(rect.top);
            if (rowBytes <= kPatternFillBytes)
                block.Fill(first, count);
            else
                FillPixels(first, pixel, size, count);
            // Filled rows are alike: the first is copied down the rest.
            for (int y = rect.top + 1; y < rect.bottom; ++y)
                std::memcpy(at(y), first, rowBytes);
        });
    });
}

bool Blitter::CanRunFast(const RasterOperation& operation) const {
    const std::uint8_t code = operation.foreground;
    // The fast path runs over bytes without regard to pixel borders, so masks, which choose per
    // pixel, and pixels smaller than a byte are out.
    if (operation.mask || Rop3UsesPattern(code) || m_destination.BitsPerPixel() < 16)
        return false;
    // Operations that ignore the source, such as DSTINVERT, run whatever the geometry. The others
    // need source and destination columns to advance together, which stretching and mirroring
    // prevent.
    return !Rop3UsesSource(code) || (m_source && m_geometry.IsOneToOne());
}

void Blitter::FastRaster(const RasterOperation& operation) {
    const std::uint8_t code = operation.foreground;
    const auto bytes = static_cast<std::size_t>(m_destination.BytesPerPixel());
    const bool usesSource = Rop3UsesSource(code);
    // A source of another format is converted a run of pixels at a time by the rules of the row-by-row
    // path: straight into the destination for a copy, else into buffers on the stack.
    const bool converts = usesSource && m_source->BitsPerPixel() != m_destination.BitsPerPixel();
    std::optional<SourceConverter> converter;
    // A monochrome source needs no converter: SpreadBits turns its bits straight into zero and
    // one.
    if (converts && !m_source->IsMonochrome())
        converter.emplace(*m_source, m_destination, operation.colours);
    std::array<std::uint32_t, kConvertedRun> samples;
    std::array<std::uint32_t, kConvertedRun> converted;
    std::array<std::uint8_t, kConvertedRun * 4> convertedBytes;
    const std::uint32_t zero = m_destination.FromColor(operation.colours.destinationText);
    const std::uint32_t one = m_destination.FromColor(operation.colours.destinationBackground);
    // The source's count pixels from (x, y) on in the destination's format: the source's own where the
    // formats agree, else converted into `into`.
    const auto sourceBytes = [&](int x, int y, int count, std::uint8_t* into) -> const std::uint8_t* {
        const int sourceX = m_geometry.SourceX(x);
        const int sourceY = m_geometry.SourceY(y);
        if (!converts)
            return m_source->Row(sourceY) + static_cast<std::size_t>(sourceX) * bytes;
        if (m_source->IsMonochrome()) {
            // 0 bits become the text colour and 1 bits the background, as the converter has it.
            WithPixelSize(bytes, [&](auto size) {
                SpreadBits<size>(m_source->Row(sourceY), sourceX, count, zero, one, into);
            });
            return into;
        }
        const std::uint8_t* sourcePixels =
            m_source->Row(sourceY) + static_cast<std::size_t>(sourceX) * m_source->BytesPerPixel();
        // 24 and 32 bits share their colour bytes and are repacked directly. Other pairs, such as
        // 16 to 32 bits, go through the two stack buffers, which is why a run may not exceed
        // kConvertedRun.
        if (bytes == 3 && m_source->BytesPerPixel() == 4) {
            RepackTrueColour<4, 3>(sourcePixels, count, into);
            return into;
        }
        if (bytes == 4 && m_source->BytesPerPixel() == 3) {
            RepackTrueColour<3, 4>(sourcePixels, count, into);
            return into;
        }
        m_source->ReadRow(sourceX, sourceY, count, samples.data());
        converter->Convert(samples.data(), converted.data(), count);
        WithPixelSize(bytes, [&](auto size) { PackPixels<size>(converted.data(), count, into); });
        return into;
    };
    // Calls apply(destination, x, y, count) for runs of pixels no longer than a conversion takes.
    const int run = converts ? kConvertedRun : std::numeric_limits<int>::max();
    const auto forEachRun = [&](auto&& apply) {
        ForEachPiece([&](const RECT& rect) {
            for (int y = rect.top; y < rect.bottom; ++y) {
                std::uint8_t* row = m_destination.Row(y);
                for (int x = rect.left; x < rect.right;) {
                    // A converted piece 600 pixels wide is handled as 256, 256 and 88; without
                    // conversion its whole width is one run.
                    const int count = std::min(rect.right - x, run);
                    apply(row + static_cast<std::size_t>(x) * bytes, x, y, count);
                    x += count;
                }
            }
        });
    };
    if (code == Rop3Code(SRCCOPY)) {
        // Converted pixels go straight into the destination.
        forEachRun([&](std::uint8_t* destination, int x, int y, int count) {
            // Having converted, sourceBytes returns the destination it was given, and the pixels
            // are in place. Otherwise it returns the source's own row, which memcpy may take
            // because PrepareSource has given an overlapping source its own copy.
            const std::uint8_t* source = sourceBytes(x, y, count, destination);
            if (source != destination)
                std::memcpy(destination, source, static_cast<std::size_t>(count) * bytes);
        });
        return;
    }
    // The operation is chosen once, outside the loops. If it uses no source, the destination is
    // passed in that place, so that ApplyBytes has memory to read; the value does not affect the
    // result.
    WithRop3(code, [&](auto op) {
        forEachRun([&](std::uint8_t* destination, int x, int y, int count) {
            const std::uint8_t* source =
                usesSource ? sourceBytes(x, y, count, convertedBytes.data()) : destination;
            ApplyBytes(op, destination, source, static_cast<std::size_t>(count) * bytes);
        });
    });
}

void Blitter::RasterRows(const RasterOperation& operation) {
    const std::uint8_t foreground = operation.foreground;
    // Mask bits of 1 take the foreground operation, bits of 0 the background one. Without a mask
    // both codes are the same, so the tests below look at one operation.
    const std::uint8_t background = operation.mask ? operation.background : foreground;
    const bool usesPattern = Rop3UsesPattern(foreground) || Rop3UsesPattern(background);
    if (usesPattern && !operation.pattern)
        return;
    const std::optional<COLORREF> solid = usesPattern ? operation.pattern->SolidColor() : std::nullopt;
    const bool patternRows = usesPattern && !solid;
    // Pattern rows need the old pixels even if the operation ignores them, as pixels where the
    // pattern gives CLR_INVALID keep what was there. If nothing needs them, d stays zero and the
    // read is saved.
    const bool readDestination =
        Rop3UsesDestination(foreground) || Rop3UsesDestination(background) || patternRows;
    const bool usesSource = m_source && (Rop3UsesSource(foreground) || Rop3UsesSource(background));
    std::optional<SourceConverter> converter;
    if (usesSource)
        converter.emplace(*m_source, m_destination, operation.colours);

    const auto width = static_cast<std::size_t>(m_drawBounds.right - m_drawBounds.left);
    // Index 0 of these buffers is the left end of the piece being drawn, not of the draw bounds.
    std::vector<std::uint32_t> d(width), s(width), p(width), result(width);
    std::vector<COLORREF> colours(patternRows ? width : 0);
    std::vector<std::uint32_t> maskBits(operation.mask ? width : 0);
    if (solid)
        std::fill(p.begin(), p.end(), m_destination.FromColor(*solid));
    const RECT& destination = m_geometry.Destination();

    ForEachRow([&](int y, int x, int count, const std::uint32_t* samples) {
        if (readDestination)
            m_destination.ReadRow(x, y, count, d.data());
        if (usesSource)
            converter->Convert(samples, s.data(), count);
        if (patternRows) {
            // Pattern positions count from deviceOrigin, not from the piece, so the pattern runs
            // on unbroken from piece to piece: with an origin of 3, column 10 shows pattern column
            // 7.
            operation.pattern->ReadRow(x - operation.deviceOrigin.x, y - operation.deviceOrigin.y, count,
                                       colours.data());
            for (int i = 0; i < count; ++i)
                p[i] = colours[i] == CLR_INVALID ? 0 : m_destination.FromColor(colours[i]);
        }
        WithRop3(foreground, [&](auto op) {
            for (int i = 0; i < count; ++i)
                result[i] = op(p[i], s[i], d[i]);
        });
        if (operation.mask) {
            // The mask lies over the destination rectangle without stretching: with the rectangle
            // at 20 and a mask origin of 2, column 25 uses mask column 7.
            ReadMaskRow(*operation.mask, operation.maskOrigin.x + (x - destination.left),
                        operation.maskOrigin.y + (y - destination.top), count, maskBits.data());
            // Pixels with a 0 bit are computed again. This works because results have a buffer of
            // their own and d still holds the old pixels.
            WithRop3(background, [&](auto op) {
                for (int i = 0; i < count; ++i) {
                    if (!maskBits[i])
                        result[i] = op(p[i], s[i], d[i]);
                }
            });
        }
        // Comes after both operations, so that neither can overwrite the pixels the pattern leaves
        // open.
        if (patternRows) {
            for (int i = 0; i < count; ++i) {
                if (colours[i] == CLR_INVALID)
                    result[i] = d[i];
            }
        }
        m_destination.WriteRow(x, y, count, result.data());
    });
}

bool Blitter::Transparent(COLORREF key, const BlitColours& colours) {
    if (!PrepareSource())
        return false;
    if (IsClippedAway() || !m_source)
        return true;
    // The key is compared in the source's format, before conversion, as different source colours
    // may become the same value in the destination. The mask leaves out bits without colour, such
    // as the top byte of a 32-bit pixel.
    const std::uint32_t colourBits = ColourBits(*m_source);
    const std::uint32_t keyRaw = m_source->FromColor(key) & colourBits;
    const SourceConverter converter(*m_source, m_destination, colours);
    const auto width = static_cast<std::size_t>(m_drawBounds.right - m_drawBounds.left);
    std::vector<std::uint32_t> d(width), converted(width);
    ForEachRow([&](int y, int x, int count, const std::uint32_t* samples) {
        // Key pixels keep the value read here, so the row can be written back whole.
        m_destination.ReadRow(x, y, count, d.data());
        converter.Convert(samples, converted.data(), count);
        for (int i = 0; i < count; ++i) {
            if ((samples[i] & colourBits) != keyRaw)
                d[i] = converted[i];
        }
        m_destination.WriteRow(x, y, count, d.data());
    });
    return true;
}

bool Blitter::Alpha(const BLENDFUNCTION& blend) {
    if (!PrepareSource())
        return false;
    if (IsClippedAway() || !m_source)
        return true;
    const bool perPixelAlpha = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    const auto width = static_cast<std::size_t>(m_drawBounds.right - m_drawBounds.left);
    std::vector<std::uint32_t> d(width);
    ForEachRow([&](int y, int x, int count, const std::uint32_t* samples) {
        m_destination.ReadRow(x, y, count, d.data());
        for (int i = 0; i < count; ++i) {
            // Each pixel is split by the format of its own surface, so the depths may differ. d
            // can be overwritten in place, since a result depends on its own pixel alone.
            const Channels mixed =
                Blend(Channels::Of(*m_source, samples[i]), Channels::Of(m_destination, d[i]),
                      blend.SourceConstantAlpha, perPixelAlpha);
            d[i] = mixed.To(m_destination);
        }
        m_destination.WriteRow(x, y, count, d.data());
    });
    return true;
}

} // namespace gdi
