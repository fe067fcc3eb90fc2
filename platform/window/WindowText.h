#pragma once

// A window's whole text as a string, however long it is, for callers that have no buffer of their own.

#include "platform/window/UserWindows.h"

#include <algorithm>
#include <string>

namespace platform {

inline std::string WindowText(HWND window) {
    const int length = std::max(0, GetWindowTextLength(window));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowText(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::clamp(copied, 0, length)));
    return text;
}

} // namespace platform
