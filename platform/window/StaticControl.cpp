/*
 * Runs static controls, which show either text or a bitmap. StaticProcedure offers a message to
 * the shared control handling, then to the text and paint handling, and deals with the rest
 * itself. The type in the window's style picks between picture and text at each paint. The picture
 * lives in the window's StaticState beside a flag that tells whether the control must delete it,
 * and the code that loads, replaces or drops the picture keeps the two in step.
 */
#include "platform/graphics/GdiText.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/WindowText.h"

#include <string>

namespace user {

namespace {

struct StaticState : ControlBase {
    HBITMAP image = nullptr;
    // The picture was loaded from the template's resource, so the control deletes it.
    bool ownsImage = false;
};

// The type is a number within SS_TYPEMASK, not a set of flags, so it is compared whole: SS_BITMAP
// (14) shares a bit with SS_RIGHT (2).
bool IsBitmapStatic(HWND window) {
    return (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & SS_TYPEMASK) == SS_BITMAP;
}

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

void PaintBitmap(HDC dc, HBITMAP image) {
    BITMAP size{};
    if (!image || !GetObject(image, sizeof size, &size))
        return;
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(source, image);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC first, since GDI does not delete a bitmap that is
    // still selected into one.
    SelectObject(source, previous);
    DeleteDC(source);
}

void PaintStatic(HWND window) {
    const StaticState& state = ControlState<StaticState>(window);
    if (IsBitmapStatic(window)) {
        PaintControl(window, WM_CTLCOLORSTATIC, state.font,
                     [&](HDC dc, const RECT&) { PaintBitmap(dc, state.image); });
        return;
    }
    PaintControl(window, WM_CTLCOLORSTATIC, state.font, [&](HDC dc, const RECT& client) {
        DrawControlText(dc, platform::WindowText(window), client,
                        TextFormat(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE))),
                        IsWindowEnabled(window) != FALSE);
    });
}

// Deletes a picture the control loaded and merely forgets one the caller set. Clearing both fields
// makes a second call harmless.
void ReleaseImage(StaticState& state) {
    if (state.ownsImage && state.image)
        DeleteObject(state.image);
    state.image = nullptr;
    state.ownsImage = false;
}

// The template names the picture by its text: a resource of the program or one of its libraries.
void LoadTemplateImage(HWND window, const CREATESTRUCT* create) {
    if (!create || !create->lpszName || !*create->lpszName)
        return;
    const platform::ResourceName name(create->lpszName);
    const HINSTANCE module =
        platform::ResourceTable::Instance().FindModule(name, platform::ResourceName(RT_BITMAP));
    StaticState& state = ControlState<StaticState>(window);
    state.image = module ? LoadBitmap(module, create->lpszName) : nullptr;
    state.ownsImage = state.image != nullptr;
}

LRESULT SetImage(HWND window, WPARAM type, LPARAM image) {
    if (type != IMAGE_BITMAP)
        return 0;
    StaticState& state = ControlState<StaticState>(window);
    // A picture the control loaded itself goes with it; only the caller's own picture is answered.
    const HBITMAP previous = state.ownsImage ? nullptr : state.image;
    // Runs after previous is read, because it clears the field. With the caller's A shown, setting
    // B answers A and leaves A undeleted; with a template picture shown, it deletes that and
    // answers null.
    ReleaseImage(state);
    state.image = reinterpret_cast<HBITMAP>(image);
    state.ownsImage = false;
    InvalidateRect(window, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

} // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Comes ahead of the shared handling because a message answered there ends the procedure, and
    // the picture would then stay undeleted.
    if (message == WM_NCDESTROY && IsBitmapStatic(window))
        ReleaseImage(ControlState<StaticState>(window));
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<StaticState>(window, message, wParam, lParam))
        return *shared;
    if (const std::optional<LRESULT> painted =
            HandleTextPaintMessage(window, message, wParam, lParam, PaintStatic))
        return *painted;
    switch (message) {
    case WM_CREATE:
        if (IsBitmapStatic(window))
            LoadTemplateImage(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case STM_SETIMAGE:
        return SetImage(window, wParam, lParam);
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(ControlState<StaticState>(window).image)
                                      : 0;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse on to the window below, so a label without SS_NOTIFY gets
        // no clicks.
        return (GetWindowLong(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        // The text is drawn by the window's enabled state, so a change needs a repaint.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace user
