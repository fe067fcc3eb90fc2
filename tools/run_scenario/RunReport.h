#pragma once

#include "foundation/KSDateTime.h"
#include "game/GameStepper.h"
#include "tools/run_scenario/AssaultWatch.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class ScenRealForce;
class ScenScenario;

// The lines run_scenario prints. Fields are separated by single blanks; times read
// "YYYY-MM-DD HH:MM".

inline constexpr int32_t kMinutesPerHour = 60;

std::string FormatClock(const KSDateTime& time);
// In contact: on the map and engaged within the last 10 minutes.
bool IsInContact(const ScenRealForce& force, const KSDateTime& now);
// Routed: on the map, routing or recovering from a rout.
bool IsRouted(const ScenRealForce& force);
// The hour's line: the clock, then for each side in order its forces in contact (on the map and
// engaged within the last 10 minutes), routed (rout status 3 or 5) and destroyed, then the events
// run in the hour.
void PrintHourLine(std::ostream& out, const ScenScenario& scenario, int64_t eventsInHour);
// One line per side, in side order, on its staff: "staff <side>: plans current=N future=N
// abandoned=N formations=N; tasks <Type>=N ...; events orders=N reassess=N move=N defend=N facing=N
// fire=N bombard=N rout=N; moved=N". Plans are counted by status over the op plans of its forces;
// formations are the current tasks holding a built formation; tasks the current tasks of its
// forces on the map by type, the name without blanks and types without tasks left out; events
// those the side's forces ran in the hour by kind; moved its forces that moved in the hour. When
// plans of the side's forces would deny crossing points, "; denied <Kind>=<preparation>/<work>"
// follows for each such crossing, the kind's name without blanks.
void PrintStaffLines(std::ostream& out, const ScenScenario& scenario,
                     const GameStepper::EventCounts& eventsInHour);
// One line for each assault taken: "assault <side> <force>: from <metres> m, contested <minutes> min,
// fighting <minutes> min, men <at start> -> <at the end>, on it clear <clock>, ended <clock>", the
// clocks of its first look on the cleared objective and of the look that saw its task over.
void PrintTakenAssaults(std::ostream& out, const std::vector<AssaultWatch::Taken>& taken);
// One line per side with its result level and victory percent, as the end-of-game dialog shows them.
void PrintOutcomeLines(std::ostream& out, const ScenScenario& scenario);
// One line per side: the men, vehicles and guns it lost, then those it inflicted on the enemy.
void PrintLossLines(std::ostream& out, const ScenScenario& scenario);
// One line per side: each of its objectives, whether it holds it at the end and how long it held it.
void PrintObjectiveLines(std::ostream& out, const ScenScenario& scenario);
// "end" and the clock when the game ended; "Stopped:" and the clock when the run was cut short.
// A game stopped by the network tells the document's message after the clock.
void PrintFinishLine(std::ostream& out, const ScenScenario& scenario, const std::string& stopMessage = {});
void PrintChecksumLine(std::ostream& out, const KSDateTime& time, uint64_t checksum);
