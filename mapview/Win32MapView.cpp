#include "mapview/Win32MapView.h"

#include <algorithm>

int32_t Win32MapView::GetZoomShift() const {
    return std::max<int32_t>(1, KSMapViewOptions::GetZoomShift());
}
