#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"

// The four phases of a single-axis attack (approach, form-up, assault, reorganisation) laid end to
// end while they are timed together. An end is inclusive: a phase of d minutes from s ends at
// s + d - 1 and the next starts at s + d. Lives for one scheduling call.
struct AttackTimetable {
    KSDateTime earliest;
    KSDateTime deadline;
    KSDateTime hHour;
    bool hasHHour = false;
    bool approachPresent = true;
    KSDateTime approachStart;
    KSDateTime approachEnd;
    KSDuration approachDuration;
    KSDuration approachMinimum;
    KSDateTime formUpStart;
    KSDateTime formUpEnd;
    KSDuration formUpDuration;
    KSDuration formUpMinimum;
    KSDateTime assaultStart;
    KSDateTime assaultEnd;
    KSDuration assaultDuration;
    bool reorgPresent = true;
    KSDateTime reorgStart;
    KSDateTime reorgEnd;
    KSDuration reorgDuration;
    // A phase had to be held at one minute where the shortage would have left it none: the
    // phases then overrun the H-hour or the deadline.
    bool overrun = false;

    // The minutes from the earliest start to the deadline, both inclusive.
    KSDuration GetSpan() const { return (deadline + KSDuration(1)) - earliest; }
};
