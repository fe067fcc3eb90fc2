#pragma once

// Mouse and keyboard: message parameter values, hit-test codes, activation, focus, capture, leave
// tracking, key states and cursors, with the platform's names and numbers.
//
// Mouse messages go to the capture window; else to the window under the point, found through
// WM_NCHITTEST (HTTRANSPARENT passes the point to the window below, disabled child windows pass it to
// their parent); a hit outside the client area gives the WM_NC* message with the hit-test code in
// wParam and screen coordinates in lParam. Before each mouse message that is not captured the window
// gets WM_SETCURSOR (hit-test code in the low word of lParam, the mouse message in the high word); a
// press in a window whose top-level window is not active first gets WM_MOUSEACTIVATE and activates.
// CS_DBLCLKS classes get WM_xBUTTONDBLCLK for a second press of the same button on the same window
// within GetDoubleClickTime() milliseconds and half the SM_CXDOUBLECLK × SM_CYDOUBLECLK rectangle;
// a third press is a press again. Key messages go to the focus window; with Alt held, for F10 and
// for Alt itself they are WM_SYSKEYDOWN and WM_SYSKEYUP, which go to the active window when no
// window has the focus. The wheel goes to the focus window.

#include "platform/base/VirtualKeys.h"
#include "platform/window/UserTypes.h"

// --- Mouse message wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
constexpr WORD XBUTTON1 = 0x0001;
constexpr WORD XBUTTON2 = 0x0002;
constexpr int WHEEL_DELTA = 120;

// --- WM_NCHITTEST results.
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTHSCROLL = 6;
constexpr int HTVSCROLL = 7;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
constexpr int HTBORDER = 18;
constexpr int HTCLOSE = 20;

// --- Activation: WM_ACTIVATE's low word, WM_MOUSEACTIVATE's answers.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// --- Leave tracking.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// --- System cursors (LoadCursor with a null instance).
inline LPCTSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCTSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCTSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCTSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCTSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCTSTR const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCTSTR const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCTSTR const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCTSTR const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline LPCTSTR const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline LPCTSTR const IDC_NO = MAKEINTRESOURCE(32648);
inline LPCTSTR const IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCTSTR const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline LPCTSTR const IDC_HELP = MAKEINTRESOURCE(32651);

// --- Capture. SetCapture and ReleaseCapture send WM_CAPTURECHANGED (lParam the new capture window)
// to the window losing the capture, also when it releases the capture itself.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// --- Leave tracking: TME_LEAVE (with TME_NONCLIENT for the non-client area) posts one WM_MOUSELEAVE
// (WM_NCMOUSELEAVE) when the pointer leaves that area of the window, at once when it is not over it
// now. TME_HOVER is not offered.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    return TrackMouseEvent(track);
}

// --- Focus and activation. Activating sends WM_NCACTIVATE and WM_ACTIVATE to the window losing the
// activation, WM_ACTIVATEAPP when the application becomes active or inactive, then WM_NCACTIVATE and
// WM_ACTIVATE to the new active window, which is brought to the top; WM_ACTIVATE's default processing
// gives the window the focus. SetFocus sends WM_KILLFOCUS to the old focus window and WM_SETFOCUS to
// the new one, activating its top-level window first.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();

// --- Keys. GetKeyState answers the state as of the last key or mouse message retrieved, GetAsyncKeyState
// the state now: the high bit (a negative result) for a key held down, the low bit toggled by each
// press (for GetKeyState).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
UINT GetDoubleClickTime();

// --- Cursors. The cursor shows while the ShowCursor count is 0 or more. SetCursorPos moves the
// pointer as the mouse would, with a WM_MOUSEMOVE.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL DestroyCursor(HCURSOR cursor);
