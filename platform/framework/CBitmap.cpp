/*
 * Loads or creates bitmaps through the platform and passes each new handle to Attach, whose result
 * becomes the answer.
 */
#include "platform/framework/CBitmap.h"

#include "platform/framework/AfxResources.h"
#include "platform/framework/CDC.h"
#include "platform/window/UserResources.h"

BOOL CBitmap::LoadBitmap(LPCTSTR name) {
    if (!name)
        return FALSE;
    const HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    // When no module holds the resource, Attach is not called.
    return module && Attach(::LoadBitmap(module, name));
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return LoadBitmap(MAKEINTRESOURCE(static_cast<WORD>(id)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(framework::HdcOf(dc), width, height));
}
