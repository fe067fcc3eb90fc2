// Shows the working window and the message boxes for a person to look at: nested working displays
// with percent messages for a few seconds, then an alert, a warning, an information box and the
// question whether to save, one after the other. Each box closes by itself after a few seconds when
// nobody answers it, so that the demo also ends on the headless back end.
//
// Runs on the SDL back end unless CORVANE_BACKEND names another; without a display it falls back to
// the headless one.

#include "foundation/KSAlert.h"
#include "foundation/KSApplication.h"
#include "foundation/KSWorkingWindow.h"
#include "foundation/KSWorkingWindowDisplay.h"
#include "platform/base/Clock.h"
#include "platform/framework/CWnd.h"
#include "platform/window/User.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* kWindowClass = "AlertDemoWindow";
constexpr UINT_PTR kCloseBoxTimer = 1;
constexpr UINT kBoxLifetime = 3000;
constexpr DWORD kStepTime = 120;
constexpr int kSteps = 12;

class DemoApplication : public KSApplication {
public:
    const char* GetTitle() const override { return "Corvane Ridge"; }
};

// Closing a box answers what its close button answers: OK or Cancel.
void CloseActiveBox(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND box = GetActiveWindow())
        PostMessage(box, WM_CLOSE, 0, 0);
}

bool CreateMainWindow(CWnd& window) {
    const WNDCLASS windowClass{0,       &DefWindowProc,
                               0,       0,
                               nullptr, LoadCursor(nullptr, IDC_ARROW),
                               nullptr, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1),
                               nullptr, kWindowClass};
    if (!RegisterClass(&windowClass))
        return false;
    if (!window.CreateEx(0, kWindowClass, "Corvane Ridge", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr))
        return false;
    window.UpdateWindow();
    return true;
}

// Work that takes a while, reported step by step as a share of the whole through the working-message
// stack, as the program reports it.
void Work(KSWorkingWindowDisplay& display, const std::string& message) {
    for (int step = 0; step <= kSteps; ++step) {
        display.SetText(MessageWithPercent(message, CKepFloat(step) / CKepFloat(kSteps)));
        Sleep(kStepTime);
    }
}

void ShowWorkingWindow() {
    KSWorkingWindowDisplay saving("Saving", "Saving the game");
    Work(saving, "Writing forces");
    {
        WorkingWindowDisplay loading("Loading", "Loading the map");
        Work(loading, "Reading terrain");
        loading.SetText("Building the movement grids");
        Sleep(kStepTime * kSteps);
    }
    // Back to the outer display with its last message.
    Sleep(kStepTime * kSteps);
}

void ShowBoxes(CWnd& mainWindow) {
    mainWindow.SetTimer(kCloseBoxTimer, kBoxLifetime, &CloseActiveBox);
    KSAlert("The map file is damaged and cannot be opened.");
    KSWarning("The scenario refers to an establishment that is missing.");
    KSInfo("Less than three points for MapArea");
    int answer = KSAskSave::kCancel;
    KSAskSave("The scenario has changed. Save the changes?", answer);
    mainWindow.KillTimer(kCloseBoxTimer);
    std::cout << "Save answer: " << answer << '\n';
}

} // namespace

int main() {
    setenv("CORVANE_BACKEND", "sdl", 0);
    DemoApplication application;
    CWnd mainWindow;
    if (!CreateMainWindow(mainWindow)) {
        std::cerr << "alertdemo: the main window cannot be made\n";
        return 1;
    }
    application.m_pMainWnd = &mainWindow;
    SetMainWindow(&mainWindow);
    ShowWorkingWindow();
    ShowBoxes(mainWindow);
    application.m_pMainWnd = nullptr;
    SetMainWindow(nullptr);
    mainWindow.DestroyWindow();
    return 0;
}
