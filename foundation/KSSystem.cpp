#include "foundation/KSSystem.h"

#include "foundation/InterfaceWakeHold.h"
#include "foundation/KSDataFolders.h"
#include "foundation/KSObserver.h"
#include "platform/base/Clock.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ThreadId.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/User.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The first user message plus one.
constexpr UINT kWakeMessage = WM_USER + 1;

// Static initialisation runs on the main thread.
const DWORD g_interfaceThreadId = GetCurrentThreadId();

std::atomic<bool> g_notificationsPending{false};

constinit KSInstallList<KSSystem> g_system;

// False when the message was the quit message; its code is then in quitCode.
bool PumpOneMessage(WPARAM& quitCode) {
    if (CWinApp* application = AfxGetApp()) {
        const bool pumped = application->PumpMessage() != FALSE;
        quitCode = application->m_msgCur.wParam;
        return pumped;
    }
    MSG message;
    if (!GetMessage(&message, nullptr, 0, 0)) {
        quitCode = message.wParam;
        return false;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
    return true;
}

// A worker queues notifications in bursts (every sub-step of a minute at once): one wake-up message
// waiting is enough, as the drain it leads to takes the whole queue.
void PostWakeMessage() {
    PostThreadMessageOnce(g_interfaceThreadId, kWakeMessage, 0, 0);
}

std::filesystem::path GetProgramFile() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetModuleFileName(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

Win32System g_win32System;

} // namespace

KSSystem::KSSystem() {
    g_system.Install(m_installed, this);
}

KSSystem::~KSSystem() {
    g_system.Withdraw(m_installed);
}

KSSystem* KSSystem::Instance() {
    return g_system.GetCurrent();
}

void KSSystem::WakeInterfaceThread() {
    // Raised before the message goes out: the interface thread may handle the message at once, and
    // must then see the flag.
    g_notificationsPending = true;
    InterfaceWakeHold::WakeOrHold(&PostWakeMessage);
}

void KSSystem::OnIdle() {
    // A minute of the fastest speed is told in one burst: the input that comes meanwhile is handled
    // between slices of its drain, and the rest follows at the next idle time.
    constexpr auto kDrainSlice = std::chrono::milliseconds(10);
    if (g_notificationsPending.exchange(false) &&
        !KSObserver::DrainQueue(std::chrono::steady_clock::now() + kDrainSlice))
        WakeInterfaceThread();
}

std::filesystem::path KSSystem::GetProgramFolder() {
    return GetProgramFile().parent_path();
}

bool KSSystem::ChooseFile(std::string& result, const std::string& title, int kind) {
    return ChooseDataFile(result, title, kind, true, "");
}

void Win32System::PumpPendingMessages() {
    Sleep(0);
    MSG waiting;
    while (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
        WPARAM quitCode = 0;
        if (!PumpOneMessage(quitCode)) {
            PostQuitMessage(static_cast<int>(quitCode));
            return;
        }
    }
}

void PumpPendingMessages() {
    if (KSSystem* system = KSSystem::Instance())
        system->PumpPendingMessages();
}
