/*
 * Wraps a platform brush: the constructors and Create functions make one and pass it to Attach,
 * and the conversion operator reads the handle back from m_hObject.
 */
#pragma once

// The framework's brush.

#include "platform/framework/CBitmap.h"
#include "platform/framework/CGdiObject.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A constructor cannot report failure. Where that matters, default-construct and test the
    // result of the Create function.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

    static CBrush* FromHandle(HBRUSH handle) { return FromHandleAs<CBrush>(handle); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    BOOL CreateHatchBrush(int hatch, COLORREF colour) { return Attach(::CreateHatchBrush(hatch, colour)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* description) {
        return Attach(::CreateBrushIndirect(description));
    }
    // The brush keeps its own copy of the bitmap.
    BOOL CreatePatternBrush(CBitmap* bitmap) {
        return Attach(::CreatePatternBrush(framework::HandleOf<HBITMAP>(bitmap)));
    }
    // Answers the bytes written, 0 on failure; description needs room for a whole LOGBRUSH.
    int GetLogBrush(LOGBRUSH* description) const { return GetObject(sizeof(LOGBRUSH), description); }
};
