#pragma once

#include "persistence/CKepIDPtr.h"

class ScenEvent;

// The order in which queued events run: by due time, then by the order key within the minute, then
// by object ID, a null reference counting as -1. Two different stored events never tie, so a game
// run again from the same state, or on two machines, runs its events in the same order. Events are
// loaded to be compared; one that cannot be loaded compares as an unset time with key 0.
struct ScenEventCompare {
    bool operator()(const CKepIDPtr<ScenEvent>& a, const CKepIDPtr<ScenEvent>& b) const;
};
