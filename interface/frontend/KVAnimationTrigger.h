#pragma once

// The hidden window whose timer drives the about box's credits: every tick of timer 2002 moves the
// list on and has the credits control redrawn.

#include "datawindows/WGTimer.h"

class KVScrollingCreditsControl;

class KVAnimationTrigger : public WGTimer {
public:
    static constexpr UINT_PTR kTimerId = 2002;
    static constexpr UINT kPeriod = 40;

    explicit KVAnimationTrigger(KVScrollingCreditsControl* credits);

private:
    void Advance(UINT_PTR id);

    KVScrollingCreditsControl* m_credits;
};
