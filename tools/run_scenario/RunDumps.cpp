/*
 * Writes the run's weather page and force pages through one shared sequence: open the page, let a
 * callback fill it, close it. The page being written is state behind the GameDump functions rather
 * than an object passed around, so each page is closed before the next one is opened. A failure
 * does not end the work; it is told on the error stream and folded into the single result.
 */
#include "tools/run_scenario/RunDumps.h"

#include "scenario/core/GameDump.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tools/run_scenario/RunScenarioOptions.h"

#include <system_error>
#include <vector>

namespace {
// Opens the page, writes it and closes it; false, telling which file, when nothing could be written.
template <class Write>
bool WritePage(const std::filesystem::path& path, Write write, std::ostream& err) {
    GameDumpOpen(path);
    // Read while the page is still open; the writing and the closing go ahead whatever the answer,
    // so that open and close stay paired.
    const bool writing = GameDumpIsWriting();
    write();
    GameDumpClose();
    if (!writing)
        err << "run_scenario: cannot write " << path.string() << '\n';
    return writing;
}

// The forces of the sides with the name or the full name, in side and list order.
std::vector<const ScenRealForce*> FindForcesNamed(const ScenScenario& scenario, const std::string& name) {
    std::vector<const ScenRealForce*> found;
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides()) {
        if (!side.Get())
            continue;
        // One test covers both names, so a force whose name and full name are equal is listed
        // once.
        for (const CKepIDPtr<ScenRealForce>& entry : side->GetForces())
            if (const ScenRealForce* force = entry.Get();
                force && (force->GetName() == name || force->GetFullName() == name))
                found.push_back(force);
    }
    return found;
}
} // namespace

bool WriteRunDumps(const ScenScenario& scenario, const RunScenarioOptions& options, std::ostream& err) {
    if (!options.dumpWeather && options.dumpForces.empty())
        return true;
    // With an error code the call reports a failure there instead of throwing a filesystem error.
    // A folder that could not be made then shows up as pages that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(options.dumpFolder, ignored);
    bool written = true;
    // The results are joined with &=, which does not short-circuit: a page is still attempted
    // after an earlier one has failed.
    if (options.dumpWeather)
        written &= WritePage(
            GetWeatherDumpPath(options.dumpFolder), [] { GameDumpWeather(); }, err);
    for (const std::string& name : options.dumpForces) {
        const std::vector<const ScenRealForce*> forces = FindForcesNamed(scenario, name);
        if (forces.empty()) {
            err << "run_scenario: no force is named " << name << '\n';
            written = false;
        }
        for (const ScenRealForce* force : forces)
            written &= WritePage(
                GetForceDumpPath(options.dumpFolder, *force), [force] { GameDumpForce(force); }, err);
    }
    return written;
}
