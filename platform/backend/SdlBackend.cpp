#include "platform/backend/SdlBackend.h"

#include "platform/backend/InputSink.h"
#include "platform/backend/ScreenFit.h"
#include "platform/backend/SdlAudioOutput.h"
#include "platform/backend/SdlKeyMap.h"
#include "platform/base/Windows1252.h"
#include "platform/graphics/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform {

namespace {

// The screen copied to 32 bits per pixel, top row first: the texture's ARGB8888 layout.
std::optional<gdi::OwnedSurface> Staging(int width, int height) {
    const auto layout = gdi::SurfaceLayout::Make(width, height, 32, gdi::kDibRowAlignment, true);
    return layout ? gdi::OwnedSurface::Allocate(*layout) : std::nullopt;
}

std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_X1:
        return MouseButton::X1;
    case SDL_BUTTON_X2:
        return MouseButton::X2;
    default:
        return std::nullopt;
    }
}

// The desktop's shape for an IDC_* number; the arrow for one it lacks.
SDL_SystemCursor SystemCursorOf(WORD id) {
    switch (id) {
    case 32513:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514:
        return SDL_SYSTEM_CURSOR_WAIT;
    case 32515:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648:
        return SDL_SYSTEM_CURSOR_NO;
    case 32649:
        return SDL_SYSTEM_CURSOR_HAND;
    case 32650:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// A picture in SDL's terms, magenta pixels transparent; the caller frees it.
SDL_Surface* TransparentPicture(const gdi::Surface& image) {
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels)
        return nullptr;
    constexpr COLORREF kTransparent = RGB(255, 0, 255);
    for (int y = 0; y < image.Height(); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < image.Width(); ++x) {
            const COLORREF colour = image.GetColor(x, y);
            row[x] = colour == kTransparent ? 0
                                            : 0xFF000000u | (Uint32{GetRValue(colour)} << 16) |
                                                  (Uint32{GetGValue(colour)} << 8) | GetBValue(colour);
        }
    }
    return pixels;
}

SDL_Cursor* PictureCursor(const PointerShape& shape) {
    SDL_Surface* pixels = TransparentPicture(*shape.image);
    if (!pixels)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(pixels, shape.hotspot.x, shape.hotspot.y);
    SDL_FreeSurface(pixels);
    return cursor;
}

// Showing the picture costs a whole frame of the display's renderer, a software one on a desktop
// without a graphics card: however often the screen changes, the window shows it at most 25 times a
// second, the last change always within this time.
constexpr std::chrono::milliseconds kShowInterval(40);

bool RepaintsOn(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SHOWN ||
           windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_MAXIMIZED ||
           windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED;
}

// Without a display SDL starts all the same, on a video driver that shows nothing: the player would
// look at an empty desktop while the program waits for him.
bool ReachesADisplay(const char* videoDriver) {
    const std::string driver = videoDriver ? videoDriver : "";
    return !driver.empty() && driver != "offscreen" && driver != "dummy";
}

} // namespace

struct SdlBackend::Device {
    Uint32 wakeEvent = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::optional<gdi::OwnedSurface> staging;
    // The pointer shapes made so far, by the shape they show.
    std::map<const PointerShape*, SDL_Cursor*> cursors;
    int presentCount = 0;
    std::optional<std::chrono::steady_clock::time_point> lastShown;
    // The texture holds a change the window has not shown yet.
    bool showPending = false;
    // What the window is to show as its title and icon, kept for a window not made yet.
    std::string caption = "Corvane";
    const gdi::Surface* icon = nullptr;
    // A display mode is set: the window fills the desktop, whatever CORVANE_FULLSCREEN says.
    bool modeSet = false;

    ~Device() {
        for (const auto& [shape, cursor] : cursors)
            SDL_FreeCursor(cursor);
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // At the first presentation. A window whose renderer, texture or copy of the screen could not be
    // made is kept and shows nothing, rather than being made again at every presentation.
    void Open(int width, int height) {
        const SIZE size = WindowedSize(width, height);
        window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.cx,
                                  size.cy, FillsDesktop() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        ShowIcon();
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (renderer)
            MakeTexture(width, height);
    }

    void ShowIcon() const {
        if (!window || !icon)
            return;
        if (SDL_Surface* picture = TransparentPicture(*icon)) {
            SDL_SetWindowIcon(window, picture);
            SDL_FreeSurface(picture);
        }
    }

    // A window for the screen: enlarged by the largest whole factor that leaves room on the desktop
    // for the window's frame, so that a small screen on a large desktop is not a postage stamp.
    static SIZE WindowedSize(int width, int height) {
        constexpr int kFrameWidth = 16;
        constexpr int kFrameHeight = 48;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            return SIZE{width, height};
        const ScreenFit fit(SIZE{width, height}, SIZE{usable.w - kFrameWidth, usable.h - kFrameHeight});
        if (fit.Smooth())
            return SIZE{width, height};
        return SIZE{fit.Shown().right - fit.Shown().left, fit.Shown().bottom - fit.Shown().top};
    }

    bool FillsDesktop() const {
        const char* fullScreen = std::getenv("CORVANE_FULLSCREEN");
        return modeSet || (fullScreen && std::strcmp(fullScreen, "1") == 0);
    }

    void MakeTexture(int width, int height) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        staging = Staging(width, height);
    }

    // After a display mode change: the texture at the screen's new size, and a window of that size
    // unless it fills the desktop.
    void FitScreen(int width, int height) {
        if (!renderer || (staging && ScreenSize().cx == width && ScreenSize().cy == height))
            return;
        MakeTexture(width, height);
        if (!FillsDesktop()) {
            const SIZE size = WindowedSize(width, height);
            SDL_SetWindowSize(window, size.cx, size.cy);
        }
    }

    void SetFillsDesktop(bool fills) {
        modeSet = fills;
        if (!window)
            return;
        if (FillsDesktop())
            FillDesktop();
        else
            LeaveDesktop();
    }

    // Filling the desktop is asked of the window manager. Where there is none the request goes
    // unanswered, yet SDL takes the window to be desktop-sized and would lay the picture and the
    // pointer out for a window larger than the one shown. So the window first takes the desktop's
    // place and size itself, which needs no window manager, and both agree either way.
    void FillDesktop() {
        SDL_Rect desktop{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop) == 0) {
            SDL_SetWindowPosition(window, desktop.x, desktop.y);
            SDL_SetWindowSize(window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // SDL would restore the desktop's size given on the way in: the window returns to the screen's.
    void LeaveDesktop() {
        SDL_SetWindowFullscreen(window, 0);
        const SIZE screen = ScreenSize();
        if (screen.cx <= 0 || screen.cy <= 0)
            return;
        const SIZE size = WindowedSize(screen.cx, screen.cy);
        SDL_SetWindowSize(window, size.cx, size.cy);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    bool IsOpen() const { return texture && staging; }

    bool IsOurs(Uint32 windowId) const { return window && SDL_GetWindowID(window) == windowId; }

    SIZE ScreenSize() const {
        return staging ? SIZE{staging->Get().Width(), staging->Get().Height()} : SIZE{0, 0};
    }

    ScreenFit Fit() const {
        int width = 0;
        int height = 0;
        if (window)
            SDL_GetWindowSize(window, &width, &height);
        return ScreenFit(ScreenSize(), SIZE{width, height});
    }

    // A device point in screen coordinates.
    POINT ToScreen(int x, int y) const { return Fit().ToScreen(POINT{x, y}); }

    // The whole picture again: after a presentation, and whenever the desktop uncovered, restored or
    // resized the window.
    void Show() {
        if (!IsOpen())
            return;
        Render();
        SDL_RenderPresent(renderer);
        ++presentCount;
        lastShown = std::chrono::steady_clock::now();
        showPending = false;
    }

    std::chrono::milliseconds UntilShowDue() const {
        if (!lastShown)
            return std::chrono::milliseconds(0);
        const auto since = std::chrono::steady_clock::now() - *lastShown;
        return std::max(std::chrono::milliseconds(0),
                        kShowInterval - std::chrono::duration_cast<std::chrono::milliseconds>(since));
    }

    void ShowWhenDue() {
        if (UntilShowDue().count() == 0)
            Show();
        else
            showPending = true;
    }

    // The picture drawn into the renderer's back buffer: black borders round the placed screen.
    void Render() const {
        const ScreenFit fit = Fit();
        const RECT& shown = fit.Shown();
        SDL_SetTextureScaleMode(texture, fit.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect target{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }

    std::optional<InputEvent> Translate(const SDL_Event& event) const {
        InputEvent input;
        switch (event.type) {
        case SDL_MOUSEMOTION:
            input.kind = InputEvent::Kind::MouseMove;
            input.point = ToScreen(event.motion.x, event.motion.y);
            return input;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::optional<MouseButton> button = ButtonOf(event.button.button);
            if (!button)
                return std::nullopt;
            input.kind =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
            input.point = ToScreen(event.button.x, event.button.y);
            input.button = *button;
            return input;
        }
        case SDL_MOUSEWHEEL: {
            input.kind = InputEvent::Kind::Wheel;
            input.point = ToScreen(event.wheel.mouseX, event.wheel.mouseY);
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            input.wheelDelta = notches * kWheelNotch;
            return input;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<DeviceKey> key = KeyOfSdl(event.key.keysym.scancode, event.key.keysym.sym,
                                                          (SDL_GetModState() & KMOD_NUM) != 0);
            if (!key)
                return std::nullopt;
            input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            input.virtualKey = key->virtualKey;
            input.scanCode = key->scanCode;
            input.extended = key->extended;
            input.printableAsText = true;
            return input;
        }
        case SDL_QUIT:
            input.kind = InputEvent::Kind::CloseRequested;
            return input;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                input.kind = InputEvent::Kind::Activated;
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.kind = InputEvent::Kind::Deactivated;
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                input.kind = InputEvent::Kind::CloseRequested;
            else
                return std::nullopt;
            return input;
        default:
            return std::nullopt;
        }
    }

    SDL_Cursor* CursorFor(const PointerShape& shape) {
        SDL_Cursor*& cursor = cursors[&shape];
        if (!cursor)
            cursor =
                shape.image ? PictureCursor(shape) : SDL_CreateSystemCursor(SystemCursorOf(shape.systemId));
        return cursor;
    }
};

std::shared_ptr<SdlBackend> SdlBackend::Create() {
    // Closing the window is a request to the program, which may ask to save first: SDL must not
    // turn it into a quit of its own as well.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A terminal's interrupt or a supervisor's termination signal must end the process as it ends any
    // other: SDL would turn them into the desktop's close, which a game window may rightly ignore.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The screen is drawn in memory and handed over whole: SDL's own software drawing shows it
    // without loading an OpenGL library, which without a graphics card is a software renderer whose
    // start-up (its compiler included) outweighs the rest of the program's before the first picture.
    // SDL would load it even so, only to ask whether it is accelerated, unless told not to. Defaults
    // only: the environment's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return nullptr;
    if (!ReachesADisplay(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return nullptr;
    }
    auto device = std::make_unique<Device>();
    device->wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    return std::shared_ptr<SdlBackend>(new SdlBackend(std::move(device)));
}

SdlBackend::SdlBackend(std::unique_ptr<Device> device) : m_device(std::move(device)) {}

SdlBackend::~SdlBackend() = default;

void SdlBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_TEXTINPUT)
            PushText(Utf8ToWindows1252(event.text.text));
        else if (event.type == SDL_WINDOWEVENT && !m_device->IsOurs(event.window.windowID))
            continue;
        else if (event.type == SDL_WINDOWEVENT && RepaintsOn(event.window.event))
            m_device->Show();
        else if (std::optional<InputEvent> input = m_device->Translate(event))
            PushInput(*input);
    }
    if (m_device->showPending)
        m_device->ShowWhenDue();
}

void SdlBackend::WaitEvents(std::optional<std::chrono::milliseconds> timeout) {
    // Waits without taking the event, which PollEvents then reads; a change not shown yet ends the
    // wait when it is due.
    if (m_device->showPending)
        timeout = std::min(timeout.value_or(kShowInterval), m_device->UntilShowDue());
    if (timeout)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout->count()));
    else
        SDL_WaitEvent(nullptr);
}

void SdlBackend::Wake() {
    SDL_Event event{};
    event.type = m_device->wakeEvent;
    SDL_PushEvent(&event);
}

void SdlBackend::Present(const gdi::Surface& screen, const RECT& changed) {
    if (!m_device->window)
        m_device->Open(screen.Width(), screen.Height());
    m_device->FitScreen(screen.Width(), screen.Height());
    if (!m_device->IsOpen())
        return;
    const gdi::Surface& staging = m_device->staging->Get();
    const int width = std::min(changed.right, staging.Width()) - changed.left;
    const int height = std::min(changed.bottom, staging.Height()) - changed.top;
    if (width <= 0 || height <= 0 || changed.left < 0 || changed.top < 0)
        return;
    gdi::Surface::ConvertRows(screen, changed.left, changed.top, staging, changed.left, changed.top, width,
                              height);
    const SDL_Rect area{changed.left, changed.top, width, height};
    SDL_UpdateTexture(m_device->texture, &area, staging.Row(changed.top) + changed.left * 4,
                      staging.Layout().stride);
    m_device->ShowWhenDue();
}

std::chrono::milliseconds SdlBackend::PresentInterval() const {
    return kShowInterval;
}

std::vector<DisplayMode> SdlBackend::DisplayModes() const {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return {};
    // The desktop's resolutions and the classic ones that fit in it: the screen is only ever scaled
    // into the desktop, never the real mode changed, so every depth is offered at each.
    std::set<std::pair<int, int>> sizes;
    for (const auto& [width, height] :
         {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 1024}})
        if (width <= desktop.w && height <= desktop.h)
            sizes.emplace(width, height);
    for (int index = 0; index < SDL_GetNumDisplayModes(0); ++index) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, index, &mode) == 0 && mode.w <= desktop.w && mode.h <= desktop.h)
            sizes.emplace(mode.w, mode.h);
    }
    sizes.emplace(desktop.w, desktop.h);
    std::vector<DisplayMode> modes;
    for (const auto& [width, height] : sizes)
        for (const int bitsPerPixel : {16, 24, 32})
            modes.push_back(DisplayMode{width, height, bitsPerPixel, 60});
    return modes;
}

void SdlBackend::ShowFullScreen(bool fullScreen) {
    m_device->SetFillsDesktop(fullScreen);
    m_device->Show();
}

int SdlBackend::PresentCount() const {
    return m_device->presentCount;
}

COLORREF SdlBackend::ShownPixel(int x, int y) const {
    if (!m_device->IsOpen() || !m_device->staging->Get().Contains(x, y))
        return CLR_INVALID;
    // The middle of the window pixels that show the screen pixel.
    const ScreenFit fit = m_device->Fit();
    const RECT& shown = fit.Shown();
    const SIZE screen = m_device->ScreenSize();
    const int windowX = shown.left + static_cast<int>((2 * std::int64_t{x} + 1) * (shown.right - shown.left) /
                                                      (2 * std::int64_t{screen.cx}));
    const int windowY = shown.top + static_cast<int>((2 * std::int64_t{y} + 1) * (shown.bottom - shown.top) /
                                                     (2 * std::int64_t{screen.cy}));
    // The texture holds the last presentation until the next one.
    m_device->Render();
    const SDL_Rect point{windowX, windowY, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(m_device->renderer, &point, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
        return CLR_INVALID;
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

void SdlBackend::ShowCaption(const std::string& caption, const gdi::Surface* icon) {
    m_device->caption = Windows1252ToUtf8(caption);
    m_device->icon = icon;
    if (!m_device->window)
        return;
    SDL_SetWindowTitle(m_device->window, m_device->caption.c_str());
    m_device->ShowIcon();
}

void SdlBackend::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(Windows1252ToUtf8(text).c_str());
}

std::string SdlBackend::ClipboardText() const {
    char* utf8 = SDL_GetClipboardText();
    if (!utf8)
        return {};
    std::string text = Utf8ToWindows1252(utf8);
    SDL_free(utf8);
    return text;
}

void SdlBackend::ShowPointer(const PointerShape* shape) {
    if (!shape) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (SDL_Cursor* cursor = m_device->CursorFor(*shape))
        SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::WarpCursor(POINT screen) {
    if (m_device->window)
        SDL_WarpMouseInWindow(m_device->window, screen.x, screen.y);
}

std::unique_ptr<AudioOutput> SdlBackend::OpenAudio(AudioSource& source) {
    return SdlAudioOutput::Open(source);
}

} // namespace platform
