#pragma once

#include "platform/window/VisibleDialogItem.h"

// One visible child of a set-up dialog's template, in dialog units.
inline platform::DialogItemTemplate GNDialogItem(WORD id, const char* className, DWORD style,
                                                 const char* text, short x, short y, short cx, short cy) {
    return platform::VisibleDialogItem(id, className, style, text, x, y, cx, cy);
}

// A one-line text without an id of its own.
inline platform::DialogItemTemplate GNDialogLabel(const char* text, short x, short y, short cx,
                                                  DWORD align = SS_LEFT, WORD id = 0xFFFF) {
    return GNDialogItem(id, "Static", align, text, x, y, cx, 8);
}
