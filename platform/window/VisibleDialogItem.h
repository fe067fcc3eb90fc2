#pragma once

#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"

#include <string>

namespace platform {

// One visible child of a dialog's template, in dialog units.
inline DialogItemTemplate VisibleDialogItem(WORD id, const char* className, DWORD style, const char* text,
                                            short x, short y, short cx, short cy) {
    return {.id = id,
            .className = className,
            .style = WS_CHILD | WS_VISIBLE | style,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

} // namespace platform
