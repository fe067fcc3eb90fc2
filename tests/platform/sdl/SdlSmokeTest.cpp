// Runs in a real X server (Xvfb): the SDL2 back end shows a window, its picture is taken, and
// the program quits; a covered window is shown again when uncovered; the desktop's close button ends
// the program; the pointer takes the program's shapes; a display mode fills the desktop; clipboard
// text travels through the desktop; a sound plays through SDL's mixing into a file.

#include "platform/backend/SdlBackend.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/ScreenFormat.h"
#include "platform/media/DDraw.h"
#include "platform/media/DSound.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/User.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kGreen = RGB(0, 160, 80);

LRESULT GreenWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(window, &client);
        const HBRUSH brush = CreateSolidBrush(kGreen);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(7);
    return DefWindowProc(window, message, wParam, lParam);
}

// The desktop's window of the back end: the only one the process has made.
SDL_Window* BackendWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    }
    return nullptr;
}

// Pumps until the condition holds, for at most two seconds: the X server answers in its own time.
template <class Condition>
bool PumpUntil(Condition condition) {
    // Generous: the X server answers in its own time, and a loaded machine can take seconds.
    for (int wait = 0; wait < 1000; ++wait) {
        platform::test::MessagePump::UntilIdle();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Notices when a window other than the program's has been exposed, whoever pumps the events.
struct CoverWatch {
    Uint32 programWindowID;
    std::atomic<bool> exposed{false};

    static int Notice(void* self, SDL_Event* event) {
        auto& watch = *static_cast<CoverWatch*>(self);
        if (event->type == SDL_WINDOWEVENT && event->window.windowID != watch.programWindowID &&
            event->window.event == SDL_WINDOWEVENT_EXPOSED)
            watch.exposed = true;
        return 0;
    }
};

class SdlBackendSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = platform::SdlBackend::Create();
        ASSERT_NE(backend, nullptr) << "no display: run under tests/fixtures/with_xvfb.sh";
        platform::SetBackend(backend);
    }
    void TearDown() override { platform::SetBackend(nullptr); }

    HWND MakeGreenWindow() {
        [[maybe_unused]] static const bool registered = [] {
            WNDCLASS windowClass{};
            windowClass.lpfnWndProc = &GreenWindowProcedure;
            windowClass.lpszClassName = "SmokeWindow";
            windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
            return RegisterClass(&windowClass) != 0;
        }();
        return CreateWindowEx(0, "SmokeWindow", "Smoke", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    }

    std::shared_ptr<platform::SdlBackend> backend;
};

TEST_F(SdlBackendSmokeTest, ShowsAWindowTakesItsPictureAndQuits) {
    HWND window = MakeGreenWindow();
    ASSERT_NE(window, nullptr);
    HWND button = CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 110, 150, 80,
                                 24, window, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    platform::test::MessagePump::UntilIdle();
    EXPECT_GT(backend->PresentCount(), 0);
    EXPECT_EQ(backend->ShownPixel(120, 120), kGreen);
    ASSERT_NE(BackendWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(BackendWindow()), "Smoke") << "the program's window names the desktop's";
    SetWindowText(window, "Smoke \xE9t\xE9");
    platform::test::MessagePump::UntilIdle();
    EXPECT_STREQ(SDL_GetWindowTitle(BackendWindow()), "Smoke \xC3\xA9t\xC3\xA9") << "in UTF-8";
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "sdl_smoke.png").string()));
    DestroyWindow(window);
    EXPECT_EQ(platform::test::MessagePump::UntilIdle().quitCode, 7);
}

// Another window covers the program's and goes away: the picture is shown again at once, without
// waiting for the program to paint.
TEST_F(SdlBackendSmokeTest, AnUncoveredWindowIsShownAgain) {
    HWND window = MakeGreenWindow();
    platform::test::MessagePump::UntilIdle();
    SDL_Window* shown = BackendWindow();
    ASSERT_NE(shown, nullptr);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(shown, &x, &y);
    SDL_GetWindowSize(shown, &width, &height);
    // The cover is mapped in the X server's own time: only once it has been drawn does taking it
    // away uncover anything.
    CoverWatch watch{SDL_GetWindowID(shown)};
    SDL_AddEventWatch(&CoverWatch::Notice, &watch);
    SDL_Window* cover =
        SDL_CreateWindow("Cover", x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    ASSERT_NE(cover, nullptr);
    const bool covered = PumpUntil([&] { return watch.exposed.load(); });
    SDL_DelEventWatch(&CoverWatch::Notice, &watch);
    ASSERT_TRUE(covered) << "the cover was never shown";
    const int before = backend->PresentCount();
    SDL_DestroyWindow(cover);
    EXPECT_TRUE(PumpUntil([&] { return backend->PresentCount() > before; })) << "no repaint after uncovering";
    EXPECT_EQ(backend->ShownPixel(120, 120), kGreen);

    SDL_HideWindow(shown);
    const int hidden = backend->PresentCount();
    SDL_ShowWindow(shown);
    EXPECT_TRUE(PumpUntil([&] { return backend->PresentCount() > hidden; })) << "no repaint after showing";
    DestroyWindow(window);
    platform::test::MessagePump::UntilIdle();
}

// A screen much smaller than the desktop shows in a window a whole number of times its size, and a
// point in it reaches the program at the screen pixel under it.
TEST_F(SdlBackendSmokeTest, ASmallScreenIsEnlargedByWholeStepsInItsWindow) {
    const gdi::ScreenFormat before = gdi::GetScreenFormat();
    ASSERT_TRUE(gdi::SetScreenFormat(gdi::ScreenFormat{320, 240, 32}));
    HWND window = MakeGreenWindow();
    platform::test::MessagePump::UntilIdle();
    SDL_Window* shown = BackendWindow();
    ASSERT_NE(shown, nullptr);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int factor = std::min((usable.w - 16) / 320, (usable.h - 48) / 240);
    ASSERT_GE(factor, 2) << "a desktop too small for this test";
    EXPECT_TRUE(PumpUntil([&] {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(shown, &width, &height);
        return width == 320 * factor && height == 240 * factor;
    })) << "not enlarged "
        << factor << " times";
    EXPECT_EQ(backend->ShownPixel(120, 120), kGreen);
    DestroyWindow(window);
    platform::test::MessagePump::UntilIdle();
    gdi::SetScreenFormat(before);
    platform::test::MessagePump::UntilIdle();
}

// The desktop's close button reaches the program as its own close command, which ends it.
TEST_F(SdlBackendSmokeTest, TheDesktopsCloseButtonEndsTheProgram) {
    HWND window = MakeGreenWindow();
    platform::test::MessagePump::UntilIdle();
    SDL_Window* shown = BackendWindow();
    ASSERT_NE(shown, nullptr);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(shown);
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_EQ(platform::test::MessagePump::UntilIdle().quitCode, 7);
    EXPECT_FALSE(IsWindow(window));
}

// A termination signal keeps its ordinary meaning: SDL takes no signal over from the process.
TEST_F(SdlBackendSmokeTest, TerminationSignalsAreLeftToTheProcess) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signalNumber, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signalNumber;
    }
}

// The pointer takes the program's shapes: the desktop's own for the system cursors.
TEST_F(SdlBackendSmokeTest, ThePointerTakesTheProgramsShapes) {
    HWND window = MakeGreenWindow();
    platform::test::MessagePump::UntilIdle();
    SDL_Cursor* arrow = SDL_GetCursor();
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    SDL_Cursor* beam = SDL_GetCursor();
    EXPECT_NE(beam, arrow);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    EXPECT_NE(SDL_GetCursor(), beam);
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(SDL_GetCursor(), beam) << "made once and kept";
    DestroyWindow(window);
    platform::test::MessagePump::UntilIdle();
}

// A display mode is the desktop's size at most, the classic sizes that fit in it included; setting one fills
// the desktop with the screen at the mode's size, the desktop keeping its own, and restoring shows the screen
// in a window again.
TEST_F(SdlBackendSmokeTest, ADisplayModeFillsTheDesktopAndRestoringGivesTheWindowBack) {
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const std::vector<platform::DisplayMode> modes = backend->DisplayModes();
    for (const platform::DisplayMode& mode : modes) {
        EXPECT_LE(mode.width, desktop.w);
        EXPECT_LE(mode.height, desktop.h);
    }
    for (const int bitsPerPixel : {16, 24, 32})
        EXPECT_NE(std::find(modes.begin(), modes.end(),
                            platform::DisplayMode{desktop.w, desktop.h, bitsPerPixel, 60}),
                  modes.end())
            << bitsPerPixel;
    EXPECT_NE(std::find(modes.begin(), modes.end(), platform::DisplayMode{800, 600, 16, 60}), modes.end())
        << "the classic sizes that fit the desktop";

    HWND window = MakeGreenWindow();
    platform::test::MessagePump::UntilIdle();
    SDL_Window* shown = BackendWindow();
    ASSERT_NE(shown, nullptr);
    const gdi::ScreenFormat before = gdi::GetScreenFormat();
    LPDIRECTDRAW directDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw, nullptr), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(DWORD(desktop.w), DWORD(desktop.h), 32), DD_OK);
    EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(gdi::GetScreenFormat().width, desktop.w);
    // The desktop resizes the window in its own time; the screen reaches it at the mode's size.
    EXPECT_TRUE(PumpUntil([&] { return backend->ShownPixel(desktop.w - 1, desktop.h - 1) != CLR_INVALID; }));
    SDL_DisplayMode still{};
    SDL_GetDesktopDisplayMode(0, &still);
    EXPECT_EQ(still.w, desktop.w);

    ASSERT_EQ(directDraw->RestoreDisplayMode(), DD_OK);
    directDraw->Release();
    platform::test::MessagePump::UntilIdle();
    EXPECT_EQ(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(gdi::GetScreenFormat().width, before.width);
    EXPECT_TRUE(PumpUntil([&] {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(shown, &width, &height);
        return width == before.width && height == before.height;
    })) << "the window did not take the screen's size again";
    DestroyWindow(window);
    platform::test::MessagePump::UntilIdle();
}

TEST(SdlSoundSmokeTest, MixesAPlayingBufferIntoTheSoundOutput) {
    // SDL's disk driver writes what a sound card would play to a file, so no sound card is needed.
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const std::filesystem::path played = folder / "sdl_smoke_sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    const std::shared_ptr<platform::SdlBackend> backend = platform::SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no display: run under tests/fixtures/with_xvfb.sh";
    platform::SetBackend(backend);
    LPDIRECTSOUND device = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);

    // 1102 samples (50 ms) of 16-bit mono at half of full scale, played at half the output rate.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    const DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0, 2204, 0, &format};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    LPVOID samples = nullptr;
    DWORD bytes = 0;
    buffer->Lock(0, 0, &samples, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    for (DWORD offset = 0; offset < bytes; offset += 2)
        static_cast<BYTE*>(samples)[offset + 1] = 0x40;
    buffer->Unlock(samples, bytes, nullptr, 0);
    buffer->Play(0, 0, 0);
    DWORD status = DSBSTATUS_PLAYING;
    for (int wait = 0; wait < 200 && (status & DSBSTATUS_PLAYING); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetStatus(&status);
    }
    EXPECT_EQ(status, 0u);
    // The last release closes the output, which finishes the file.
    buffer->Release();
    device->Release();
    platform::SetBackend(nullptr);

    std::ifstream file(played, std::ios::binary);
    const std::vector<char> output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> frames(output.size() / 2);
    std::memcpy(frames.data(), output.data(), frames.size() * 2);
    int heard = 0;
    for (std::size_t frame = 0; frame + 1 < frames.size(); frame += 2)
        heard += frames[frame] == 16383 && frames[frame + 1] == 16383;
    EXPECT_EQ(heard, 2204);
}

TEST(SdlClipboardSmokeTest, ClipboardTextTravelsThroughTheDesktop) {
    const std::shared_ptr<platform::SdlBackend> backend = platform::SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no display: run under tests/fixtures/with_xvfb.sh";
    // The euro sign and the accented letter take the desktop's UTF-8 both ways.
    backend->SetClipboardText("Caf\xE9 \x80 5");
    EXPECT_EQ(backend->ClipboardText(), "Caf\xE9 \x80 5");
}

// A program a person starts shows its windows on the desktop the display variables name; tests and
// tools keep the headless back end unless CORVANE_BACKEND names another.
TEST(SdlBackendChoiceSmokeTest, AProgramThatPrefersTheDisplayGetsItWhenOneIsThere) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tests/fixtures/with_xvfb.sh";
    unsetenv("CORVANE_BACKEND");
    platform::SetBackend(nullptr);
    EXPECT_STREQ(platform::CurrentBackend()->Name(), "headless");

    platform::PreferDisplayBackend();
    platform::SetBackend(nullptr);
    EXPECT_STREQ(platform::CurrentBackend()->Name(), "sdl");

    setenv("CORVANE_BACKEND", "headless", 1);
    platform::SetBackend(nullptr);
    EXPECT_STREQ(platform::CurrentBackend()->Name(), "headless");
    unsetenv("CORVANE_BACKEND");
    platform::SetBackend(nullptr);
}

} // namespace
