// Runs in a real X server (xvfb-run): the SDL2 back end shows a window, its picture is taken, and
// the program quits.

#include "platform/backend/SdlBackend.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/User.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
