#pragma once

// The framework's bitmap.

#include "platform/framework/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP handle) { return FromHandleAs<CBitmap>(handle); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // A bitmap resource from the first module along the resource chain that holds it (the program,
    // then the libraries), as a device-dependent bitmap at the screen's depth.
    BOOL LoadBitmap(LPCTSTR name);
    BOOL LoadBitmap(UINT id);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Nothing is ever discarded here: the same as CreateCompatibleBitmap.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) {
        return CreateCompatibleBitmap(dc, width, height);
    }
    int GetBitmap(BITMAP* description) const { return GetObject(sizeof(BITMAP), description); }
};
