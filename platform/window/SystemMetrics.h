#pragma once

// The system's sizes and colours: the classic look at 96 dots per inch and the classic colour scheme.
// The colour brushes are stock objects, made on first use.

#include "platform/window/UserMetrics.h"

namespace user {

class SystemMetrics {
public:
    static int Get(int index);
    // CLR_INVALID for an unknown index.
    static COLORREF Colour(int index);
    static HBRUSH Brush(int index);
    // A class background brush: a brush handle, or a COLOR_* index plus 1.
    static HBRUSH ClassBrush(HBRUSH background);
};

} // namespace user
