#pragma once

// The pixel work of every blit, on surfaces: destination rectangles clipped beforehand by the DC,
// nearest-pixel sampling of the source, format conversion by the platform's rules and the raster
// operation on raw values. Same-format blits without a pattern run whole rows on bytes; everything
// else goes row by row through raw-value buffers. A source that overlaps the destination in the same
// memory is copied first, so overlapping blits behave as if the source were read before any write.
// A source of another format blitted one to one onto a colour surface without pattern or mask is
// converted into the destination's format row by row and then takes the byte path too.

#include "platform/graphics/Gdi.h"
#include "platform/graphics/PatternSource.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Surface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

// How destination pixels map to source pixels: pixel i of a destination extent n samples pixel
// floor((2i + 1)·m / 2n) of the source extent m, counted from the other end along a mirrored axis.
// Along an axis that is neither stretched nor mirrored that is pixel i, which needs no division.
class BlitGeometry {
public:
    // Each rectangle as two corners in surface pixels; right < left or bottom < top is a negative
    // extent, and an axis is mirrored where the two rectangles' extents differ in sign.
    BlitGeometry(const RECT& destination, const RECT& source);

    const RECT& Destination() const { return m_destination; }
    const RECT& Source() const { return m_source; }
    bool IsEmpty() const { return !HasArea(m_destination) || !HasArea(m_source); }
    bool IsOneToOne() const { return m_straightX && m_straightY; }
    // For pixels of the destination.
    int SourceX(int x) const {
        return m_straightX ? m_source.left + (x - m_destination.left) : StretchedSourceX(x);
    }
    int SourceY(int y) const {
        return m_straightY ? m_source.top + (y - m_destination.top) : StretchedSourceY(y);
    }
    // The destination pixels whose samples fall inside `bounds` of the source; without stretching,
    // bounds moved onto the destination.
    RECT DestinationSampling(const RECT& bounds) const {
        return IsOneToOne() ? Intersection(Shifted(bounds, m_destination.left - m_source.left,
                                                   m_destination.top - m_source.top),
                                           m_destination)
                            : StretchedDestinationSampling(bounds);
    }
    BlitGeometry WithSourceMoved(int dx, int dy) const;

private:
    RECT StretchedDestinationSampling(const RECT& bounds) const;
    int StretchedSourceX(int x) const;
    int StretchedSourceY(int y) const;

    RECT m_destination;
    RECT m_source;
    bool m_mirrorX;
    bool m_mirrorY;
    bool m_straightX;
    bool m_straightY;
};

// The colours that govern conversions between monochrome and colour pixels.
struct BlitColours {
    COLORREF destinationText = 0x000000;
    COLORREF destinationBackground = 0xFFFFFF;
    COLORREF sourceBackground = 0xFFFFFF;
};

struct RasterOperation {
    std::uint8_t foreground = 0xCC;
    // Where the mask is 0; the same as foreground without a mask.
    std::uint8_t background = 0xCC;
    // Required when a code reads the pattern; read in device coordinates, which are surface
    // coordinates minus deviceOrigin.
    const PatternSource* pattern = nullptr;
    POINT deviceOrigin{0, 0};
    // A monochrome mask whose pixel maskOrigin lies under the destination rectangle's top-left corner;
    // mask pixels outside the mask bitmap count as 0.
    const Surface* mask = nullptr;
    POINT maskOrigin{0, 0};
    BlitColours colours;
};

class Blitter {
public:
    // clip: what the DC lets the blit reach, in device coordinates, whose origin lies at clipOrigin
    // in the destination surface. source may be null when the operation reads none. The blitter reads
    // the clip until it is done, so the clip must outlive it.
    Blitter(const Surface& destination, const Surface* source, const BlitGeometry& geometry,
            const Region& clip, POINT clipOrigin);
    // clip: the destination surface rectangles the blit may reach, each drawn on its own.
    Blitter(const Surface& destination, const Surface* source, const BlitGeometry& geometry,
            const std::vector<RECT>& clip);

    // Each returns false only when memory for an overlapping source's copy could not be had.
    bool Raster(const RasterOperation& operation);
    bool Transparent(COLORREF key, const BlitColours& colours);
    bool Alpha(const BLENDFUNCTION& blend);

private:
    // Copies a source overlapping the destination and maps stretched columns, once.
    bool PrepareSource();
    bool CopyOverlappingSource();
    void MapColumns();
    void RasterRows(const RasterOperation& operation);
    void FastRaster(const RasterOperation& operation);
    bool CanRunFast(const RasterOperation& operation) const;
    // The colour of a plain fill with a solid brush on a colour destination, which FastFill writes.
    std::optional<COLORREF> SolidFillColour(const RasterOperation& operation) const;
    void FastFill(std::uint32_t sample);
    // What the geometry lets the blit reach of the destination surface; empty when nothing.
    RECT Reach() const;
    void FindDrawBounds();
    bool IsClippedAway() const { return !HasArea(m_drawBounds); }
    // Calls fn(const RECT&) with each destination surface rectangle the blit draws, in the clip's order.
    template <class Fn>
    void ForEachPiece(Fn&& fn) const {
        if (m_clipRects) {
            for (const RECT& rect : *m_clipRects) {
                const RECT piece = Intersection(rect, m_reach);
                if (HasArea(piece))
                    fn(piece);
            }
            return;
        }
        m_clipRegion->ForEachRectIn(
            Shifted(m_reach, -m_clipOrigin.x, -m_clipOrigin.y),
            [&](const RECT& piece) { fn(Shifted(piece, m_clipOrigin.x, m_clipOrigin.y)); });
    }
    // Calls fn(y, x, count, samples) for each clipped destination row piece, with the source samples
    // (raw, in the source's format) of its pixels, or null without a source.
    template <class RowFn>
    void ForEachRow(RowFn&& fn);
    const std::uint32_t* Samples(int y, int x, int count);

    const Surface& m_destination;
    const Surface* m_source;
    BlitGeometry m_geometry;
    // One of the two forms of clip.
    const Region* m_clipRegion = nullptr;
    POINT m_clipOrigin{0, 0};
    const std::vector<RECT>* m_clipRects = nullptr;
    RECT m_reach;
    // The bounds of the pieces drawn; empty when the clip leaves nothing.
    RECT m_drawBounds{0, 0, 0, 0};
    bool m_prepared = false;
    std::optional<OwnedSurface> m_sourceCopy;
    // Stretched sampling: the source column of each destination column from m_drawBounds.left, and
    // the cached source row.
    std::vector<int> m_columns;
    std::vector<std::uint32_t> m_sourceRow;
    int m_sourceRowLeft = 0;
    int m_cachedRow = -1;
    std::vector<std::uint32_t> m_samples;
};

} // namespace gdi
