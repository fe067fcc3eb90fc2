// GDI functions that move pixels: single pixels, blits with raster operations, colour-keyed and
// alpha-blended blits.
#include "platform/base/LastError.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/RasterOp.h"

#include <algorithm>
#include <climits>

using namespace gdi;

namespace {

// Adds in 64 bits and clamps, because origin plus extent can leave the int range: 2147483600 + 100
// becomes 2147483647 instead of overflowing.
LONG Corner(int origin, int extent) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{origin} + extent, INT_MIN, INT_MAX));
}

// A rectangle given as origin and signed extents, as two corners.
RECT Corners(int x, int y, int width, int height) {
    // Negative extents are kept, not swapped: x 10 with width -4 gives left 10 and right 6.
    // StretchBlt passes such rectangles on, while FindBlitPair refuses them.
    return RECT{x, y, Corner(x, width), Corner(y, height)};
}

// Returns null both for a bad DC and for a point outside the clip region, so the pixel functions
// report the two alike. surfacePoint is written only on success.
std::shared_ptr<DeviceContext> FindPixelTarget(HDC dc, int x, int y, POINT& surfacePoint) {
    auto context = Find<DeviceContext>(dc);
    if (!context)
        return nullptr;
    const POINT device = context->ToDevice(POINT{x, y});
    // The clip is tested in device coordinates, so this comes before the surface origin is added.
    if (!context->Clip().Contains(device.x, device.y))
        return nullptr;
    surfacePoint = POINT{device.x + context->SurfaceOrigin().x, device.y + context->SurfaceOrigin().y};
    return context;
}

// The two raster codes apply to the two values of a mask pixel; a blit without a mask passes the
// same code twice. The mask is only pointed to, so its bitmap must stay alive until RunRopBlit
// returns.
struct RopBlit {
    RECT destination;
    HDC source;
    RECT sourceRect;
    std::uint8_t foreground;
    std::uint8_t background;
    const Surface* mask = nullptr;
    POINT maskOrigin{0, 0};
};

BOOL RunRopBlit(HDC destination, const RopBlit& blit) {
    const DeviceContext* const target = Borrow<DeviceContext>(destination);
    if (!target)
        return FALSE;
    const DeviceContext* source = nullptr;
    // The source DC is looked up only if one of the codes reads it. An operation such as BLACKNESS
    // therefore works with a null source, and source stays null in the calls below.
    if (Rop3UsesSource(blit.foreground) || Rop3UsesSource(blit.background)) {
        source = Borrow<DeviceContext>(blit.source);
        if (!source)
            return FALSE;
    }
    const bool usesPattern = Rop3UsesPattern(blit.foreground) || Rop3UsesPattern(blit.background);
    // Held in a local because operation.pattern is a plain pointer into it; it must last until
    // Raster has finished.
    const std::unique_ptr<PatternSource> pattern = usesPattern ? target->CreateBrushPattern() : nullptr;
    RasterOperation operation;
    operation.foreground = blit.foreground;
    operation.background = blit.background;
    operation.pattern = pattern.get();
    operation.deviceOrigin = target->SurfaceOrigin();
    operation.mask = blit.mask;
    operation.maskOrigin = blit.maskOrigin;
    operation.colours = target->ColoursFrom(source);
    return target->PrepareBlit(blit.destination, source, blit.sourceRect).Raster(operation);
}

// The DCs of a blit that reads a source and takes no negative extents.
bool FindBlitPair(HDC destination, HDC source, std::shared_ptr<DeviceContext>& target,
                  std::shared_ptr<DeviceContext>& sourceContext, const RECT& rect, const RECT& sourceRect) {
    target = Find<DeviceContext>(destination);
    sourceContext = target ? Find<DeviceContext>(source) : nullptr;
    if (!sourceContext)
        return false;
    if (rect.right < rect.left || rect.bottom < rect.top || sourceRect.right < sourceRect.left ||
        sourceRect.bottom < sourceRect.top) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

bool BlendFunctionValid(const BLENDFUNCTION& blend, const Surface& source) {
    // Blending by the source's own alpha needs a 32-bit source, as that is where a pixel has room
    // for an alpha byte. With AlphaFormat 0 the depth does not matter.
    return blend.BlendOp == AC_SRC_OVER && blend.BlendFlags == 0 &&
           (blend.AlphaFormat == 0 || (blend.AlphaFormat == AC_SRC_ALPHA && source.BitsPerPixel() == 32));
}

} // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    POINT point{0, 0};
    const auto context = FindPixelTarget(dc, x, y, point);
    return context ? context->GetSurface().PutColor(point.x, point.y, colour) : CLR_INVALID;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) {
    // Turns the colour result into a success flag: a point that is clipped away counts as failure,
    // just like a bad DC.
    return SetPixel(dc, x, y, colour) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    POINT point{0, 0};
    const auto context = FindPixelTarget(dc, x, y, point);
    return context ? context->GetSurface().GetColor(point.x, point.y) : CLR_INVALID;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    // Equal source and destination extents make the stretch a plain copy, so both functions share
    // one path, negative extents included.
    return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    const std::uint8_t code = Rop3Code(rop);
    return RunRopBlit(destination, RopBlit{Corners(x, y, width, height), source,
                                           Corners(sourceX, sourceY, sourceWidth, sourceHeight), code, code});
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    const std::uint8_t code = Rop3Code(rop);
    // There is no source DC to read, so a code that needs one, such as SRCCOPY, is refused here
    // before RunRopBlit would look up a null handle.
    if (Rop3UsesSource(code)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT rect = Corners(x, y, width, height);
    // The second rectangle only fills the source field; with a null source no pixels are read
    // through it.
    return RunRopBlit(dc, RopBlit{rect, nullptr, rect, code, code});
}

BOOL MaskBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop) {
    const std::uint8_t foreground = Rop3Code(rop);
    // The top byte holds the code for the background: with rop 0xF0CC0020 it is 0xF0, the code of
    // PATCOPY, while the lower three bytes are those of SRCCOPY.
    const auto background = static_cast<std::uint8_t>(rop >> 24);
    // Without a mask there is no background part, so the top byte is cleared and the foreground
    // operation covers the whole rectangle: 0xF0CC0020 becomes 0x00CC0020, plain SRCCOPY.
    if (!mask)
        return BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop & 0x00FFFFFF);
    // This shared pointer keeps the mask bitmap alive while the blit reads its surface through the
    // plain pointer in RopBlit.
    const auto maskBitmap = Find<BitmapObject>(mask);
    if (!maskBitmap)
        return FALSE;
    if (!maskBitmap->GetSurface().IsMonochrome()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return RunRopBlit(destination,
                      RopBlit{Corners(x, y, width, height), source, Corners(sourceX, sourceY, width, height),
                              foreground, background, &maskBitmap->GetSurface(), POINT{maskX, maskY}});
}

BOOL TransparentBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
    const RECT rect = Corners(x, y, width, height);
    const RECT sourceRect = Corners(sourceX, sourceY, sourceWidth, sourceHeight);
    std::shared_ptr<DeviceContext> target;
    std::shared_ptr<DeviceContext> sourceContext;
    if (!FindBlitPair(destination, source, target, sourceContext, rect, sourceRect))
        return FALSE;
    // The colours are taken from both DCs, as in RunRopBlit, so that pixels can be converted if
    // the two surfaces differ in format.
    return target->PrepareBlit(rect, sourceContext.get(), sourceRect)
        .Transparent(transparent, target->ColoursFrom(sourceContext.get()));
}

BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    const RECT rect = Corners(x, y, width, height);
    const RECT sourceRect = Corners(sourceX, sourceY, sourceWidth, sourceHeight);
    std::shared_ptr<DeviceContext> target;
    std::shared_ptr<DeviceContext> sourceContext;
    if (!FindBlitPair(destination, source, target, sourceContext, rect, sourceRect))
        return FALSE;
    const Surface& sourceSurface = sourceContext->GetSurface();
    // The bounds are tested in surface coordinates, after the DC's origins are applied, because
    // only there can they be compared with the surface's size.
    const RECT inSurface = sourceContext->ToSurface(sourceRect);
    // The whole source rectangle has to lie in the surface; it is not trimmed to fit. On a surface
    // 16 pixels wide, a rectangle from 10 to 18 makes the call fail, while one from 8 to 16 passes
    // because right is exclusive.
    const bool sourceInside = inSurface.left >= 0 && inSurface.top >= 0 &&
                              inSurface.right <= sourceSurface.Width() &&
                              inSurface.bottom <= sourceSurface.Height();
    if (!sourceInside || !BlendFunctionValid(blend, sourceSurface)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return target->PrepareBlit(rect, sourceContext.get(), sourceRect).Alpha(blend);
}
