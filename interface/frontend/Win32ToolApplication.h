#pragma once

#include "foundation/KSApplication.h"

// The application object between the foundation's and the game's; it adds nothing of its own.
class Win32ToolApplication : public KSApplication {
public:
    using KSApplication::KSApplication;
};
