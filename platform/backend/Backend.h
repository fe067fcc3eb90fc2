#pragma once

// Where pixels and input really go. The window system calls a back end from the interface thread,
// except Wake, which any thread may call:
// - PollEvents moves what the device has (mouse, keyboard, focus, a close request) into the window
//   system with platform::PushInput (InputSink.h); it runs whenever the interface thread looks at its
//   queue.
// - WaitEvents blocks the idle interface thread until Wake, a device event or the timeout (none: no
//   limit); a Wake that comes before the wait ends the next wait at once.
// - Present shows the composed screen, of which `changed` (screen coordinates) differs from the last
//   presentation. PresentInterval is the shortest time between two presentations that is worth
//   their cost on the device (0: none); the window system composes no more often.
// - ShowPointer sets the pointer's look (null hides it); WarpCursor moves the device's pointer.
// - OpenAudio starts a sound output that pulls from `source` (AudioOutput.h); null without a sound
//   device. Any thread may call it.
// - DisplayModes lists the display modes the program may set; ShowFullScreen makes the screen fill the
//   display (a mode is set) or show in a window again (the desktop's mode is back).
// - ShowCaption names the program on the desktop: the caption (in the program's 8-bit character set)
//   and the icon (magenta pixels transparent; null: the desktop's own) of its main window.
// - SetClipboardText and ClipboardText trade the desktop clipboard's text in the program's 8-bit
//   character set; empty text stands for a clipboard without text. The thread that has the clipboard
//   open calls them.
//
// The back end is chosen at start by CORVANE_BACKEND. When it is unset, tests and tools get the
// headless one; a program a person starts asks for the display's (PreferDisplayBackend) and gets it
// whenever a desktop is there.

#include "platform/backend/AudioOutput.h"
#include "platform/backend/PointerShape.h"
#include "platform/graphics/Surface.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;

    bool operator==(const DisplayMode&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual void PollEvents() = 0;
    virtual void WaitEvents(std::optional<std::chrono::milliseconds> timeout) = 0;
    virtual void Wake() = 0;
    virtual void Present(const gdi::Surface& screen, const RECT& changed) = 0;
    virtual std::chrono::milliseconds PresentInterval() const { return std::chrono::milliseconds(0); }
    virtual void ShowPointer(const PointerShape* shape) = 0;
    virtual void WarpCursor(POINT screen) = 0;
    virtual std::unique_ptr<AudioOutput> OpenAudio(AudioSource& source) = 0;
    virtual void ShowCaption(const std::string& caption, const gdi::Surface* icon) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;
    virtual std::vector<DisplayMode> DisplayModes() const = 0;
    virtual void ShowFullScreen(bool fullScreen) = 0;
};

// A back end by name ("headless" or "sdl"); null for a name without one and for "sdl" without a
// display.
std::shared_ptr<Backend> CreateBackend(std::string_view name);
// The back end in use, chosen from CORVANE_BACKEND on first use.
std::shared_ptr<Backend> CurrentBackend();
void SetBackend(std::shared_ptr<Backend> backend);
// Makes CurrentBackend choose "sdl" when CORVANE_BACKEND is unset and DISPLAY or WAYLAND_DISPLAY is
// set; the programs call it before their first window.
void PreferDisplayBackend();

} // namespace platform
