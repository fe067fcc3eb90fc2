#pragma once

// Copying a text into a caller's character buffer the platform's way: at most size - 1 characters
// and a terminator; the answer is the number of characters copied.

#include "platform/base/WinTypes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace user {

inline int CopyToBuffer(std::string_view text, LPTSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// The same for a WM_GETTEXT-style message: the buffer's size in wParam, the buffer in lParam.
inline LRESULT CopyToMessageBuffer(std::string_view text, WPARAM size, LPARAM buffer) {
    return CopyToBuffer(text, reinterpret_cast<LPTSTR>(buffer),
                        static_cast<int>(std::min<WPARAM>(size, INT_MAX)));
}

} // namespace user
