#pragma once

#include "foundation/KSFactory.h"

// The platform factory. The program's one instance is a static object beside the process-wide
// factory pointer (KSFactory.cpp), so it is the factory before main runs.
class Win32Factory : public KSFactory {
public:
    std::unique_ptr<KSWaitCursorImp> CreateWaitCursor() override;
    // What the current animation factory makes.
    std::unique_ptr<KSAnimation> CreateAnimation() override;
};
