#pragma once

// The sample scenario beside the programs, opened as run_scenario opens it with its default
// options, started from the seed and played on the headless game loop for the minutes: the
// staff's benchmarks measure on the battle as the game has brought it along. Null, with the
// error, when the sample cannot be opened.
#include "foundation/KSSystem.h"
#include "tools/run_scenario/HeadlessGameLoop.h"
#include "tools/run_scenario/RunScenarioOptions.h"
#include "tools/run_scenario/ScenarioRun.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

inline std::unique_ptr<ScenarioRun> OpenPlayedSampleRun(int32_t seed, int32_t minutes, std::string& error) {
    RunScenarioOptions options;
    ParseRunScenarioOptions({}, KSSystem::GetProgramFolder(), options, error);
    std::unique_ptr<ScenarioRun> run = ScenarioRun::Open(options, error);
    if (!run)
        return nullptr;
    run->Start(seed);
    std::ostringstream warnings;
    HeadlessGameLoop loop(run->GetScenario(), run->GetScenarioDatabase(), warnings);
    for (int32_t minute = 0; minute < minutes; ++minute)
        loop.PlayMinute();
    return run;
}
