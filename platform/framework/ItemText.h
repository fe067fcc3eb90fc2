#pragma once

// What list boxes and combo boxes share: an item's text read into a CString through the length and
// text messages of the control.

#include "platform/base/CString.h"
#include "platform/window/User.h"

namespace framework {

// An item's text as a message parameter.
inline LPARAM TextParameter(LPCTSTR text) {
    return reinterpret_cast<LPARAM>(text);
}

// Empty when the index is bad.
inline void ReadItemText(HWND control, UINT lengthMessage, UINT textMessage, int index, CString& text) {
    const auto length = static_cast<int>(SendMessage(control, lengthMessage, static_cast<WPARAM>(index), 0));
    if (length < 0) {
        text.Empty();
        return;
    }
    SendMessage(control, textMessage, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer(length);
}

} // namespace framework
