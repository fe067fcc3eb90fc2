/*
 * Keeps a nesting depth and a list of waiting wakes for each thread, so no lock is needed.
 */
#include "foundation/InterfaceWakeHold.h"

#include <algorithm>

InterfaceWakeHold::Held& InterfaceWakeHold::ThisThread() {
    thread_local Held held;
    return held;
}

InterfaceWakeHold::InterfaceWakeHold() {
    ++ThisThread().depth;
}

InterfaceWakeHold::~InterfaceWakeHold() {
    Held& held = ThisThread();
    if (--held.depth > 0)
        return;
    std::vector<Wake> wakes;
    // Emptied before the calls, so a wake that opens a hold itself cannot change the list being
    // walked.
    wakes.swap(held.wakes);
    for (const Wake wake : wakes)
        wake();
}

void InterfaceWakeHold::WakeOrHold(Wake wake) {
    Held& held = ThisThread();
    if (held.depth == 0)
        wake();
    else if (std::ranges::find(held.wakes, wake) == held.wakes.end())
        held.wakes.push_back(wake);
}
