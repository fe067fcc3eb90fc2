/*
 * Passes each tick of one timer to the credits list, then repaints the control; other timer ids
 * and a null control are ignored.
 */
#include "interface/frontend/KVAnimationTrigger.h"

#include "interface/frontend/KVScrollingCreditsControl.h"

KVAnimationTrigger::KVAnimationTrigger(KVScrollingCreditsControl* credits)
    : WGTimer([this](UINT_PTR id) { Advance(id); }), m_credits(credits) {}

void KVAnimationTrigger::Advance(UINT_PTR id) {
    if (id != kTimerId || m_credits == nullptr)
        return;
    m_credits->GetList().Tick();
    m_credits->Invalidate();
}
