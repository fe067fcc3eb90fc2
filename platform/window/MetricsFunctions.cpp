// The platform's system metrics and colours.
#include "platform/window/SystemMetrics.h"
#include "platform/window/UserMetrics.h"

int GetSystemMetrics(int index) {
    return user::SystemMetrics::Get(index);
}

DWORD GetSysColor(int index) {
    const COLORREF colour = user::SystemMetrics::Colour(index);
    // An invalid index yields 0, which is also black, so the result alone does not reveal the
    // failure.
    return colour == CLR_INVALID ? 0 : colour;
}

HBRUSH GetSysColorBrush(int index) {
    return user::SystemMetrics::Brush(index);
}
