/*
 * Makes platform service objects that the caller owns; the animation depends on which animation
 * factory is current at the call.
 */
#include "foundation/Win32Factory.h"

#include "foundation/KSAnimation.h"
#include "foundation/KSWaitCursor.h"
#include "foundation/Win32AnimationFactory.h"

std::unique_ptr<KSWaitCursorImp> Win32Factory::CreateWaitCursor() {
    return std::make_unique<Win32WaitCursor>();
}

std::unique_ptr<KSAnimation> Win32Factory::CreateAnimation() {
    return Win32AnimationFactory::GetCurrent().Create();
}
