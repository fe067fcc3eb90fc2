/*
 * Implements the button window class: push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn buttons, told apart by the type bits of the window style. ButtonProcedure offers a
 * message to the shared control handling first, then to the text and paint handling, and last to
 * its own switch. Mouse and space bar input changes the window's ButtonState through Press,
 * SetPushed and Click; changes invalidate the window, and PaintButton later draws from that state.
 * Click settles the check state before it notifies the parent, so a parent that queries the button
 * while handling BN_CLICKED reads the new value.
 */
#include "platform/base/Rects.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/ControlSupport.h"
#include "platform/window/StandardClasses.h"
#include "platform/window/WindowText.h"

#include <initializer_list>
#include <string>

namespace user {

namespace {

// pushed is how the button looks, tracking whether a press is under way. Dragging off the button
// clears pushed but keeps tracking, so dragging back pushes it again; BM_SETSTATE changes pushed
// alone.
struct ButtonState : ControlBase {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool tracking = false;
};

constexpr int kBoxSize = 13;
// Must match the twelve rows of twelve characters in DrawRadioMark, because the box is centred by
// this size.
constexpr int kRadioSize = 12;

// The type is a number in the low style bits, not a set of flags, so callers compare it with ==.
// It is read afresh each time, which lets BM_SETSTYLE take effect at once.
DWORD ButtonType(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsPushButton(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The parent draws the whole button; it behaves as a push button.
bool IsOwnerDrawn(DWORD type) {
    return type == BS_OWNERDRAW;
}

bool IsRadioButton(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Pictures drawn pixel by pixel, a character per pixel: each character names a colour (a system
// colour index), '.' leaves the pixel as it is.
struct PixelColour {
    char mark;
    int colourIndex;
};

// Each row ends at its terminating zero, so rows may differ in length. A character that matches no
// entry in colours is skipped, which is what makes '.' transparent.
void PaintPixels(HDC dc, POINT origin, std::initializer_list<const char*> rows,
                 std::initializer_list<PixelColour> colours) {
    int y = origin.y;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            for (const PixelColour& colour : colours)
                if (row[x] == colour.mark)
                    SetPixelV(dc, origin.x + x, y, GetSysColor(colour.colourIndex));
        ++y;
    }
}

// The classic check mark, three pixels thick.
void DrawCheckMark(HDC dc, const RECT& box, int colourIndex) {
    // The mark is seven pixels square, so an offset of 3 centres it in the box of 13: 3 + 7 + 3.
    PaintPixels(dc, POINT{box.left + 3, box.top + 3},
                {"......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x...."},
                {{'x', colourIndex}});
}

// A sunken square: shadow and highlight outside, dark shadow and light inside, the well within.
void DrawCheckBox(HDC dc, const RECT& box, const ButtonState& state, bool enabled) {
    RECT well = box;
    DrawEdge(dc, &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &well, GetSysColorBrush(state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state.check == BST_CHECKED)
        DrawCheckMark(dc, box, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

// A sunken circle twelve pixels across: the outer ring in shadow (upper left) and highlight (lower
// right), the inner ring in dark shadow and light, the well, and the dot when checked.
void DrawRadioMark(HDC dc, const RECT& box, const ButtonState& state, bool enabled) {
    const POINT origin{box.left, box.top};
    const int well = state.pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    PaintPixels(dc, origin,
                {"....ssss....", "..ssddddss..", ".sddwwwwddh.", ".sdwwwwwwlh.", "sdwwwwwwwwlh",
                 "sdwwwwwwwwlh", "sdwwwwwwwwlh", "sdwwwwwwwwlh", ".sdwwwwwwlh.", ".hllwwwwllh.",
                 "..hhllllhh..", "....hhhh...."},
                {{'s', COLOR_3DSHADOW},
                 {'d', COLOR_3DDKSHADOW},
                 {'h', COLOR_3DHILIGHT},
                 {'l', COLOR_3DLIGHT},
                 {'w', well}});
    // The dot is drawn last, over the well; it is four pixels wide, so an offset of 4 centres it
    // in 12.
    if (state.check == BST_CHECKED)
        PaintPixels(dc, POINT{origin.x + 4, origin.y + 4}, {".xx.", "xxxx", "xxxx", ".xx."},
                    {{'x', enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT}});
}

void DrawFocus(HDC dc, const RECT& area) {
    DrawFocusRect(dc, &area);
}

void PaintPushButton(HWND window, HDC dc, RECT area, const ButtonState& state, DWORD type) {
    // The black frame takes the outermost pixel, so the edge and the text must move in by one to
    // stay clear of it.
    if (type == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&area, -1, -1);
    }
    DrawEdge(dc, &area, state.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The label, and the focus rectangle derived from the same area, move with the sunken face.
    if (state.pushed)
        OffsetRect(&area, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawControlText(dc, platform::WindowText(window), area, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    IsWindowEnabled(window) != FALSE);
    if (GetFocus() == window) {
        InflateRect(&area, -2, -2);
        DrawFocus(dc, area);
    }
}

void PaintCheckOrRadio(HWND window, HDC dc, const RECT& client, const ButtonState& state, DWORD type) {
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const int size = IsRadioButton(type) ? kRadioSize : kBoxSize;
    // Centres the mark vertically: a client height of 20 with a 13 pixel box gives (20 - 13) / 2 =
    // 3, so the box covers 3 to 16.
    const int top = (client.top + client.bottom - size) / 2;
    const RECT box{client.left, top, client.left + size, top + size};
    if (IsRadioButton(type))
        DrawRadioMark(dc, box, state, enabled);
    else
        DrawCheckBox(dc, box, state, enabled);
    // Uses the check box size for radio buttons too, so that labels line up when both kinds stand
    // in one column.
    RECT label{client.left + kBoxSize + 4, client.top, client.right, client.bottom};
    const std::string text = platform::WindowText(window);
    DrawControlText(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (GetFocus() == window && !text.empty()) {
        RECT bounds = label;
        // DT_CALCRECT only measures, shrinking bounds to the size of the text without drawing it.
        DrawText(dc, text.c_str(), -1, &bounds, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        // Centres the focus rectangle on the text with a pixel to spare: for a label from 0 to 20
        // and text 13 high, top is 3 - 1 = 2 and bottom mirrors it at 20 - 2 = 18.
        bounds.top = label.top + (label.bottom - label.top - (bounds.bottom - bounds.top)) / 2 - 1;
        bounds.bottom = label.bottom - (bounds.top - label.top);
        InflateRect(&bounds, 1, 0);
        DrawFocus(dc, bounds);
    }
}

void PaintGroupBox(HWND window, HDC dc, const RECT& client) {
    const std::string text = platform::WindowText(window);
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The frame starts half a text height down, so its top line runs through the middle of the
    // label.
    RECT frame{client.left, client.top + extent.cy / 2, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    RECT label{client.left + 6, client.top, client.left + 10 + extent.cx, client.top + extent.cy};
    // Blanks the frame line behind the label, two pixels wider than the text on either side: text
    // 40 wide clears 6 to 50 and is drawn from 8.
    FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
    label.left += 2;
    DrawControlText(dc, text, label, DT_LEFT | DT_TOP | DT_SINGLELINE, IsWindowEnabled(window) != FALSE);
}

// A group box draws nothing behind its frame, so a new label has its parent repaint what the old one
// covered, with the controls inside.
LRESULT SetGroupBoxText(HWND window, LPARAM text) {
    const LRESULT result = DefWindowProc(window, WM_SETTEXT, 0, text);
    RECT area{};
    GetWindowRect(window, &area);
    HWND parent = GetParent(window);
    // Converts the rectangle from screen to parent coordinates; the count of 2 treats it as its
    // two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&area), 2);
    InvalidateRect(parent, &area, TRUE);
    return result;
}

void PaintOwnerDrawnButton(HWND window, const ButtonState& state) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const UINT itemState = (state.pushed ? ODS_SELECTED : 0u) |
                           (IsWindowEnabled(window) ? 0u : ODS_DISABLED) |
                           (GetFocus() == window ? ODS_FOCUS : 0u);
    DRAWITEMSTRUCT draw{
        ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(window)), 0, ODA_DRAWENTIRE, itemState, window, dc, RECT{},
        0};
    GetClientRect(window, &draw.rcItem);
    // The parent may select its own objects and colours while drawing; saving and restoring the
    // context undoes that before EndPaint.
    const int saved = SaveDC(dc);
    SendMessage(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
    EndPaint(window, &paint);
}

void PaintButton(HWND window) {
    const ButtonState& state = ControlState<ButtonState>(window);
    const DWORD type = ButtonType(window);
    if (IsOwnerDrawn(type)) {
        PaintOwnerDrawnButton(window, state);
        return;
    }
    PaintControl(
        window, WM_CTLCOLORBTN, state.font,
        [&](HDC dc, const RECT& client) {
            if (IsPushButton(type))
                PaintPushButton(window, dc, client, state, type);
            else if (type == BS_GROUPBOX)
                PaintGroupBox(window, dc, client);
            else
                PaintCheckOrRadio(window, dc, client, state, type);
        },
        type == BS_GROUPBOX ? ControlBackground::Leave : ControlBackground::Fill);
}

// An unchanged value causes no repaint, so UncheckRadioGroup can send BM_SETCHECK to buttons that
// are already clear at no cost.
void SetCheck(HWND window, WPARAM check) {
    ButtonState& state = ControlState<ButtonState>(window);
    if (state.check != check) {
        state.check = check;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// The radio buttons of the window's group: from the sibling that starts the group (WS_GROUP) to the
// next one that starts another.
void UncheckRadioGroup(HWND window) {
    // Walks back to the start of the group, or to the first sibling if none has WS_GROUP. With A
    // (WS_GROUP), B, C, D (WS_GROUP) and a click on C, first becomes A and the loop below clears A
    // and B, then stops at D.
    HWND first = window;
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP) && GetWindow(first, GW_HWNDPREV))
        first = GetWindow(first, GW_HWNDPREV);
    for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (GetWindowLong(sibling, GWL_STYLE) & WS_GROUP))
            break;
        // Asks the sibling what it is instead of reading its style, because the low style bits
        // mean something else in other window classes. DialogCode gives the answer for buttons.
        if (sibling != window && SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Only the two automatic types change their own check; for the others the parent decides when it
// gets BN_CLICKED. BM_CLICK arrives here directly, without any pushed state.
void Click(HWND window) {
    const DWORD type = ButtonType(window);
    if (type == BS_AUTOCHECKBOX)
        SetCheck(window,
                 ControlState<ButtonState>(window).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (type == BS_AUTORADIOBUTTON) {
        SetCheck(window, BST_CHECKED);
        UncheckRadioGroup(window);
    }
    NotifyParent(window, BN_CLICKED);
}

void SetPushed(HWND window, bool pushed) {
    ButtonState& state = ControlState<ButtonState>(window);
    if (state.pushed != pushed) {
        state.pushed = pushed;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// The coordinates are signed: while the mouse is captured, a point left of or above the window is
// negative and must fail the test. The right and bottom edges count as outside.
bool IsInside(HWND window, LPARAM point) {
    RECT client{};
    GetClientRect(window, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)}) != FALSE;
}

void Press(HWND window) {
    ControlState<ButtonState>(window).tracking = true;
    SetPushed(window, true);
}

// The release that ends a press: a click when the button still looks pushed.
void Release(HWND window) {
    ButtonState& state = ControlState<ButtonState>(window);
    // Taken before the next two lines clear both flags. Click runs last because the parent's
    // handler runs inside it and may destroy the window, so the state must not be used afterwards.
    const bool clicked = state.tracking && state.pushed;
    state.tracking = false;
    SetPushed(window, false);
    if (clicked)
        Click(window);
}

// UncheckRadioGroup depends on DLGC_RADIOBUTTON being reported for both radio types; without it
// automatic radio buttons would not clear each other.
UINT DialogCode(DWORD type) {
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON || IsOwnerDrawn(type))
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadioButton(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
}

LRESULT MouseMessage(HWND window, UINT message, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so fast clicking loses no
    // clicks.
    case WM_LBUTTONDBLCLK:
        // With the capture, the button gets the moves and the release even when they happen
        // outside it.
        SetCapture(window);
        if (GetFocus() != window)
            SetFocus(window);
        Press(window);
        return 0;
    case WM_MOUSEMOVE:
        if (ControlState<ButtonState>(window).tracking)
            SetPushed(window, IsInside(window, lParam));
        return 0;
    default: { // WM_LBUTTONUP
        // Without the capture this release does not end a mouse press of this button.
        if (GetCapture() != window)
            return 0;
        // Must be worked out before ReleaseCapture, because the message it causes clears tracking
        // and the click would be lost.
        const bool clicked = ControlState<ButtonState>(window).tracking && IsInside(window, lParam);
        // WM_CAPTURECHANGED ends the press.
        ReleaseCapture();
        if (clicked)
            Click(window);
        return 0;
    }
    }
}

} // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> shared =
            HandleSharedMessage<ButtonState>(window, message, wParam, lParam))
        return *shared;
    // Only group boxes take this path, as their old label lies on pixels that the parent has to
    // repaint.
    if (message == WM_SETTEXT && ButtonType(window) == BS_GROUPBOX)
        return SetGroupBoxText(window, lParam);
    if (const std::optional<LRESULT> painted =
            HandleTextPaintMessage(window, message, wParam, lParam, PaintButton))
        return *painted;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return MouseMessage(window, message, lParam);
    case WM_CAPTURECHANGED:
        // Reached both from our own ReleaseCapture and when another window takes the mouse; in the
        // second case the press is dropped without a click.
        ControlState<ButtonState>(window).tracking = false;
        SetPushed(window, false);
        return 0;
    case WM_KEYDOWN:
        // A held key repeats this message; SetPushed ignores the repeats, so the button does not
        // flicker.
        if (wParam == static_cast<WPARAM>(VK_SPACE))
            Press(window);
        return 0;
    case WM_KEYUP:
        if (wParam == static_cast<WPARAM>(VK_SPACE))
            Release(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A space bar press holds no capture, so losing the focus cancels it: with pushed cleared,
        // Release will not click. A mouse press keeps its look, since the capture still brings its
        // release here.
        if (message == WM_KILLFOCUS && ControlState<ButtonState>(window).tracking && GetCapture() != window)
            SetPushed(window, false);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case BM_CLICK:
        Click(window);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(ControlState<ButtonState>(window).check);
    case BM_SETCHECK:
        // Keeps only the lowest bit, so BST_INDETERMINATE (2) is stored as unchecked.
        SetCheck(window, wParam & BST_CHECKED);
        return 0;
    case BM_GETSTATE: {
        const ButtonState& state = ControlState<ButtonState>(window);
        // The flags occupy separate bits: checked, pushed and focused together give 1 + 4 + 8 =
        // 13.
        return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) |
                                    (GetFocus() == window ? BST_FOCUS : 0));
    }
    case BM_SETSTATE:
        SetPushed(window, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces only the type bits, so visibility, WS_GROUP and the other style bits survive
        // the change.
        SetWindowLong(
            window, GWL_STYLE,
            static_cast<LONG>((static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & ~BS_TYPEMASK) |
                              (static_cast<DWORD>(wParam) & BS_TYPEMASK)));
        // With lParam zero the new type shows only at the next repaint.
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(ButtonType(window));
    case WM_NCHITTEST:
        // A group box lets the mouse through, so the controls it surrounds get their clicks.
        return ButtonType(window) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user
