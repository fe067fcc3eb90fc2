#pragma once

// Copying a text into a caller's character buffer the platform's way: at most size - 1 characters
// and a terminator; the answer is the number of characters copied.

#include "platform/base/WinTypes.h"

#include <algorithm>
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

} // namespace user
