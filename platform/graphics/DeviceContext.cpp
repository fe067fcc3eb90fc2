/*
 * Keeps a device context's selected objects, save stack, coordinate mapping and clip, and sets up
 * fills and blits from them. A change of clip region or bitmap drops the cached effective clip,
 * and the next Clip() call rebuilds it. Drawing goes through a Blitter given the surface, that
 * clip and the DC's origin. A non-stock bitmap selected into a memory DC records its holder, which
 * keeps it out of other DCs until it is released.
 */
#include "platform/graphics/DeviceContext.h"

#include "platform/graphics/RasterOp.h"
#include "platform/graphics/StockObjects.h"

#include <utility>

namespace gdi {

namespace {

void ReleaseBitmap(const std::shared_ptr<BitmapObject>& bitmap, const DeviceContext* dc) {
    // Clears the mark only where it names this DC: a display DC never claims its target, and
    // another DC may have claimed the bitmap since.
    if (bitmap && bitmap->SelectedInto() == dc)
        bitmap->SetSelectedInto(nullptr);
}

void ClaimBitmap(const std::shared_ptr<BitmapObject>& bitmap, const DeviceContext* dc) {
    // Stock bitmaps stay unclaimed, because several memory DCs can hold the same one at once.
    if (!bitmap->IsStock())
        bitmap->SetSelectedInto(dc);
}

HGDIOBJ RegionResult(int type) {
    // ERROR is 0 and would read as a null handle, so it becomes HGDI_ERROR; other region types
    // travel as the handle's value.
    return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(type));
}

// The cast is unchecked, so the caller must have matched Kind() to T first. The old handle is read
// before the assignment, which may drop the last reference to that object.
template <class T>
HGDIOBJ Swap(std::shared_ptr<T>& selected, const std::shared_ptr<GdiObject>& object) {
    HGDIOBJ previous = selected->Handle();
    selected = std::static_pointer_cast<T>(object);
    return previous;
}

} // namespace

DeviceContext::DeviceContext(bool memory, std::shared_ptr<BitmapObject> bitmap, POINT origin, Region visible)
    : m_memory(memory), m_bitmap(std::move(bitmap)), m_origin(origin), m_visible(std::move(visible)) {
    const StockObjects& stock = StockObjects::Instance();
    m_state.pen = stock.GetAs<PenObject>(BLACK_PEN);
    m_state.brush = stock.GetAs<BrushObject>(WHITE_BRUSH);
    m_state.font = stock.GetAs<FontObject>(SYSTEM_FONT);
}

std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
    return std::shared_ptr<DeviceContext>(
        new DeviceContext(true, StockObjects::Instance().DefaultBitmap(), POINT{0, 0}, Region()));
}

std::shared_ptr<DeviceContext> DeviceContext::CreateDisplay(std::shared_ptr<BitmapObject> target,
                                                            POINT origin, const Region& visible) {
    // Moves the surface bounds into device coordinates: a surface spanning x 0 to 800 with origin
    // 100 becomes -100 to 700. This must come before target is moved from below.
    const Region surface(Shifted(target->GetSurface().Bounds(), -origin.x, -origin.y));
    return std::shared_ptr<DeviceContext>(
        new DeviceContext(false, std::move(target), origin, Region::Combine(visible, surface, RGN_AND)));
}

DeviceContext::~DeviceContext() {
    ReleaseBitmap(m_bitmap, this);
}

// Releases the bitmap at once, although shared pointers may keep the DC itself alive. The
// destructor's later call then finds the bitmap unmarked or marked for another DC, and does
// nothing.
void DeviceContext::HandleDeleted() {
    ReleaseBitmap(m_bitmap, this);
}

HGDIOBJ DeviceContext::Select(const std::shared_ptr<GdiObject>& object) {
    switch (object->Kind()) {
    case GdiObjectKind::Pen:
        return Swap(m_state.pen, object);
    case GdiObjectKind::Brush:
        return Swap(m_state.brush, object);
    case GdiObjectKind::Font:
        return Swap(m_state.font, object);
    case GdiObjectKind::Region:
        return RegionResult(SelectClip(&std::static_pointer_cast<RegionObject>(object)->Get()));
    case GdiObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        const DeviceContext* holder = bitmap->SelectedInto();
        // Selecting the bitmap this DC already holds is allowed; SelectBitmap releases it and
        // claims it again.
        if (!m_memory || (holder && holder != this))
            return nullptr;
        HGDIOBJ previous = m_bitmap->Handle();
        SelectBitmap(std::move(bitmap));
        return previous;
    }
    default:
        return nullptr;
    }
}

// The old bitmap must be released before the new one is claimed, or selecting the same bitmap
// again would leave it unclaimed. A memory DC's visible area is the bitmap's bounds, hence the
// clip reset.
void DeviceContext::SelectBitmap(std::shared_ptr<BitmapObject> bitmap) {
    ReleaseBitmap(m_bitmap, this);
    m_bitmap = std::move(bitmap);
    ClaimBitmap(m_bitmap, this);
    InvalidateClip();
}

HGDIOBJ DeviceContext::CurrentHandle(UINT objectType) const {
    switch (objectType) {
    case OBJ_PEN:
        return m_state.pen->Handle();
    case OBJ_BRUSH:
        return m_state.brush->Handle();
    case OBJ_FONT:
        return m_state.font->Handle();
    case OBJ_BITMAP:
        return m_bitmap->Handle();
    default:
        return nullptr;
    }
}

int DeviceContext::Save() {
    m_saved.push_back(SavedState{m_state, m_bitmap, m_clip});
    // The level returned counts from 1, and Restore takes it as it is.
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int savedState) {
    const int depth = static_cast<int>(m_saved.size());
    // Negative values count back from the newest level: at depth 3, -1 means level 3 and -3 means
    // level 1. Zero and levels beyond the depth are refused with nothing changed.
    const int index = savedState < 0 ? depth + 1 + savedState : savedState;
    if (index < 1 || index > depth)
        return false;
    // The entry is moved out first because the resize destroys it. Restoring level 1 of 3 also
    // discards levels 2 and 3.
    SavedState saved = std::move(m_saved[static_cast<size_t>(index - 1)]);
    m_saved.resize(static_cast<size_t>(index - 1));
    m_state = std::move(saved.state);
    m_clip = std::move(saved.clip);
    // A display DC keeps its target for life, and going through SelectBitmap would claim it.
    if (m_memory)
        SelectBitmap(std::move(saved.bitmap));
    InvalidateClip();
    return true;
}

POINT DeviceContext::ToLogical(POINT device) const {
    // Undoes ToDevice wherever neither result was clamped: with window origin 10 and viewport
    // origin 50, logical 15 maps to device 55 and back. The sum is 64-bit so that extreme origins
    // cannot overflow before clamping.
    return POINT{Clamped(int64_t{device.x} - m_state.viewportOrigin.x + m_state.windowOrigin.x),
                 Clamped(int64_t{device.y} - m_state.viewportOrigin.y + m_state.windowOrigin.y)};
}

RECT DeviceContext::ToLogical(const RECT& device) const {
    const POINT topLeft = ToLogical(POINT{device.left, device.top});
    const POINT bottomRight = ToLogical(POINT{device.right, device.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Region DeviceContext::Visible() const {
    // Taken from the bitmap now selected, so a memory DC's reach follows each new selection.
    return m_memory ? Region(GetSurface().Bounds()) : m_visible;
}

// Const because it fills a mutable cache. The reference it returns lasts until the next
// InvalidateClip(), so callers must not hold it across a clip or bitmap change.
const Region& DeviceContext::UpdateClip() const {
    m_effectiveClip = m_clip ? Region::Combine(Visible(), *m_clip, RGN_AND) : Visible();
    return *m_effectiveClip;
}

int DeviceContext::SelectClip(const Region* region) {
    m_clip = region ? std::optional<Region>(*region) : std::nullopt;
    InvalidateClip();
    return Clip().Type();
}

int DeviceContext::CombineClip(const Region& region, int mode) {
    // With no clip region yet, the visible region is the starting point, so RGN_DIFF cuts a hole
    // in what can be seen. RGN_OR may grow m_clip past the visible region, but UpdateClip
    // intersects the two again.
    m_clip = Region::Combine(m_clip ? *m_clip : Visible(), region, mode);
    InvalidateClip();
    return Clip().Type();
}

BrushContext DeviceContext::CurrentBrushContext() const {
    return BrushContext{m_state.brushOrigin, m_state.textColor, m_state.backgroundColor,
                        m_state.backgroundMode};
}

std::unique_ptr<PatternSource> DeviceContext::CreateBrushPattern() const {
    return m_state.brush->CreatePattern(CurrentBrushContext());
}

bool DeviceContext::FillDeviceRect(const RECT& device, const PatternSource* pattern,
                                   std::uint8_t rop3) const {
    const RECT surfaceRect = Shifted(device, m_origin.x, m_origin.y);
    // There is no source, so the destination rectangle fills both places in the geometry.
    Blitter blitter(GetSurface(), nullptr, BlitGeometry(surfaceRect, surfaceRect), Clip(), m_origin);
    RasterOperation operation;
    operation.foreground = operation.background = rop3;
    operation.pattern = pattern;
    operation.deviceOrigin = m_origin;
    operation.colours = ColoursFrom(this);
    return blitter.Raster(operation);
}

Blitter DeviceContext::PrepareBlit(const RECT& destination, const DeviceContext* source,
                                   const RECT& sourceRect) const {
    const RECT destinationInSurface = ToSurface(destination);
    const BlitGeometry geometry(destinationInSurface,
                                source ? source->ToSurface(sourceRect) : destinationInSurface);
    return Blitter(GetSurface(), source ? &source->GetSurface() : nullptr, geometry, Clip(), m_origin);
}

BlitColours DeviceContext::ColoursFrom(const DeviceContext* source) const {
    // GDI colours a monochrome source with the destination's text and background colours, but
    // tests a colour source against the source DC's background when the target is monochrome, so
    // both DCs contribute.
    return BlitColours{m_state.textColor, m_state.backgroundColor,
                       source ? source->m_state.backgroundColor : m_state.backgroundColor};
}

} // namespace gdi
