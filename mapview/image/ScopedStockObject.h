#pragma once

#include "platform/base/WinTypes.h"

// Selects a stock object (GetStockObject index) into a device context for the scope and selects the
// object it replaced back at its end.
class ScopedStockObject {
public:
    ScopedStockObject(HDC dc, int stockObject);
    ~ScopedStockObject();
    ScopedStockObject(const ScopedStockObject&) = delete;
    ScopedStockObject& operator=(const ScopedStockObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};
