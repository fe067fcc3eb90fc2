#pragma once

// The display-mode side of the platform's display interfaces, one object for the program: it lists
// and tests modes, switches and restores them, and keeps the last result code so that a failure can
// be shown in words.

#include "platform/media/DDraw.h"

#include <string>

// Receives modes one at a time; answers true for the next.
class VideoModeVisitor {
public:
    virtual ~VideoModeVisitor() = default;
    virtual bool Visit(const DDSURFACEDESC& mode) = 0;
};

// Stops at the first mode of the wanted size and depth, at any refresh rate.
class SupportedRefreshRateTester : public VideoModeVisitor {
public:
    SupportedRefreshRateTester(DWORD width, DWORD height, DWORD bitsPerPixel);
    bool Visit(const DDSURFACEDESC& mode) override;
    bool IsFound() const { return m_found; }

private:
    DWORD m_width;
    DWORD m_height;
    DWORD m_bitsPerPixel;
    bool m_found = false;
};

class DirectDraw {
public:
    DirectDraw() = default;
    // Releases both interfaces.
    ~DirectDraw();
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;

    // Every operation keeps the result code and answers whether it was DD_OK.
    bool Create();
    bool SetCooperativeLevel(HWND window, DWORD flags);
    // The refresh argument is not passed on: the display's own rate is used (callers pass -1).
    bool SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate);
    bool IsModeSupported(int width, int height, int bitsPerPixel);
    bool EnumDisplayModes(VideoModeVisitor& visitor);
    bool RestoreDisplayMode();

    HRESULT GetResult() const { return m_result; }
    // The last result in words; "Unknown error." for a code without a description.
    std::string ErrorText() const;
    // The description of a result code, or "Unknown error.".
    static std::string ErrorText(HRESULT result);
    // How many codes have a description.
    static std::size_t ErrorTextCount();

private:
    bool Keep(HRESULT result);
    void Release();

    LPDIRECTDRAW m_directDraw = nullptr;
    LPDIRECTDRAW2 m_directDraw2 = nullptr;
    HRESULT m_result = DD_OK;
};

// The program's one display-mode object.
DirectDraw& GetDirectDraw();
