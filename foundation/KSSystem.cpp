#include "foundation/KSSystem.h"

#include "foundation/KSObserver.h"
#include "platform/base/ThreadId.h"
#include "platform/window/User.h"

#include <atomic>

namespace {

// The first user message plus one.
constexpr UINT kWakeMessage = WM_USER + 1;

// Static initialisation runs on the main thread.
const DWORD g_interfaceThreadId = GetCurrentThreadId();

std::atomic<bool> g_notificationsPending{false};

} // namespace

void KSSystem::WakeInterfaceThread() {
    // Raised before the message goes out: the interface thread may handle the message at once, and
    // must then see the flag.
    g_notificationsPending = true;
    PostThreadMessage(g_interfaceThreadId, kWakeMessage, 0, 0);
}

void KSSystem::OnIdle() {
    if (g_notificationsPending.exchange(false))
        KSObserver::DrainQueue();
}
