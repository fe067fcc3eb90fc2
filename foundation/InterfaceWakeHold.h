#pragma once

#include <vector>

// A worker that tells the interface thread several things in one piece of work holds the wake-ups
// meanwhile: told one at a time, each would switch to the interface thread and back, and on a busy
// processor a switch costs more than the telling. While a hold lives on a thread, the wakes asked
// for there wait until the outermost hold ends, and each then runs once, in the order first asked.
class InterfaceWakeHold {
public:
    // Wakes the interface thread when what it was woken for still waits: by the time a held wake
    // runs, the interface thread may have handled it already, woken by another.
    using Wake = void (*)();

    InterfaceWakeHold();
    ~InterfaceWakeHold();
    InterfaceWakeHold(const InterfaceWakeHold&) = delete;
    InterfaceWakeHold& operator=(const InterfaceWakeHold&) = delete;

    // Runs the wake now, or, under a hold on the calling thread, when the outermost hold ends.
    static void WakeOrHold(Wake wake);

private:
    struct Held {
        int depth = 0;
        std::vector<Wake> wakes;
    };
    static Held& ThisThread();
};
