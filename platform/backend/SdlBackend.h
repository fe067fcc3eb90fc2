#pragma once

// The back end for players: one SDL2 window showing the screen, titled with the program's caption,
// windowed (enlarged by whole steps while the desktop has room) or filling the desktop
// (CORVANE_FULLSCREEN=1 or a display mode set; the screen placed as ScreenFit.h says), with the
// device's mouse and keyboard (keys named as SdlKeyMap.h says) and the pointer shapes the program
// sets. The window is made at the first presentation and follows the screen's size; only the changed
// part of the screen is copied to it, and the whole picture is shown again whenever the desktop
// uncovers, restores or resizes the window. The window's close button becomes a close request to the
// program. Wake pushes an SDL user event, which any thread may do. Text input is on from the start:
// typed text comes as Text events (InputEvent.h).

#include "platform/backend/Backend.h"

#include <memory>
#include <string>

namespace platform {

class SdlBackend final : public Backend {
public:
    // Null when SDL cannot start (no display).
    static std::shared_ptr<SdlBackend> Create();
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    void PollEvents() override;
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout) override;
    void Wake() override;
    void Present(const gdi::Surface& screen, const RECT& changed) override;
    std::chrono::milliseconds PresentInterval() const override;
    void ShowPointer(const PointerShape* shape) override;
    void WarpCursor(POINT screen) override;
    // Null when SDL finds no sound device.
    std::unique_ptr<AudioOutput> OpenAudio(AudioSource& source) override;
    // The window's title and icon; the caption is converted to UTF-8.
    void ShowCaption(const std::string& caption, const gdi::Surface* icon) override;
    // The desktop's clipboard, its UTF-8 text converted; characters the program's set lacks are left out.
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    // The desktop's resolutions no larger than the desktop, each at 16, 24 and 32 bits.
    std::vector<DisplayMode> DisplayModes() const override;
    // A set mode fills the desktop with the screen, scaled as ScreenFit.h says; the desktop's own mode
    // is never changed.
    void ShowFullScreen(bool fullScreen) override;

    // How often the window was shown: presentations and repaints for the desktop.
    int PresentCount() const;
    // What the SDL window shows at a screen point, read back from the renderer; CLR_INVALID before
    // the first presentation or outside it.
    COLORREF ShownPixel(int x, int y) const;

private:
    struct Device;

    explicit SdlBackend(std::unique_ptr<Device> device);

    std::unique_ptr<Device> m_device;
};

} // namespace platform
