// GDI functions on device contexts: making and deleting them, saved states, device capabilities,
// attributes and coordinate origins.
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/ScreenFormat.h"

#include <algorithm>
#include <climits>
#include <utility>

using namespace gdi;

namespace {

// Reported for both axes, whatever the size of the screen.
constexpr int kPixelsPerInch = 96;

// Sets one attribute and returns its previous value, or failure for a bad DC or a value valid()
// refuses.
template <class T, class Valid>
T Exchange(HDC dc, T DcState::*field, T value, T failure, Valid&& valid) {
    // The DC is checked first, then the value, and the state is written only if both pass, so a
    // refused call leaves the attribute as it was. The member pointer picks the attribute, which
    // lets one body serve the setters below.
    DeviceContext* const context = Borrow<DeviceContext>(dc);
    if (!context || !valid(value))
        return failure;
    return std::exchange(context->State().*field, value);
}

// For attributes such as colours, where any value is accepted and only a bad DC fails.
template <class T>
T Exchange(HDC dc, T DcState::*field, T value, T failure) {
    return Exchange(dc, field, value, failure, [](T) { return true; });
}

template <class T>
T Read(HDC dc, T DcState::*field, T failure) {
    const DeviceContext* const context = Borrow<DeviceContext>(dc);
    return context ? context->State().*field : failure;
}

// Both ends are included, so InRange(MM_TEXT, MM_TEXT) accepts exactly one value.
auto InRange(int lowest, int highest) {
    return [lowest, highest](int value) { return value >= lowest && value <= highest; };
}

LONG ClampedSum(LONG a, int b) {
    // Summed in 64 bits and clamped, so repeated offsets stop at the limit of int instead of
    // wrapping to the other side.
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

BOOL SetOrigin(HDC dc, POINT DcState::*field, POINT origin, LPPOINT previous) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return FALSE;
    const POINT old = std::exchange(context->State().*field, origin);
    // The old origin is optional output; callers that don't need it pass null.
    if (previous)
        *previous = old;
    return TRUE;
}

BOOL OffsetOrigin(HDC dc, POINT DcState::*field, int dx, int dy, LPPOINT previous) {
    // A bad DC reads as (0, 0) here, which does no harm because SetOrigin looks the DC up again
    // and returns FALSE. With origin (5, 5) and offset (-8, 2), the new origin is (-3, 7) and
    // previous receives (5, 5).
    const POINT current = Read(dc, field, POINT{0, 0});
    return SetOrigin(dc, field, POINT{ClampedSum(current.x, dx), ClampedSum(current.y, dy)}, previous);
}

BOOL GetOrigin(HDC dc, POINT DcState::*field, LPPOINT origin) {
    const auto context = Find<DeviceContext>(dc);
    if (!context || !origin)
        return FALSE;
    *origin = context->State().*field;
    return TRUE;
}

template <class Convert>
BOOL ConvertPoints(HDC dc, LPPOINT points, int count, Convert&& convert) {
    const auto context = Find<DeviceContext>(dc);
    if (!context || !points || count < 0)
        return FALSE;
    // Each point is replaced in place, so the caller's array holds the converted points
    // afterwards. A count of 0 changes nothing and still succeeds, provided points is not null.
    std::for_each(points, points + count, [&](POINT& point) { point = convert(*context, point); });
    return TRUE;
}

} // namespace

HDC CreateCompatibleDC(HDC dc) {
    // A null DC is allowed; any other handle has to name a live DC. It is only checked, not copied
    // from: the new memory DC does not take over its attributes.
    if (dc && !Find<DeviceContext>(dc))
        return nullptr;
    return Register<HDC>(DeviceContext::CreateMemory());
}

BOOL DeleteDC(HDC dc) {
    // The typed lookup comes first so that a handle which does not name a DC is left in the table
    // and the call fails.
    return Find<DeviceContext>(dc) && HandleTable::Instance().Remove(dc);
}

int SaveDC(HDC dc) {
    const auto context = Find<DeviceContext>(dc);
    // 0 reports a bad DC; otherwise the result is what Save returns, the value a caller keeps to
    // pass to RestoreDC.
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int savedState) {
    const auto context = Find<DeviceContext>(dc);
    return context && context->Restore(savedState);
}

int GetDeviceCaps(HDC dc, int index) {
    if (!Find<DeviceContext>(dc))
        return 0;
    // The DC only has to be valid. The answers describe the screen, so a memory DC with a
    // monochrome bitmap selected still reports the screen's depth.
    const ScreenFormat screen = GetScreenFormat();
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        return screen.width;
    case VERTRES:
        return screen.height;
    case BITSPIXEL:
        return screen.bitsPerPixel;
    case PLANES:
        return 1;
    // -1 is the usual GDI answer for a device with too many colours to count in a table.
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kPixelsPerInch;
    // An unknown index gives 0, the same result as a bad DC.
    default:
        return 0;
    }
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &DcState::backgroundColor, colour, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) {
    return Read(dc, &DcState::backgroundColor, CLR_INVALID);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return Exchange(dc, &DcState::textColor, colour, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) {
    return Read(dc, &DcState::textColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
    // TRANSPARENT is 1 and OPAQUE is 2, so 0 is never a stored mode set through here and can stand
    // for failure.
    return Exchange(dc, &DcState::backgroundMode, mode, 0, InRange(TRANSPARENT, OPAQUE));
}

int GetBkMode(HDC dc) {
    return Read(dc, &DcState::backgroundMode, 0);
}

int SetROP2(HDC dc, int mode) {
    // The mix modes run without gaps from R2_BLACK (1) to R2_WHITE (16), so a range test is enough
    // and 0 is free to mean failure.
    return Exchange(dc, &DcState::rop2, mode, 0, InRange(R2_BLACK, R2_WHITE));
}

int GetROP2(HDC dc) {
    return Read(dc, &DcState::rop2, 0);
}

int SetStretchBltMode(HDC dc, int mode) {
    // Accepts the four modes from BLACKONWHITE (1) to HALFTONE (4); 0 or 5 returns 0 and keeps the
    // current mode.
    return Exchange(dc, &DcState::stretchMode, mode, 0, InRange(BLACKONWHITE, HALFTONE));
}

int GetStretchBltMode(HDC dc) {
    return Read(dc, &DcState::stretchMode, 0);
}

int SetMapMode(HDC dc, int mode) {
    // MM_TEXT, one logical unit per pixel, is the only mode accepted. Asking for another returns 0
    // and changes nothing, so the coordinate conversions only have to deal with origins.
    return Exchange(dc, &DcState::mapMode, mode, 0, InRange(MM_TEXT, MM_TEXT));
}

int GetMapMode(HDC dc) {
    return Read(dc, &DcState::mapMode, 0);
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DcState::brushOrigin, POINT{x, y}, previous);
}

BOOL GetBrushOrgEx(HDC dc, LPPOINT origin) {
    return GetOrigin(dc, &DcState::brushOrigin, origin);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DcState::viewportOrigin, POINT{x, y}, previous);
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    return GetOrigin(dc, &DcState::viewportOrigin, origin);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    // Moves relative to the current origin, unlike SetViewportOrgEx, which replaces it.
    return OffsetOrigin(dc, &DcState::viewportOrigin, dx, dy, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    return SetOrigin(dc, &DcState::windowOrigin, POINT{x, y}, previous);
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) {
    return GetOrigin(dc, &DcState::windowOrigin, origin);
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    return OffsetOrigin(dc, &DcState::windowOrigin, dx, dy, previous);
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
    // The inverse direction of LPtoDP; both use the DC's current origins, so points must be
    // converted again after an origin changes.
    return ConvertPoints(dc, points, count,
                         [](const DeviceContext& context, POINT point) { return context.ToLogical(point); });
}

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
    return ConvertPoints(dc, points, count,
                         [](const DeviceContext& context, POINT point) { return context.ToDevice(point); });
}
