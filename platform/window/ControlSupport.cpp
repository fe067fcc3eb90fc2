/*
 * Helpers the standard controls use to notify their parent, work out scrolling, paint and register
 * their classes. Painting lets the parent choose colours and a brush through the device context
 * before the control's own painter runs, then puts the previous font back.
 */
#include "platform/window/ControlSupport.h"

#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"

namespace user {

void NotifyParent(HWND control, WORD code) {
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

// The result may lie outside the list: from row 3 with a page of 10, SB_PAGEUP gives -7, and
// SB_BOTTOM gives count, one past the last row. The caller has to clamp it.
int RequestedTopRow(WPARAM request, int top, int page, int count) {
    switch (LOWORD(request)) {
    case SB_LINEUP:
        return top - 1;
    case SB_LINEDOWN:
        return top + 1;
    case SB_PAGEUP:
        return top - page;
    case SB_PAGEDOWN:
        return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return HIWORD(request);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return count;
    default:
        return top;
    }
}

HFONT ControlFont(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void PaintControl(HWND control, UINT colourMessage, HFONT font,
                  const std::function<void(HDC, const RECT&)>& painter, ControlBackground background) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(control, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(control, &client);
    // A control without a parent is asked for its own colours.
    HWND colourSource = GetParent(control) ? GetParent(control) : control;
    // Sent even when the background is left alone, since the handler may also set the text colour
    // in the DC. The brush is only borrowed and is not deleted here.
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(
        colourSource, colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    if (background == ControlBackground::Fill)
        FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ previousFont = SelectObject(dc, ControlFont(font));
    SetBkMode(dc, TRANSPARENT);
    painter(dc, client);
    SelectObject(dc, previousFont);
    EndPaint(control, &paint);
}

void DrawControlText(HDC dc, const std::string& text, RECT area, UINT format, bool enabled) {
    if (enabled) {
        DrawText(dc, text.c_str(), -1, &area, format);
        return;
    }
    const COLORREF previous = GetTextColor(dc);
    RECT raised = area;
    // The highlight goes first so that the shadow-coloured text lands on top of it.
    OffsetRect(&raised, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawText(dc, text.c_str(), -1, &raised, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawText(dc, text.c_str(), -1, &area, format);
    SetTextColor(dc, previous);
}

// A class whose windows use ControlState needs at least kControlExtraBytes of extraBytes, because
// the state pointer is stored at offset 0. CS_GLOBALCLASS lets other modules in the process create
// windows of the class.
void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, int cursorId, int extraBytes) {
    WNDCLASS windowClass{};
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = extraBytes;
    windowClass.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(static_cast<WORD>(cursorId)));
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
}

} // namespace user
