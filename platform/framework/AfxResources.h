#pragma once

// The framework's resource chain for code that loads resources itself: which module holds a resource.

#include "platform/window/UserTypes.h"

// The first module along the resource chain (the program, then the libraries in the order they
// registered) that holds the resource of that kind (RT_*), or null when none does.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
