#pragma once

// Window classes for framework windows that need no class of their own.

#include "platform/window/UserTypes.h"

// A class with the style, cursor, background brush and icon, registered on the first call with these
// values and named after them: the same values give the same name. The name lives as long as the
// process; null when the class cannot be registered.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
