/*
 * Maps the requested kind to one of two cached handles and loads that one when it is still null. A
 * fallback arrow is cached like a found cursor, so the failed lookup is not repeated.
 */
#include "wgui/skin/WGCursor.h"

#include "platform/framework/AfxResources.h"
#include "platform/window/User.h"
#include "wgui/skin/WGSkin.h"

namespace {

HICON g_cursors[2] = {nullptr, nullptr};

HICON LoadStandardCursor(UINT id) {
    const LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    const HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_CURSOR);
    const HICON cursor = module ? ::LoadCursor(module, name) : nullptr;
    // LoadCursor returns shared cursors, which need no destroying, so the cache can keep them.
    return cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW);
}

} // namespace

HICON WGCursor::GetStandardCursor(WGStandardCursorType kind) {
    const int index = kind == WGStandardCursorHand ? 1 : 0;
    if (!g_cursors[index])
        g_cursors[index] = LoadStandardCursor(index == 1 ? WGSkin::kHandCursor : WGSkin::kArrowCursor);
    return g_cursors[index];
}
