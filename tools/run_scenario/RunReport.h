#pragma once

#include "foundation/KSDateTime.h"

#include <cstdint>
#include <ostream>
#include <string>

class ScenScenario;

// The lines run_scenario prints. Fields are separated by single blanks; times read
// "YYYY-MM-DD HH:MM".

std::string FormatClock(const KSDateTime& time);
// The hour's line: the clock, then for each side in order its forces in contact (on the map and
// engaged within the last 10 minutes), routed (rout status 3 or 5) and destroyed, then the events
// run in the hour.
void PrintHourLine(std::ostream& out, const ScenScenario& scenario, int64_t eventsInHour);
// One line per side with its result level and victory percent, as the end-of-game dialog shows them.
void PrintOutcomeLines(std::ostream& out, const ScenScenario& scenario);
// One line per side with the enemy losses of the three kinds credited to it.
void PrintLossLines(std::ostream& out, const ScenScenario& scenario);
// "end" and the clock when the game ended; "Stopped:" and the clock when the run was cut short.
void PrintFinishLine(std::ostream& out, const ScenScenario& scenario);
void PrintChecksumLine(std::ostream& out, const KSDateTime& time, uint64_t checksum);
