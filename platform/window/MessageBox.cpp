/*
 * Shows a modal message box whose controls are created in code. MessageBox packs the text, type
 * and buttons into a request and passes its address to the dialog, which keeps it in DWLP_USER.
 * Initialisation measures the text and lays out the box, painting draws the icon straight onto the
 * dialog, and commands pass through Answer, which ends the dialog with a button id. That id
 * becomes the return value.
 */
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/NonClientPainter.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 11;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaximumTextWidth = 400;

struct ButtonKind {
    int id;
    const char* label;
};

std::vector<ButtonKind> ButtonsOf(UINT type) {
    const ButtonKind ok{IDOK, "OK"};
    const ButtonKind cancel{IDCANCEL, "Cancel"};
    const ButtonKind retry{IDRETRY, "&Retry"};
    const ButtonKind yes{IDYES, "&Yes"};
    const ButtonKind no{IDNO, "&No"};
    // The mask drops the icon, default button and modality bits. Values not listed, MB_OK among
    // them, give a single OK button, so the list is never empty; Build and Answer rely on that.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, retry, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

struct MessageBoxRequest {
    std::string text;
    UINT type;
    std::vector<ButtonKind> buttons;
};

HFONT MessageFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool HasIcon(UINT type) {
    return (type & MB_ICONMASK) != 0;
}

// The text's size when broken into lines no wider than the widest width allowed: a short text keeps
// the box narrow.
SIZE TextSize(const std::string& text) {
    const HDC dc = CreateCompatibleDC(nullptr);
    // The measuring font must be the one AddControl gives the controls, or the text would wrap
    // differently in the box.
    const HGDIOBJ previous = SelectObject(dc, MessageFont());
    RECT bounds{0, 0, kMaximumTextWidth, 0};
    // DT_CALCRECT measures without drawing. DT_NOPREFIX counts an ampersand as a character,
    // matching SS_NOPREFIX on the text control.
    DrawText(dc, text.c_str(), -1, &bounds, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return SIZE{bounds.right, bounds.bottom};
}

// The window rectangle around a client rectangle of the box.
RECT FrameAround(HWND dialog, RECT client) {
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)));
    return client;
}

// The client width the box needs to show its whole caption.
int CaptionClientWidth(HWND dialog) {
    const std::shared_ptr<user::Window> window = user::Lookup(dialog);
    // Around an empty client area the frame's width is that of the borders alone, which is taken
    // off the caption's width.
    const RECT frame = FrameAround(dialog, RECT{0, 0, 0, 0});
    return window ? user::NonClientPainter::CaptionWidth(*window) - (frame.right - frame.left) : 0;
}

HWND AddControl(HWND dialog, const char* className, const char* text, DWORD style, RECT rect, int id) {
    // For a child window the menu parameter carries the control id, hence the cast.
    HWND control = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), FALSE);
    return control;
}

// Lays out the text, the icon's place and the buttons, sizes and centres the box; answers the button
// that gets the focus.
HWND Build(HWND dialog, const MessageBoxRequest& request) {
    const SIZE text = TextSize(request.text);
    // With an icon the text starts at 11 + 32 + 11 = 54, without one at 11.
    const int textLeft = kMargin + (HasIcon(request.type) ? kIconSize + kMargin : 0);
    // Text lower than the icon's height is centred against it: 13 pixels high gives 11 + (32 - 13)
    // / 2 = 20. Taller text starts at the margin.
    const int textTop = kMargin + std::max(0, (kIconSize - static_cast<int>(text.cy)) / 2);
    const int contentHeight = std::max(static_cast<int>(text.cy), HasIcon(request.type) ? kIconSize : 0);
    AddControl(dialog, "Static", request.text.c_str(), SS_LEFT | SS_NOPREFIX,
               RECT{textLeft, textTop, textLeft + text.cx, textTop + text.cy}, -1);

    const int count = static_cast<int>(request.buttons.size());
    const int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    // Each candidate is a right edge before the right margin is added, so the caption's full width
    // has one margin taken off first. Three buttons take 3 * 75 + 2 * 6 = 237, which makes the
    // client at least 237 + 11 + 11 = 259 wide.
    const int clientWidth = std::max({textLeft + static_cast<int>(text.cx), buttonsWidth + kMargin,
                                      CaptionClientWidth(dialog) - kMargin}) +
                            kMargin;
    const int buttonTop = kMargin + contentHeight + kMargin + 4;
    const int clientHeight = buttonTop + kButtonHeight + kMargin;
    // The default button bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1. The limit
    // makes MB_DEFBUTTON4 on a two-button box choose the last button, so one button is the default
    // in every case.
    const int defaultIndex = std::min(count - 1, static_cast<int>((request.type & MB_DEFMASK) >> 8));
    HWND focus = nullptr;
    int left = (clientWidth - buttonsWidth) / 2;
    for (int index = 0; index < count; ++index) {
        const ButtonKind& kind = request.buttons[static_cast<std::size_t>(index)];
        const DWORD style = WS_TABSTOP | (index == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button =
            AddControl(dialog, "Button", kind.label, style,
                       RECT{left, buttonTop, left + kButtonWidth, buttonTop + kButtonHeight}, kind.id);
        if (index == defaultIndex)
            focus = button;
        left += kButtonWidth + kButtonGap;
    }
    const RECT frame = FrameAround(dialog, RECT{0, 0, clientWidth, clientHeight});
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return focus;
}

void DrawLetter(HDC dc, const RECT& area, const char* letter, COLORREF colour) {
    // A negative height asks for the height of the characters, not of the whole cell.
    const HFONT font = CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
    const HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT box = area;
    DrawText(dc, letter, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font has to leave the device context before it can be deleted; the brushes and pens
    // below follow the same order.
    SelectObject(dc, previous);
    DeleteObject(font);
}

void DrawDisc(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ previousBrush = SelectObject(dc, brush);
    // The black pen is a stock object, so unlike the brush it is not deleted.
    const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
}

void DrawCross(HDC dc, const RECT& area) {
    const HPEN pen = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    const HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, area.left + 10, area.top + 10, nullptr);
    LineTo(dc, area.right - 10, area.bottom - 10);
    MoveToEx(dc, area.right - 10, area.top + 10, nullptr);
    LineTo(dc, area.left + 10, area.bottom - 10);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void DrawTriangle(HDC dc, const RECT& area) {
    const POINT corners[3] = {{(area.left + area.right) / 2, area.top + 1},
                              {area.right - 1, area.bottom - 2},
                              {area.left, area.bottom - 2}};
    const HBRUSH brush = CreateSolidBrush(RGB(255, 210, 0));
    const HGDIOBJ previousBrush = SelectObject(dc, brush);
    const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, corners, 3);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(brush);
}

void DrawIcon(HDC dc, UINT icon) {
    const RECT area{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    // Lowering just the top edge by 3 moves the centre down by half that, setting the exclamation
    // mark nearer the triangle's wide part.
    RECT lower = area;
    lower.top += 3;
    switch (icon) {
    case MB_ICONERROR:
        DrawDisc(dc, area, RGB(200, 0, 0));
        DrawCross(dc, area);
        break;
    case MB_ICONWARNING:
        DrawTriangle(dc, area);
        DrawLetter(dc, lower, "!", RGB(0, 0, 0));
        break;
    case MB_ICONQUESTION:
        DrawDisc(dc, area, RGB(0, 64, 192));
        DrawLetter(dc, area, "?", RGB(255, 255, 255));
        break;
    // Takes MB_ICONINFORMATION and any other icon value; callers have already ruled out zero.
    default:
        DrawDisc(dc, area, RGB(0, 64, 192));
        DrawLetter(dc, area, "i", RGB(255, 255, 255));
        break;
    }
}

bool HasButton(const MessageBoxRequest& request, int id) {
    return std::any_of(request.buttons.begin(), request.buttons.end(),
                       [id](const ButtonKind& kind) { return kind.id == id; });
}

// IDCANCEL comes from Escape and the close box as well as from a Cancel button.
void Answer(HWND dialog, const MessageBoxRequest& request, int id) {
    // Without a Cancel button, a lone button answers for it, so Escape in an OK box returns IDOK.
    // With several buttons, as in a Yes/No box, the request is ignored and the box stays open.
    if (id == IDCANCEL && !HasButton(request, IDCANCEL)) {
        if (request.buttons.size() == 1)
            EndDialog(dialog, request.buttons.front().id);
        return;
    }
    // Ids that belong to none of the box's buttons are dropped, so they can't become the result.
    if (HasButton(request, id))
        EndDialog(dialog, id);
}

INT_PTR MessageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the request, so the painting and command cases test it
    // first.
    auto* request = reinterpret_cast<const MessageBoxRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        // Uses lParam because the local pointer was read before the store above.
        HWND focus = Build(dialog, *reinterpret_cast<const MessageBoxRequest*>(lParam));
        SetFocus(focus);
        // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
        // focus to its own choice of control, overriding the default button.
        return FALSE;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(dialog, &paint);
        if (request && HasIcon(request->type))
            DrawIcon(dc, request->type & MB_ICONMASK);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (request)
            Answer(dialog, *request, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    const MessageBoxRequest request{text ? text : "", type, ButtonsOf(type)};
    platform::DialogTemplate dialog{};
    dialog.caption = caption ? caption : "Error";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    // The call returns after the dialog has ended, so the request on this stack frame outlives
    // each use of its address.
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &dialog, owner, &MessageBoxProcedure,
                                                  reinterpret_cast<LPARAM>(&request));
    // A negative result means the dialog could not be shown, which callers of MessageBox expect to
    // see as 0.
    return result < 0 ? 0 : static_cast<int>(result);
}
