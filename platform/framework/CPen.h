/*
 * Wraps a GDI pen: both create calls hand the new handle to Attach, and the conversion to HPEN
 * passes it to GDI functions.
 */
#pragma once

// The framework's pen.

#include "platform/framework/CGdiObject.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The result is dropped here; to learn of a failure, default-construct and call CreatePen.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

    static CPen* FromHandle(HPEN handle) { return FromHandleAs<CPen>(handle); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF colour) {
        return Attach(::CreatePen(style, width, colour));
    }
    BOOL CreatePenIndirect(const LOGPEN* description) { return Attach(::CreatePenIndirect(description)); }
    int GetLogPen(LOGPEN* description) const { return GetObject(sizeof(LOGPEN), description); }
};
