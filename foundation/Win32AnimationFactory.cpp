#include "foundation/Win32AnimationFactory.h"

#include "foundation/Win32DefaultAnimation.h"

namespace {
std::unique_ptr<Win32AnimationFactory> g_current;
} // namespace

Win32AnimationFactory& Win32AnimationFactory::GetCurrent() {
    if (!g_current)
        g_current = std::make_unique<Win32AnimationFactory>();
    return *g_current;
}

std::unique_ptr<KSAnimation> Win32AnimationFactory::Create() {
    return std::make_unique<Win32DefaultAnimation>();
}

void SetAnimationFactory(std::unique_ptr<Win32AnimationFactory> factory) {
    g_current = std::move(factory);
}
