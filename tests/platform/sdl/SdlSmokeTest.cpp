// Runs in a real X server (xvfb-run): the SDL2 back end shows a window, its picture is taken, and
// the program quits; clipboard text travels through the desktop; a sound plays through SDL's mixing
// into a file.

#include "platform/backend/SdlBackend.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/media/DSound.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <chrono>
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
    return DefWindowProc(window, message, wParam, lParam);
}

TEST(SdlBackendSmokeTest, ShowsAWindowTakesItsPictureAndQuits) {
    const std::shared_ptr<platform::SdlBackend> backend = platform::SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no display: run under xvfb-run";
    platform::SetBackend(backend);
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &GreenWindowProcedure;
    windowClass.lpszClassName = "SmokeWindow";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    HWND window = CreateWindowEx(0, "SmokeWindow", "Smoke", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND button = CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 110, 150, 80,
                                 24, window, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    platform::test::MessagePump::UntilIdle();
    EXPECT_GT(backend->PresentCount(), 0);
    EXPECT_EQ(backend->ShownPixel(120, 120), kGreen);
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "sdl_smoke.png").string()));
    DestroyWindow(window);
    PostQuitMessage(0);
    EXPECT_EQ(platform::test::MessagePump::UntilIdle().quitCode, 0);
    platform::SetBackend(nullptr);
}

TEST(SdlBackendSmokeTest, MixesAPlayingBufferIntoTheSoundOutput) {
    // SDL's disk driver writes what a sound card would play to a file, so no sound card is needed.
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const std::filesystem::path played = folder / "sdl_smoke_sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
    const std::shared_ptr<platform::SdlBackend> backend = platform::SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no display: run under xvfb-run";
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

TEST(SdlBackendSmokeTest, ClipboardTextTravelsThroughTheDesktop) {
    const std::shared_ptr<platform::SdlBackend> backend = platform::SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no display: run under xvfb-run";
    // The euro sign and the accented letter take the desktop's UTF-8 both ways.
    backend->SetClipboardText("Caf\xE9 \x80 5");
    EXPECT_EQ(backend->ClipboardText(), "Caf\xE9 \x80 5");
}

} // namespace
