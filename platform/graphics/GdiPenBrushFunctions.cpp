// GDI functions that make pens and brushes.
#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/PatternBrushes.h"

#include <memory>

using namespace gdi;

namespace {

// Handle appears only as the return type and cannot be deduced, so callers name it. This lets them
// set the error and return null in one statement.
template <class Handle>
Handle RefuseParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF colour) {
    // The range test relies on the pen styles being consecutive values. Width 0 is valid; only
    // negative widths are refused.
    if (style < static_cast<int>(PS_SOLID) || style > static_cast<int>(PS_INSIDEFRAME) || width < 0)
        return RefuseParameter<HPEN>();
    return Register<HPEN>(
        std::make_shared<PenObject>(LOGPEN{static_cast<UINT>(style), POINT{width, 0}, colour}));
}

HPEN CreatePenIndirect(const LOGPEN* description) {
    if (!description)
        return RefuseParameter<HPEN>();
    // A style too large for int turns negative in the cast and is then refused by the lower bound
    // in CreatePen.
    return CreatePen(static_cast<int>(description->lopnStyle), description->lopnWidth.x,
                     description->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return Register<HBRUSH>(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, colour, 0}));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return RefuseParameter<HBRUSH>();
    return Register<HBRUSH>(std::make_shared<HatchBrush>(hatch, colour));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    const auto object = Find<BitmapObject>(bitmap);
    if (!object)
        return nullptr;
    // The brush is built from the bitmap's surface as well as its handle, so the bitmap object has
    // to be found first.
    const auto brush = BitmapBrush::Create(bitmap, object->GetSurface());
    if (!brush)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return Register<HBRUSH>(brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* description) {
    if (!description)
        return RefuseParameter<HBRUSH>();
    switch (description->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(description->lbColor);
    case BS_NULL:
        // The caller's colour and hatch are dropped, so GetObject reports them as 0.
        // BrushObject::CreatePattern returns null for this style, which means that nothing is
        // painted.
        return Register<HBRUSH>(std::make_shared<BrushObject>(LOGBRUSH{BS_NULL, 0, 0}));
    case BS_HATCHED:
        // The style decides what lbHatch holds: a hatch index here, a bitmap handle for
        // BS_PATTERN. It must not be read before the style is known.
        return CreateHatchBrush(static_cast<int>(description->lbHatch), description->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(description->lbHatch));
    default:
        return RefuseParameter<HBRUSH>();
    }
}
