/*
 * Ties graphics handles to wrapper objects through a HandleMap. Attach enters a wrapper as the
 * permanent one for its handle and Detach removes it, so changing m_hObject by other means would
 * leave the map out of step.
 */
#include "platform/framework/CGdiObject.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/HandleMap.h"

#include <memory>
#include <utility>

namespace {

using GdiObjectMap = framework::HandleMap<CGdiObject, HGDIOBJ>;

// The wrapper's real class matters because FromHandleAs tests it with dynamic_cast: a font handle
// gets a CFont, which passes for CFont and gives null for CPen.
std::unique_ptr<CGdiObject> WrapperOfKind(DWORD objectType) {
    switch (objectType) {
    case OBJ_PEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    case OBJ_REGION:
        return std::make_unique<CRgn>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

} // namespace

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandleOfClass(HGDIOBJ handle, ClassTest isClass) {
    return GdiObjectMap::Instance().FromHandle(handle, isClass, [](HGDIOBJ temporary) {
        std::unique_ptr<CGdiObject> wrapper = WrapperOfKind(::GetObjectType(temporary));
        wrapper->m_hObject = temporary;
        return wrapper;
    });
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    return FromHandleAs<CGdiObject>(handle);
}

void CGdiObject::DeleteTempMap() {
    GdiObjectMap::Instance().DeleteTemporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle)
        return FALSE;
    // Removes the old handle's map entry, which would otherwise still lead to this wrapper. A null
    // handle has returned before this and changes nothing.
    Detach();
    m_hObject = handle;
    GdiObjectMap::Instance().SetPermanent(handle, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    const HGDIOBJ handle = std::exchange(m_hObject, nullptr);
    if (handle)
        GdiObjectMap::Instance().RemovePermanent(handle, this);
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the map has forgotten the handle before the platform can reuse its
    // value.
    return ::DeleteObject(Detach());
}
