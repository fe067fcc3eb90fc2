/*
 * Remembers the replaced object for the destructor, which needs the device context to exist still.
 */
#include "mapview/image/ScopedStockObject.h"

#include "platform/graphics/Gdi.h"

ScopedStockObject::ScopedStockObject(HDC dc, int stockObject)
    : m_dc(dc), m_previous(::SelectObject(dc, ::GetStockObject(stockObject))) {}

ScopedStockObject::~ScopedStockObject() {
    if (m_previous)
        ::SelectObject(m_dc, m_previous);
}
