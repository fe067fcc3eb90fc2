/*
 * Holds the process's one current animation factory. A silent one is made whenever none is set, so
 * GetCurrent has a factory to return; replacing the factory ends the life of references obtained
 * earlier.
 */
#include "foundation/Win32AnimationFactory.h"

#include "foundation/Win32DefaultAnimation.h"

namespace {
std::unique_ptr<Win32AnimationFactory> g_currentAnimationFactory;
} // namespace

Win32AnimationFactory& Win32AnimationFactory::GetCurrent() {
    if (!g_currentAnimationFactory)
        g_currentAnimationFactory = std::make_unique<Win32AnimationFactory>();
    return *g_currentAnimationFactory;
}

std::unique_ptr<KSAnimation> Win32AnimationFactory::Create() {
    return std::make_unique<Win32DefaultAnimation>();
}

void SetAnimationFactory(std::unique_ptr<Win32AnimationFactory> factory) {
    g_currentAnimationFactory = std::move(factory);
}
