#include "platform/graphics/GdiText.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/WindowText.h"

#include <string>

namespace user {

namespace {

struct StaticState : ControlBase {};

UINT TextFormat(DWORD style) {
    const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        return DT_CENTER | DT_WORDBREAK | prefix;
    case SS_RIGHT:
        return DT_RIGHT | DT_WORDBREAK | prefix;
    default:
        return DT_LEFT | DT_WORDBREAK | prefix;
    }
}

void PaintStatic(HWND window) {
    PaintControl(window, WM_CTLCOLORSTATIC, ControlState<StaticState>(window).font,
                 [&](HDC dc, const RECT& client) {
                     DrawControlText(dc, platform::WindowText(window), client,
                                     TextFormat(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE))),
                                     IsWindowEnabled(window) != FALSE);
                 });
}

} // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<StaticState>(window, message, wParam, lParam))
        return *shared;
    if (const std::optional<LRESULT> painted =
            HandleTextPaintMessage(window, message, wParam, lParam, PaintStatic))
        return *painted;
    switch (message) {
    case WM_NCHITTEST:
        return (GetWindowLong(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace user
