#pragma once

// The window and message-range filter of PeekMessage and GetMessage.

#include "platform/window/UserTypes.h"

namespace user {

struct MessageFilter {
    // Null: any window and thread messages; (HWND)-1: thread messages only; otherwise that window.
    HWND window = nullptr;
    // 0, 0: every message.
    UINT first = 0;
    UINT last = 0;

    bool TakesWindow(HWND candidate) const {
        if (!window)
            return true;
        if (window == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
            return candidate == nullptr;
        return candidate == window;
    }
    bool TakesMessage(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool Takes(const MSG& message) const {
        return TakesWindow(message.hwnd) && TakesMessage(message.message);
    }
    // Whether any message of first..last can pass.
    bool TakesAnyOf(UINT rangeFirst, UINT rangeLast) const {
        return (first == 0 && last == 0) || (first <= rangeLast && last >= rangeFirst);
    }
};

} // namespace user
