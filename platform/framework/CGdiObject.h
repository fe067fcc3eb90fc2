#pragma once

// The framework's base of the graphics object wrappers: one handle (m_hObject), deleted with the
// wrapper. FromHandle answers the wrapper attached to a handle, else a temporary wrapper of the
// object's own class (CPen, CBrush, CFont, CBitmap, CRgn) that the calling thread keeps until
// DeleteTempMap (see HandleMap.h).
//
// Where the framework throws a resource exception from a constructor that cannot make its object,
// the wrapper here is left without a handle, so that every later call on it fails safely.

#include "platform/graphics/Gdi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    // Deletes the object, as DeleteObject does.
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ handle);
    // Deletes the calling thread's temporary wrappers (not their objects).
    static void DeleteTempMap();

    // A wrapper that already holds a handle lets go of it (without deleting it) first. FALSE for a
    // null handle.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Deletes the object and forgets its handle; FALSE when there is none or the platform refuses
    // (a bitmap still selected into a device context is then kept and forgotten).
    BOOL DeleteObject();

    int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

protected:
    // FromHandle for the derived classes: null when the handle's object is not a T.
    template <class T>
    static T* FromHandleAs(HGDIOBJ handle) {
        return static_cast<T*>(FromHandleOfClass(
            handle, [](const CGdiObject* wrapper) { return dynamic_cast<const T*>(wrapper) != nullptr; }));
    }

private:
    using ClassTest = bool (*)(const CGdiObject*);

    static CGdiObject* FromHandleOfClass(HGDIOBJ handle, ClassTest isClass);
};

namespace framework {

// The handle of a wrapper that may be missing, as the platform's type.
template <class Handle>
Handle HandleOf(const CGdiObject* object) {
    return object ? static_cast<Handle>(object->m_hObject) : nullptr;
}

} // namespace framework
