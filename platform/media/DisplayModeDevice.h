#pragma once

// The objects DirectDrawCreate and QueryInterface give: both interfaces over the back end's list of
// display modes and the process's screen format. The format the screen had before the first mode was
// set is what RestoreDisplayMode puts back.

#include "platform/media/DDraw.h"
#include "platform/media/ReferenceCounted.h"

namespace platform {

class DisplayModeDevice final : public ReferenceCounted<IDirectDraw2> {
public:
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                             LPDDENUMMODESCALLBACK callback) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags) override;
};

class DisplayModeObject final : public ReferenceCounted<IDirectDraw> {
public:
    HRESULT QueryInterface(REFIID id, LPVOID* object) override;
    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                             LPDDENUMMODESCALLBACK callback) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
};

} // namespace platform
