#pragma once

// The objects DirectDrawCreate and QueryInterface give: both interfaces over the back end's list of
// display modes and the process's screen format. The format the screen had before the first mode was
// set is what RestoreDisplayMode puts back.

#include "platform/media/DDraw.h"
#include "platform/media/ReferenceCounted.h"

namespace platform {

// What both interfaces do alike.
HRESULT EnumerateDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                              LPDDENUMMODESCALLBACK callback);
HRESULT SetScreenDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate);
HRESULT RestoreScreenDisplayMode();

template <class Interface>
class DisplayModes : public ReferenceCounted<Interface> {
public:
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                             LPDDENUMMODESCALLBACK callback) override {
        return EnumerateDisplayModes(flags, wanted, context, callback);
    }
    HRESULT RestoreDisplayMode() override { return RestoreScreenDisplayMode(); }
    // Every level is taken: the screen is the program's alone.
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
};

class DisplayModeDevice final : public DisplayModes<IDirectDraw2> {
public:
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags) override;
};

class DisplayModeObject final : public DisplayModes<IDirectDraw> {
public:
    HRESULT QueryInterface(REFIID id, LPVOID* object) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
};

} // namespace platform
