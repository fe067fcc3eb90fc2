#include "mapview/Win32MapView.h"

#include "mapview/MapOffscreenCache.h"

#include <algorithm>

int32_t Win32MapView::GetZoomShift() const {
    return std::max<int32_t>(1, KSMapViewOptions::GetZoomShift());
}

bool Win32MapView::SetCache(MapOffscreenCache* cache) {
    m_cache = cache;
    return true;
}

Map* Win32MapView::GetMap() const {
    return m_cache != nullptr ? m_cache->GetMap() : nullptr;
}
