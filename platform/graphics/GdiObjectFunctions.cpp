// GDI functions on objects in general: stock objects, deletion, descriptions and selection.
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/StockObjects.h"

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    return StockObjects::Instance().Get(index);
}

// Device contexts are refused outright. A stock object reports success yet stays in the table, and
// that test comes before the bitmap test so that a stock bitmap gives TRUE whether or not it is
// selected.
BOOL DeleteObject(HGDIOBJ handle) {
    const std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(handle);
    if (!object || object->Kind() == GdiObjectKind::DeviceContext)
        return FALSE;
    if (object->IsStock())
        return TRUE;
    // Only bitmaps are refused while selected. Pens, brushes and fonts lose their handle at once
    // and live on through the shared ownership of the device context.
    if (object->Kind() == GdiObjectKind::Bitmap && static_cast<const BitmapObject&>(*object).SelectedInto())
        return FALSE;
    return HandleTable::Instance().Remove(handle);
}

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    const std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(handle);
    return object ? object->Describe(size, buffer) : 0;
}

DWORD GetObjectType(HGDIOBJ handle) {
    const std::shared_ptr<GdiObject> object = HandleTable::Instance().Find(handle);
    return object ? object->ObjectType() : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
    const auto context = Find<DeviceContext>(dc);
    // The lookup is skipped without a context, so the one null test below covers both a bad DC and
    // a bad object handle.
    const std::shared_ptr<GdiObject> object = context ? HandleTable::Instance().Find(handle) : nullptr;
    if (!object || object->Kind() == GdiObjectKind::DeviceContext)
        return nullptr;
    return context->Select(object);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    const auto context = Find<DeviceContext>(dc);
    return context ? context->CurrentHandle(type) : nullptr;
}
