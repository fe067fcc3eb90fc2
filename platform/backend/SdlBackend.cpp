#include "platform/backend/SdlBackend.h"

#include "platform/backend/InputEvent.h"
#include "platform/backend/SdlAudioOutput.h"
#include "platform/base/Windows1252.h"
#include "platform/graphics/Surface.h"
#include "platform/window/InputQueue.h"
#include "platform/window/User.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace platform {

namespace {

// The screen copied to 32 bits per pixel, top row first: the texture's ARGB8888 layout.
std::optional<gdi::OwnedSurface> Staging(int width, int height) {
    const auto layout = gdi::SurfaceLayout::Make(width, height, 32, gdi::kDibRowAlignment, true);
    return layout ? gdi::OwnedSurface::Allocate(*layout) : std::nullopt;
}

UINT VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    default:
        return 0;
    }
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

std::optional<InputEvent> Translate(const SDL_Event& event) {
    InputEvent input;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        input.kind = InputEvent::Kind::MouseMove;
        input.point = POINT{event.motion.x, event.motion.y};
        return input;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const std::optional<MouseButton> button = ButtonOf(event.button.button);
        if (!button)
            return std::nullopt;
        input.kind =
            event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        input.point = POINT{event.button.x, event.button.y};
        input.button = *button;
        return input;
    }
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        input.kind = InputEvent::Kind::Wheel;
        input.point = POINT{x, y};
        input.wheelDelta = event.wheel.y * WHEEL_DELTA;
        return input;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        input.virtualKey = VirtualKeyOf(event.key.keysym.sym);
        input.scanCode = static_cast<UINT>(event.key.keysym.scancode);
        input.printableAsText = true;
        if (input.virtualKey == 0)
            return std::nullopt;
        return input;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            input.kind = InputEvent::Kind::Activated;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            input.kind = InputEvent::Kind::Deactivated;
        else
            return std::nullopt;
        return input;
    default:
        return std::nullopt;
    }
}

} // namespace

struct SdlBackend::Device {
    Uint32 wakeEvent = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::optional<gdi::OwnedSurface> staging;

    ~Device() {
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
        const char* fullScreen = std::getenv("CORVANE_FULLSCREEN");
        const Uint32 flags =
            fullScreen && std::strcmp(fullScreen, "1") == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        window =
            SDL_CreateWindow("Corvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!renderer)
            return;
        // Mouse coordinates then come in screen pixels whatever the window's real size.
        SDL_RenderSetLogicalSize(renderer, width, height);
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        staging = Staging(width, height);
    }

    bool IsOpen() const { return texture && staging; }
};

std::shared_ptr<SdlBackend> SdlBackend::Create() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return nullptr;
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
        else if (std::optional<InputEvent> input = Translate(event))
            PushInput(*input);
    }
}

void SdlBackend::WaitEvents(std::optional<std::chrono::milliseconds> timeout) {
    // Waits without taking the event, which PollEvents then reads.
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
    SDL_RenderClear(m_device->renderer);
    SDL_RenderCopy(m_device->renderer, m_device->texture, nullptr, nullptr);
    SDL_RenderPresent(m_device->renderer);
    ++m_presentCount;
}

COLORREF SdlBackend::ShownPixel(int x, int y) const {
    if (!m_device->IsOpen() || !m_device->staging->Get().Contains(x, y))
        return CLR_INVALID;
    // The renderer's back buffer holds the last presentation until the next one.
    SDL_RenderCopy(m_device->renderer, m_device->texture, nullptr, nullptr);
    const SDL_Rect point{x, y, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(m_device->renderer, &point, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
        return CLR_INVALID;
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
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

void SdlBackend::ShowCursor(const user::Cursor* cursor) {
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::WarpCursor(POINT screen) {
    if (m_device->window)
        SDL_WarpMouseInWindow(m_device->window, screen.x, screen.y);
}

std::unique_ptr<AudioOutput> SdlBackend::OpenAudio(AudioSource& source) {
    return SdlAudioOutput::Open(source);
}

} // namespace platform
