#pragma once

// Display modes in the platform's shape: DirectDrawCreate gives the first interface, QueryInterface
// the second (IID_IDirectDraw2), and either lists the modes the back end offers, sets one and puts
// the desktop back. Setting a mode sets the screen's format (ScreenFormat.h), so GetDeviceCaps reports
// its depth and new windows are composed at its size; the back end shows the screen filling the
// display. A mode that is not in the list fails with DDERR_INVALIDMODE. There is no drawing through
// these interfaces: everything is drawn with GDI. Interface thread only.

#include "platform/base/WinTypes.h"
#include "platform/media/ComResult.h"

constexpr HRESULT MAKE_DDHRESULT(int code) {
    return static_cast<HRESULT>(0x88760000u | static_cast<DWORD>(code));
}

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(120);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MAKE_DDHRESULT(563);

constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;

constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_REFRESHRATE = 0x00040000;

constexpr DWORD DDPF_RGB = 0x00000040;

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

// The fields of a surface description that describe a display mode.
struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwRefreshRate;
    DDPIXELFORMAT ddpfPixelFormat;
};
using LPDDSURFACEDESC = DDSURFACEDESC*;

// Answers DDENUMRET_OK for the next mode, DDENUMRET_CANCEL to stop.
using LPDDENUMMODESCALLBACK = HRESULT (*)(LPDDSURFACEDESC mode, LPVOID context);

// {B3A6F3E0-2B43-11CF-A2DE-00AA00B93356}
constexpr GUID IID_IDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

class IDirectDraw {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // E_NOINTERFACE for any interface but IID_IDirectDraw2.
    virtual HRESULT QueryInterface(REFIID id, LPVOID* object) = 0;
    // A null description lists every mode; only DDEDM_REFRESHRATES is known among the flags.
    virtual HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                                     LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;

protected:
    virtual ~IDirectDraw() = default;
};
using LPDIRECTDRAW = IDirectDraw*;

class IDirectDraw2 {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                                     LPDDENUMMODESCALLBACK callback) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    // Refresh 0 takes the display's own; a mode is set only at a refresh the list offers.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                   DWORD flags) = 0;

protected:
    virtual ~IDirectDraw2() = default;
};
using LPDIRECTDRAW2 = IDirectDraw2*;

// Only the default driver (null) exists; DDERR_NODIRECTDRAWHW for another, DDERR_INVALIDPARAMS for an
// outer object or a null out pointer.
HRESULT DirectDrawCreate(LPCGUID driver, LPDIRECTDRAW* directDraw, LPUNKNOWN outer);
