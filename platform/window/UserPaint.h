#pragma once

// Invalidation and painting with the platform's names and numbers.
//
// Each window has an update region (client coordinates) and pending erase and frame flags. Every
// top-level window paints into a backing bitmap of its own, at the screen's colour depth; child
// windows paint into their top-level window's bitmap, clipped to what of them shows (inside their
// ancestors' client areas, without the siblings above them under WS_CLIPSIBLINGS and without their
// children under WS_CLIPCHILDREN). The screen is composed from the top-level windows in z-order when
// the interface thread runs out of messages.
//
// Invalidating a window also invalidates the covered parts of its children, unless the window has
// WS_CLIPCHILDREN (RDW_ALLCHILDREN and RDW_NOCHILDREN decide instead when given). Invalidating a
// hidden window does nothing.

#include "platform/window/UserTypes.h"

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// --- Invalidation. A null window invalidates every window; a null rectangle the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Paints the window and its children that need it now, by sending WM_PAINT.
BOOL UpdateWindow(HWND window);
// The update region's bounds in client coordinates; erase sends the pending WM_ERASEBKGND now.
// Non-zero when there is something to paint.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);

// --- Painting. BeginPaint sends a pending WM_NCPAINT, then a pending WM_ERASEBKGND with the paint DC,
// validates the update region and answers a DC clipped to it; fErase is set when the background was
// not erased by WM_ERASEBKGND. EndPaint releases the DC.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// The client area (GetDC) or the whole window (GetWindowDC) of a window; GetDC(nullptr) the screen,
// where drawing lasts until the screen is next composed. Each DC goes back with ReleaseDC.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The window a display DC draws in; null for the screen's DC and for memory DCs.
HWND WindowFromDC(HDC dc);

// --- DrawState: only DST_BITMAP (lParam the bitmap) in its normal state; a zero width or height takes
// the bitmap's.
using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);
constexpr UINT DST_BITMAP = 0x0004;
constexpr UINT DSS_NORMAL = 0x0000;
BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC procedure, LPARAM lParam, WPARAM wParam, int x, int y,
               int width, int height, UINT flags);
