/*
 * Keeps a stack of working messages and mirrors its top entry to the current working window. The
 * stack is kept even while there is no window, so that pushes and pops stay paired. Each change
 * ends by pumping the waiting messages, which lets the window paint.
 */
#include "foundation/KSWorkingWindowDisplay.h"

#include "foundation/KSSystem.h"
#include "foundation/KSWorkingWindow.h"

#include <vector>

namespace {

struct WorkingEntry {
    std::string title = "Working";
    std::string text = "Please wait...";
    std::string message = "Working...";
};

std::vector<WorkingEntry>& Stack() {
    static std::vector<WorkingEntry> stack;
    return stack;
}

} // namespace

KSWorkingWindowDisplay::KSWorkingWindowDisplay(const std::string& title, const std::string& text) {
    KSWorkingWindow* window = GetWorkingWindow();
    if (Stack().empty() && window)
        window->Show();
    // The entry starts with the default message, which comes back after an inner display ends if
    // SetText was not called before.
    Stack().push_back(WorkingEntry{title, text});
    if (window)
        window->SetTitle(title, text);
    // The window paints before the caller's long work keeps the interface thread busy.
    PumpPendingMessages();
}

KSWorkingWindowDisplay::~KSWorkingWindowDisplay() {
    Pop();
}

void KSWorkingWindowDisplay::SetText(const std::string& message) {
    Stack().back().message = message;
    if (KSWorkingWindow* window = GetWorkingWindow())
        window->SetMessage(message);
    PumpPendingMessages();
}

void KSWorkingWindowDisplay::Pop() {
    std::vector<WorkingEntry>& stack = Stack();
    // This takes whatever entry is on top, so displays must end in the reverse order of their
    // construction, as nested scopes do.
    stack.pop_back();
    if (KSWorkingWindow* window = GetWorkingWindow()) {
        if (stack.empty()) {
            window->Hide();
        } else {
            window->SetTitle(stack.back().title, stack.back().text);
            window->SetMessage(stack.back().message);
        }
    }
    PumpPendingMessages();
}
