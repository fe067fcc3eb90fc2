#pragma once

// The operating-system services the logic needs. So far: waking the interface thread, the process's
// main thread, so that it delivers the notifications other threads queued for it.
class KSSystem {
public:
    // May be called from any thread.
    static void WakeInterfaceThread();
    // Called first in every idle call of the interface thread: delivers the queued notifications when
    // a wake asked for it.
    static void OnIdle();
};
