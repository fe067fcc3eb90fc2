#pragma once

#include <ostream>

class ScenScenario;
struct RunScenarioOptions;

// Writes the pages the options ask for into the dump folder (made if missing): the weather, and
// each force of a name asked for. A file that cannot be written, or a name no force has, is told on
// the error stream; false then.
bool WriteRunDumps(const ScenScenario& scenario, const RunScenarioOptions& options, std::ostream& err);
