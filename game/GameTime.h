#pragma once

#include "foundation/KSDateTime.h"

#include <string>

// Game time as the player reads and types it: "Day 2, 14:05", day 1 being the calendar day on which
// the scenario starts. Without a scenario the start is taken as given.

// The text of a game time of a scenario that starts at start.
std::string FormatGameTime(const KSDateTime& time, const KSDateTime& start);
// The same against the current scenario's start.
std::string FormatGameTime(const KSDateTime& time);

// "Day d, h:mm" in any letter case, blanks allowed around every part; false, leaving time as it
// was, when the text is not of that form or names day 0, an hour above 23 or a minute above 59.
bool ParseGameTime(const std::string& text, const KSDateTime& start, KSDateTime& time);
bool ParseGameTime(const std::string& text, KSDateTime& time);

// The current scenario's time, or minute 0 when no scenario is open.
KSDateTime CurrentGameTime();
