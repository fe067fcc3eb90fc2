#pragma once

// A device context: where drawing goes (a surface and the DC's origin in it), the clip, and the
// drawing state that SaveDC keeps.
//
// Coordinates: logical (what callers pass) → device (MM_TEXT: logical - window origin + viewport
// origin) → surface (device + SurfaceOrigin(), non-zero for a window inside its top-level window's
// bitmap). Clip regions and the brush origin are in device coordinates.
//
// Where the other graphics modules plug in:
// - Pens, brushes and shapes keep further state (current position, polygon fill mode, arc
//   direction, ...) as fields of DcState, so SaveDC and RestoreDC keep it with no more code. Shapes
//   fill spans with FillDeviceRect, using CreateBrushPattern() for the brush, or a SolidPattern of
//   the pen colour with Rop3FromRop2(State().rop2) for the pen, and can reach single pixels through
//   ForEachClipRect and GetSurface().
// - Fonts and text add their state (text alignment, character extra, ...) to DcState too, read the
//   selected font from State().font, and draw glyph coverage into GetSurface() inside the rectangles
//   ForEachClipRect gives.
// - The window system makes window, client, paint and screen DCs with CreateDisplay over a top-level
//   window's backing bitmap (or the screen's), giving the client origin and the visible region.

#include "platform/graphics/Blitter.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/PatternSource.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/ShapeState.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gdi {

// The drawing state callers may change directly. The selected bitmap and the clip region are saved
// and restored with it but change only through DeviceContext, which keeps bitmap ownership and the
// clip cache right.
struct DcState {
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backgroundColor = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    POINT brushOrigin{0, 0};
    POINT viewportOrigin{0, 0};
    POINT windowOrigin{0, 0};
    ShapeState shapes;
    // Logical; MoveToEx and LineTo move it, and so does text drawn with TA_UPDATECP.
    POINT currentPosition{0, 0};
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int characterExtra = 0;
};

class DeviceContext final : public GdiObject {
public:
    static constexpr GdiObjectKind kKind = GdiObjectKind::DeviceContext;

    // A memory DC holding the stock 1×1 monochrome bitmap.
    static std::shared_ptr<DeviceContext> CreateMemory();
    // A DC drawing into target with its device origin at origin in the target's surface, reaching
    // only visible (device coordinates, further limited to the surface).
    static std::shared_ptr<DeviceContext> CreateDisplay(std::shared_ptr<BitmapObject> target, POINT origin,
                                                        const Region& visible);
    ~DeviceContext() override;
    // The DC lets go of its bitmap, which another DC may then take.
    void HandleDeleted() override;

    GdiObjectKind Kind() const override { return kKind; }
    DWORD ObjectType() const override { return m_memory ? OBJ_MEMDC : OBJ_DC; }
    bool IsMemory() const { return m_memory; }

    DcState& State() { return m_state; }
    const DcState& State() const { return m_state; }

    // SelectObject: the previously selected object's handle; null when the object cannot be selected
    // here (a bitmap into a display DC or one selected elsewhere); for a region its type.
    HGDIOBJ Select(const std::shared_ptr<GdiObject>& object);
    HGDIOBJ CurrentHandle(UINT objectType) const;
    const std::shared_ptr<BitmapObject>& Bitmap() const { return m_bitmap; }
    int Save();
    bool Restore(int savedState);

    // Inline, as every drawing call maps its coordinates.
    POINT ToDevice(POINT logical) const {
        return POINT{Clamped(std::int64_t{logical.x} - m_state.windowOrigin.x + m_state.viewportOrigin.x),
                     Clamped(std::int64_t{logical.y} - m_state.windowOrigin.y + m_state.viewportOrigin.y)};
    }
    POINT ToLogical(POINT device) const;
    // Corners mapped one by one; the order of the corners (a negative extent) is kept.
    RECT ToDevice(const RECT& logical) const {
        const POINT topLeft = ToDevice(POINT{logical.left, logical.top});
        const POINT bottomRight = ToDevice(POINT{logical.right, logical.bottom});
        return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    RECT ToLogical(const RECT& device) const;

    const Surface& GetSurface() const { return m_bitmap->GetSurface(); }
    POINT SurfaceOrigin() const { return m_origin; }
    RECT ToSurface(const RECT& logical) const { return Shifted(ToDevice(logical), m_origin.x, m_origin.y); }

    // The region drawing reaches: the visible region and the clip region, device coordinates.
    const Region& Clip() const { return m_effectiveClip ? *m_effectiveClip : UpdateClip(); }
    // Types of the resulting Clip(). A null region removes the clip region.
    int SelectClip(const Region* region);
    // mode RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF with the clip region, or with the visible region
    // where there is none.
    int CombineClip(const Region& region, int mode);

    // Calls fn(const RECT&) with each surface rectangle of the clip inside a device area.
    template <class Fn>
    void ForEachClipRect(const RECT& deviceArea, Fn&& fn) const {
        Clip().ForEachRectIn(Normalised(deviceArea),
                             [&](const RECT& piece) { fn(Shifted(piece, m_origin.x, m_origin.y)); });
    }

    BrushContext CurrentBrushContext() const;
    // What the selected brush paints here; null for a hollow brush.
    std::unique_ptr<PatternSource> CreateBrushPattern() const;
    // A device rectangle (corners in any order) through a ternary raster operation that reads no source.
    bool FillDeviceRect(const RECT& device, const PatternSource* pattern, std::uint8_t rop3) const;
    // The blit from logical source to logical destination rectangles (corner pairs), clipped here;
    // it reads the clip, so it is to be done before the clip changes.
    Blitter PrepareBlit(const RECT& destination, const DeviceContext* source, const RECT& sourceRect) const;
    BlitColours ColoursFrom(const DeviceContext* source) const;

private:
    struct SavedState {
        DcState state;
        std::shared_ptr<BitmapObject> bitmap;
        std::optional<Region> clip;
    };

    DeviceContext(bool memory, std::shared_ptr<BitmapObject> bitmap, POINT origin, Region visible);

    static LONG Clamped(std::int64_t value) {
        return static_cast<LONG>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
    }
    const Region& UpdateClip() const;

    Region Visible() const;
    void SelectBitmap(std::shared_ptr<BitmapObject> bitmap);
    void InvalidateClip() { m_effectiveClip.reset(); }

    bool m_memory;
    DcState m_state;
    std::shared_ptr<BitmapObject> m_bitmap;
    std::optional<Region> m_clip;
    POINT m_origin;
    // Display DCs only: what the window system lets this DC reach.
    Region m_visible;
    std::vector<SavedState> m_saved;
    mutable std::optional<Region> m_effectiveClip;
};

} // namespace gdi
