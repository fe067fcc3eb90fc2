/*
 * Lists and switches the screen's modes for both DirectDraw interfaces. DirectDrawCreate hands out
 * the first object and its QueryInterface makes the second; mode calls on either end in the free
 * functions here, which search the back end's list and set the process's screen format. The format
 * to go back to is kept once for the whole process, so a mode set through one object can be undone
 * through another.
 */
#include "platform/media/DisplayModeDevice.h"

#include "platform/backend/Backend.h"
#include "platform/graphics/ScreenFormat.h"

#include <optional>

namespace platform {

namespace {

// The desktop's format, remembered when the first mode is set.
std::optional<gdi::ScreenFormat> formatBeforeModes;

DDSURFACEDESC DescriptionOf(const DisplayMode& mode) {
    DDSURFACEDESC description{};
    description.dwSize = sizeof(DDSURFACEDESC);
    description.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    description.dwWidth = DWORD(mode.width);
    description.dwHeight = DWORD(mode.height);
    // Bits are rounded up to whole bytes for each pixel: 640 pixels at 15 bits take (15 + 7) / 8 =
    // 2 bytes each, a pitch of 1280.
    description.lPitch = LONG(mode.width * ((mode.bitsPerPixel + 7) / 8));
    description.dwRefreshRate = DWORD(mode.refreshRate);
    description.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    description.ddpfPixelFormat.dwFlags = DDPF_RGB;
    description.ddpfPixelFormat.dwRGBBitCount = DWORD(mode.bitsPerPixel);
    return description;
}

// A mode whose fields the wanted description names differ from it is left out.
bool IsWanted(const DDSURFACEDESC& mode, const DDSURFACEDESC* wanted) {
    if (!wanted)
        return true;
    // A field counts only when its flag is set, so a description with none of these flags lets
    // every mode through. Of the pixel format only the bit count is compared.
    return (!(wanted->dwFlags & DDSD_WIDTH) || wanted->dwWidth == mode.dwWidth) &&
           (!(wanted->dwFlags & DDSD_HEIGHT) || wanted->dwHeight == mode.dwHeight) &&
           (!(wanted->dwFlags & DDSD_PIXELFORMAT) ||
            wanted->ddpfPixelFormat.dwRGBBitCount == mode.ddpfPixelFormat.dwRGBBitCount) &&
           (!(wanted->dwFlags & DDSD_REFRESHRATE) || wanted->dwRefreshRate == mode.dwRefreshRate);
}

} // namespace

HRESULT EnumerateDisplayModes(DWORD flags, LPDDSURFACEDESC wanted, LPVOID context,
                              LPDDENUMMODESCALLBACK callback) {
    // Any flag bit other than DDEDM_REFRESHRATES is refused before the callback is called.
    if (!callback || (flags & ~DDEDM_REFRESHRATES))
        return DDERR_INVALIDPARAMS;
    for (const DisplayMode& mode : CurrentBackend()->DisplayModes()) {
        DDSURFACEDESC description = DescriptionOf(mode);
        if (!(flags & DDEDM_REFRESHRATES))
            description.dwRefreshRate = 0;
        // The filter stands first, so the callback sees wanted modes only. It gets a local copy
        // that lasts just for the call, and cancelling still ends in DD_OK.
        if (IsWanted(description, wanted) && callback(&description, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

// Takes the first listed mode that fits; a refresh rate of 0 accepts any. The rate only helps to
// choose the mode, as the screen format carries just width, height and depth.
HRESULT SetScreenDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate) {
    for (const DisplayMode& mode : CurrentBackend()->DisplayModes()) {
        if (DWORD(mode.width) != width || DWORD(mode.height) != height ||
            DWORD(mode.bitsPerPixel) != bitsPerPixel ||
            (refreshRate != 0 && DWORD(mode.refreshRate) != refreshRate))
            continue;
        // Remembered only when nothing is held yet: going from a 1920x1080 desktop to 640x480 and
        // then 800x600 must still restore 1920x1080.
        if (!formatBeforeModes)
            formatBeforeModes = gdi::GetScreenFormat();
        if (!gdi::SetScreenFormat(gdi::ScreenFormat{mode.width, mode.height, mode.bitsPerPixel}))
            return DDERR_INVALIDMODE;
        // Full screen comes only after the format has been accepted, so a refused mode leaves the
        // window as it was.
        CurrentBackend()->ShowFullScreen(true);
        return DD_OK;
    }
    return DDERR_INVALIDMODE;
}

HRESULT RestoreScreenDisplayMode() {
    if (formatBeforeModes) {
        gdi::SetScreenFormat(*formatBeforeModes);
        // Emptied so that the next mode set remembers the format afresh, and a second restore does
        // nothing.
        formatBeforeModes.reset();
        CurrentBackend()->ShowFullScreen(false);
    }
    return DD_OK;
}

HRESULT DisplayModeDevice::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                          DWORD flags) {
    return flags != 0 ? DDERR_INVALIDPARAMS : SetScreenDisplayMode(width, height, bitsPerPixel, refreshRate);
}

// The result is a separate object with its own single reference, which the caller must release;
// this object's count does not change. An unknown id stores null.
HRESULT DisplayModeObject::QueryInterface(REFIID id, LPVOID* object) {
    if (!object)
        return E_INVALIDARG;
    *object = id == IID_IDirectDraw2 ? new DisplayModeDevice : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
}

HRESULT DisplayModeObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
    return SetScreenDisplayMode(width, height, bitsPerPixel, 0);
}

} // namespace platform

HRESULT DirectDrawCreate(LPCGUID driver, LPDIRECTDRAW* directDraw, LPUNKNOWN outer) {
    if (!directDraw || outer)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (driver)
        return DDERR_NODIRECTDRAWHW;
    *directDraw = new platform::DisplayModeObject;
    return DD_OK;
}
