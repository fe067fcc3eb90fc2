#pragma once

#include "foundation/KSAnimation.h"

// The service before the game installs its sound service: silent.
class Win32DefaultAnimation : public KSAnimation {
public:
    void PlaySound(int32_t, int32_t) override {}
};
