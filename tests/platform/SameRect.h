#pragma once

#include "platform/base/WinTypes.h"

// All four edges equal.
inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
