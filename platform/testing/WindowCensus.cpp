/*
 * Walks the window tree and the calling thread's timers and turns each into a line of text. Take
 * sorts the lists at the end, so two censuses compare equal whatever the stacking or timer order
 * was. Equal names are kept as separate entries, so a second window of the same name still makes a
 * difference.
 */
#include "platform/testing/WindowCensus.h"

#include "platform/window/ThreadQueue.h"
#include "platform/window/User.h"

#include <algorithm>

namespace platform::test {

namespace {

std::string ClassOf(HWND window) {
    // The buffer starts zeroed, so a call that writes nothing gives an empty name; longer names
    // are cut to 255 characters.
    char name[256] = {};
    GetClassName(window, name, sizeof name);
    return name;
}

std::string CaptionOf(HWND window) {
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

void CountChildren(HWND parent, std::vector<std::string>& children) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(ClassOf(parent) + " > " + ClassOf(child) + " #" +
                           std::to_string(GetDlgCtrlID(child)));
        // An entry names only the direct parent, so a grandchild is listed under the child and not
        // under the top-level window.
        CountChildren(child, children);
    }
}

void AppendList(std::string& text, const char* heading, const std::vector<std::string>& entries) {
    text += heading;
    text += ":\n";
    for (const std::string& entry : entries)
        text += "  " + entry + "\n";
}

} // namespace

WindowCensus WindowCensus::Take() {
    WindowCensus census;
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        census.topLevel.push_back(ClassOf(window) + " \"" + CaptionOf(window) + "\"");
        CountChildren(window, census.children);
    }
    for (const auto& [window, id] : user::QueueRegistry::Instance().Current()->Timers().List())
        census.timers.push_back((window ? ClassOf(window) : std::string("thread")) + " #" +
                                std::to_string(id));
    // Pointers are listed because a list of the vectors themselves would sort copies.
    for (std::vector<std::string>* list : {&census.topLevel, &census.children, &census.timers})
        std::sort(list->begin(), list->end());
    return census;
}

std::string Describe(const WindowCensus& census) {
    std::string text;
    AppendList(text, "top-level windows", census.topLevel);
    AppendList(text, "child windows", census.children);
    AppendList(text, "timers", census.timers);
    return text;
}

} // namespace platform::test
