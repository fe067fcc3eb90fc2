/*
 * Keeps the current working window as a plain pointer, which it does not own, and builds the
 * message text with its percentage.
 */
#include "foundation/KSWorkingWindow.h"

namespace {

KSWorkingWindow* g_currentWorkingWindow = nullptr;

} // namespace

KSWorkingWindow::~KSWorkingWindow() {
    // A window that was already replaced leaves its successor in place.
    if (g_currentWorkingWindow == this)
        g_currentWorkingWindow = nullptr;
}

void KSWorkingWindow::SetMessagePercent(const std::string& message, CKepFloat fraction) {
    SetMessage(MessageWithPercent(message, fraction));
}

std::string MessageWithPercent(const std::string& message, CKepFloat fraction) {
    const int32_t percent = ToInt(CKepFloat(100) * fraction);
    return message + " (" + std::to_string(percent) + "%)";
}

KSWorkingWindow* GetWorkingWindow() {
    return g_currentWorkingWindow;
}

void SetWorkingWindow(KSWorkingWindow* window) {
    g_currentWorkingWindow = window;
}
