/*
 * Carries out the default action for window messages: one switch picks the message and hands
 * longer work to the helpers above it. Many actions are passed on as further messages instead of
 * direct calls: a caption press becomes WM_SYSCOMMAND, a position change becomes WM_MOVE and
 * WM_SIZE, and SC_CLOSE becomes WM_CLOSE. Cursor, mouse and wheel questions climb the chain of
 * parents. Text, icons and the caption's active state are kept in the Window itself, while pointer
 * shape, mouse capture and focus belong to process-wide objects.
 */
#include "platform/window/DefaultProcedure.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/window/Activation.h"
#include "platform/window/Cursors.h"
#include "platform/window/FramePress.h"
#include "platform/window/Invalidation.h"
#include "platform/window/MessageSender.h"
#include "platform/window/MouseInput.h"
#include "platform/window/NonClient.h"
#include "platform/window/NonClientPainter.h"
#include "platform/window/SystemMenu.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/TextBuffer.h"
#include "platform/window/User.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowLifecycle.h"
#include "platform/window/WindowPositioner.h"

namespace user {

namespace {

constexpr std::uint8_t kPatternCopy = 0xF0;

bool HasParentWindow(const Window& window) {
    // A window without WS_CHILD counts as having no parent here, even if its parent pointer is
    // set, so its messages are not passed on.
    return window.parent && !window.parent->IsDesktop() && window.HasStyle(WS_CHILD);
}

LRESULT NcCalcSize(Window& window, WPARAM wParam, LPARAM lParam) {
    // With a non-zero wParam the rectangle is the first one of NCCALCSIZE_PARAMS, otherwise lParam
    // points to a plain RECT. Either way it comes in as the window rectangle and is overwritten
    // with the client rectangle.
    RECT& rect =
        wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
    rect = NonClient::DefaultClient(rect, window.style, window.exStyle);
    return 0;
}

LRESULT EraseBackground(Window& window, WPARAM wParam) {
    const HBRUSH brush =
        SystemMetrics::ClassBrush(window.windowClass ? window.windowClass->Background() : nullptr);
    const auto context = gdi::Find<gdi::DeviceContext>(reinterpret_cast<HDC>(wParam));
    const auto brushObject = gdi::Find<gdi::BrushObject>(brush);
    // Answering 0 says that the background is still not erased.
    if (!context || !brushObject)
        return 0;
    const std::unique_ptr<gdi::PatternSource> pattern =
        brushObject->CreatePattern(context->CurrentBrushContext());
    // A brush that yields no pattern paints nothing, yet the background still counts as erased and
    // the answer is 1.
    if (pattern)
        context->FillDeviceRect(context->ToDevice(window.ClientArea()), pattern.get(), kPatternCopy);
    return 1;
}

LRESULT Paint(Window& window) {
    PAINTSTRUCT paint;
    // Nothing is drawn between the two calls; they are needed because BeginPaint validates the
    // update region, and without that WM_PAINT would keep coming back.
    if (BeginPaint(window.handle, &paint))
        EndPaint(window.handle, &paint);
    return 0;
}

LRESULT SetText(Window& window, LPARAM lParam) {
    const auto* text = reinterpret_cast<LPCTSTR>(lParam);
    // Null text is stored as an empty string. The text is set before the caption is repainted so
    // that the new title is there to draw.
    window.text = text ? text : "";
    if (window.HasStyle(WS_CAPTION))
        NonClientPainter::Paint(window);
    return TRUE;
}

// Answers the icon it replaces.
LRESULT SetIcon(Window& window, WPARAM kind, LPARAM lParam) {
    // Any kind other than ICON_BIG, ICON_SMALL2 included, means the small icon; GetIcon follows
    // the same rule.
    HICON& slot = kind == ICON_BIG ? window.bigIcon : window.smallIcon;
    const HICON previous = slot;
    slot = reinterpret_cast<HICON>(lParam);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetIcon(const Window& window, WPARAM kind) {
    return reinterpret_cast<LRESULT>(kind == ICON_BIG ? window.bigIcon : window.smallIcon);
}

// What a minimised window shows while dragged: its class's icon.
LRESULT QueryDragIcon(const Window& window) {
    return reinterpret_cast<LRESULT>(window.windowClass ? window.windowClass->Icon() : nullptr);
}

WPARAM SizeKind(const Window& window) {
    // Minimised is tested first, so it wins if a window is both minimised and maximised.
    if (window.IsMinimized())
        return SIZE_MINIMIZED;
    return window.IsMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

LRESULT PositionChanged(Window& window, LPARAM lParam) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    // The coordinates are cut to 16 bits but keep their sign for a receiver that uses
    // GET_X_LPARAM: -5 travels as 0xFFFB and is read back as -5.
    if (!(position->flags & SWP_NOMOVE))
        Send(window, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(window.client.left), static_cast<WORD>(window.client.top)));
    if (!(position->flags & SWP_NOSIZE)) {
        // Read after WM_MOVE has been handled, so WM_SIZE reports the size the window has by then.
        const RECT area = window.ClientArea();
        Send(window, WM_SIZE, SizeKind(window),
             MAKELPARAM(static_cast<WORD>(area.right), static_cast<WORD>(area.bottom)));
    }
    return 0;
}

// The window's system menu at the point; the item chosen comes back as its system command.
void TrackSystemMenu(Window& window, POINT at) {
    const HMENU menu = SystemMenu::Of(window);
    if (!menu)
        return;
    // Messages are handled while the menu is open and may destroy the window, so from here on the
    // handle is used instead of the reference.
    const HWND handle = window.handle;
    const auto command =
        static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, handle, nullptr));
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu was dismissed. Posting
    // lets the command run from the message loop, after menu tracking has ended.
    if (command != 0)
        PostMessage(handle, WM_SYSCOMMAND, command, 0);
}

// Alt+F4 closes the window the focus lives in, whichever of its children has the focus, unless its
// class has no close command.
void AskTopLevelToClose(Window& window) {
    Window& topLevel = window.TopLevel();
    if (topLevel.windowClass && (topLevel.windowClass->Style() & CS_NOCLOSE))
        return;
    PostMessage(topLevel.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Where the keyboard opens the system menu: the top-left corner of the client area.
POINT SystemMenuCorner(const Window& window) {
    // The menu is placed in screen coordinates, hence the window's origin plus the offset of its
    // client area.
    const POINT origin = window.WindowOrigin();
    const POINT offset = window.ClientOffset();
    return POINT{origin.x + offset.x, origin.y + offset.y};
}

LRESULT SystemCommand(Window& window, WPARAM wParam, LPARAM lParam) {
    // The low four bits of a system command carry extra data and must be masked off before
    // comparing. A caption press sends SC_MOVE | HTCAPTION, 0xF010 | 2 = 0xF012, which the mask
    // turns back into 0xF010.
    switch (wParam & 0xFFF0) {
    case SC_KEYMENU:
        // Here lParam is the key that was pressed with Alt; keys other than Space open nothing.
        if (lParam == VK_SPACE)
            TrackSystemMenu(window, SystemMenuCorner(window));
        break;
    case SC_MOUSEMENU:
        TrackSystemMenu(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case SC_CLOSE:
        // Sent as a message so that the window can ask the user or refuse; the default for
        // WM_CLOSE is what destroys it.
        Send(window, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        WindowPositioner::Show(window, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        WindowPositioner::Show(window, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        WindowPositioner::Show(window, SW_RESTORE);
        break;
    case SC_MOVE:
        // The low bits tell that the move began on the caption; lParam then holds the pointer
        // position from which the drag starts.
        if ((wParam & 0x000F) == static_cast<WPARAM>(HTCAPTION))
            MouseInput::Instance().BeginMoveDrag(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    default:
        break;
    }
    return 0;
}

// The caption starts a move; the close button and the frame's scroll bars follow the mouse.
LRESULT NonClientPress(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int hitTest = static_cast<int>(wParam);
    if (hitTest == HTCAPTION) {
        // A double click on the caption also arrives here, but a move starts from the plain press
        // alone.
        if (message == WM_NCLBUTTONDOWN)
            Send(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        return 0;
    }
    // Begin may lead to the window being destroyed, so IsGone is checked afterwards, before the
    // mouse input starts to follow the press.
    if (FramePress::Begin(window, hitTest, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) &&
        !window.IsGone())
        MouseInput::Instance().BeginFramePress(window, hitTest);
    return 0;
}

LPCTSTR NonClientCursor(int hitTest) {
    // Opposite corners share a cursor because their sizing diagonals run the same way.
    switch (hitTest) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

LRESULT SetCursorMessage(Window& window, WPARAM wParam, LPARAM lParam) {
    if (HasParentWindow(window) && Send(*window.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    // When a child's message has climbed to this window, wParam names the child. Answering FALSE
    // lets the child choose its own cursor instead of getting this window's class cursor.
    if (reinterpret_cast<HWND>(wParam) != window.handle)
        return FALSE;
    // The hit test is a signed 16-bit value: HTERROR is -2 and arrives as 0xFFFE, so without the
    // cast to SHORT it would read as 65534 and the next test would fail.
    const int hitTest = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    if (hitTest == HTERROR)
        return FALSE;
    if (hitTest == HTCLIENT) {
        const HCURSOR cursor = window.windowClass ? window.windowClass->Cursor() : nullptr;
        // A class without a cursor leaves the pointer as it is, so a window may set its own shape
        // while handling mouse messages.
        if (!cursor)
            return FALSE;
        Cursors::Instance().Set(cursor);
        return TRUE;
    }
    // An IDC_* name is a number stored in a pointer. For HTLEFT the result is IDC_SIZEWE, which
    // casts back to 32644, one of the ids SystemCursor accepts.
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(NonClientCursor(hitTest)));
    Cursors::Instance().Set(Cursors::Instance().SystemCursor(id));
    return TRUE;
}

LRESULT MouseActivate(Window& window, WPARAM wParam, LPARAM lParam) {
    if (HasParentWindow(window))
        if (const LRESULT answer = Send(*window.parent, WM_MOUSEACTIVATE, wParam, lParam))
            return answer;
    return MA_ACTIVATE;
}

LRESULT ControlColour(WPARAM wParam, UINT message) {
    const bool windowColours = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    // The same colour index serves for the text background and the returned brush, so the cells
    // behind the letters blend into the control's fill.
    const int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                           : windowColours                 ? COLOR_WINDOW
                                                           : COLOR_3DFACE;
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, SystemMetrics::Colour(COLOR_WINDOWTEXT));
    SetBkColor(dc, SystemMetrics::Colour(background));
    return reinterpret_cast<LRESULT>(SystemMetrics::Brush(background));
}

} // namespace

LRESULT DefaultProcedure::Handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be a resource number in place of a pointer, which must not be read as a
        // string. TRUE lets the creation go on.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            window.text = create->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return NcCalcSize(window, wParam, lParam);
    case WM_NCHITTEST:
        return NonClient::DefaultHitTest(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        NonClientPainter::Paint(window);
        return 0;
    case WM_NCACTIVATE:
        // Stored before painting, so that the frame is drawn in its new state.
        window.captionActive = wParam != 0;
        NonClientPainter::Paint(window);
        return TRUE;
    case WM_ERASEBKGND:
        return EraseBackground(window, wParam);
    case WM_PAINT:
        return Paint(window);
    case WM_SETTEXT:
        return SetText(window, lParam);
    case WM_GETTEXT:
        return CopyToMessageBuffer(window.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        // The terminator is not counted, so a buffer for WM_GETTEXT needs one character more.
        return static_cast<LRESULT>(window.text.size());
    case WM_SETICON:
        return SetIcon(window, wParam, lParam);
    case WM_GETICON:
        return GetIcon(window, wParam);
    case WM_QUERYDRAGICON:
        return QueryDragIcon(window);
    case WM_CLOSE:
        WindowLifecycle::Destroy(window);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return NonClientPress(window, message, wParam, lParam);
    case WM_NCRBUTTONUP:
        // lParam already holds the pointer's screen position, which the SC_MOUSEMENU case uses to
        // place the menu.
        if (wParam == HTCAPTION)
            Send(window, WM_SYSCOMMAND, SC_MOUSEMENU | HTCAPTION, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // WM_SYSKEYDOWN also comes without Alt, for F10 or when no window has the focus; the flag
        // filters those out.
        if (HIWORD(static_cast<DWORD_PTR>(lParam)) & KF_ALTDOWN) {
            if (wParam == VK_F4)
                AskTopLevelToClose(window);
            else if (wParam == VK_SPACE)
                Send(window.TopLevel(), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
        }
        return 0;
    case WM_SETCURSOR:
        return SetCursorMessage(window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return MouseActivate(window, wParam, lParam);
    case WM_MOUSEWHEEL:
        // With default handling on the way, the message climbs parent by parent and ends with 0 at
        // a window that has none.
        return HasParentWindow(window) ? Send(*window.parent, message, wParam, lParam) : 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            Activation::Instance().SetFocus(&window);
        return 0;
    case WM_WINDOWPOSCHANGED:
        return PositionChanged(window, lParam);
    case WM_CANCELMODE:
        // Capture held by another window is left alone.
        if (MouseInput::Instance().Capture() == &window)
            MouseInput::Instance().ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ControlColour(wParam, message);
    default:
        return 0;
    }
}

} // namespace user
