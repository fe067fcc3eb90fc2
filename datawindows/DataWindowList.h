#pragma once

// What the data windows share: the process-wide list of the open windows of a kind, in the order of
// opening, and the one registration of their closing with the scenario document's close callbacks.

#include "game/ScenarioDocument.h"

#include <vector>

template <class Window>
std::vector<Window*>& OpenWindowList() {
    static std::vector<Window*> windows;
    return windows;
}

// Registers closeAll to run whenever a scenario document closes, once for the process.
template <void (*closeAll)()>
void RegisterCloseAllOnce() {
    [[maybe_unused]] static const bool registered = [] {
        ScenarioDocument::AddGlobalCallback([](ScenarioDocument&) { closeAll(); });
        return true;
    }();
}
