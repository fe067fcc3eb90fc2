#pragma once

// What of the window system lives at a moment: every window, named by its place, class, id and
// caption, and every timer of the calling thread, named by its window's class and its id. Names, not
// handles, so that a test can compare the program before and after a step that destroys a window
// and makes its like again.

#include <string>
#include <vector>

namespace platform::test {

struct WindowCensus {
    // "class \"caption\"" for every top-level window.
    std::vector<std::string> topLevel;
    // "parent class > class #id" for every child window at any depth.
    std::vector<std::string> children;
    // "class #id" for a window's timer, "thread #id" for a thread timer.
    std::vector<std::string> timers;

    // Each list sorted.
    static WindowCensus Take();

    bool operator==(const WindowCensus&) const = default;
};

// One entry a line, for a failure message.
std::string Describe(const WindowCensus& census);

} // namespace platform::test
