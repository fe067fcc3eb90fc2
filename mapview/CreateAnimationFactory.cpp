/*
 * Installs an animation factory built around Win32DirectXAnimation as the game's own.
 */
#include "mapview/CreateAnimationFactory.h"

#include "foundation/Win32AnimationFactory.h"
#include "mapview/Win32DirectXAnimation.h"

void CreateAnimationFactory() {
    SetAnimationFactory(std::make_unique<Win32AnimationFactoryImp<Win32DirectXAnimation>>());
}
