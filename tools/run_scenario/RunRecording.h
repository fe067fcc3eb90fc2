#pragma once

#include <filesystem>
#include <string>

class ScenScenario;

// The statistics and recording file of a run: the statistics header, the scenario's settings when
// the game starts, and how it finished, a result of the player's side or a stop before the end.
// The player's side is that of the scenario's first command.
class RunRecording {
public:
    // False, with the reason, when the file cannot be written.
    static bool Start(const std::filesystem::path& file, const ScenScenario& scenario,
                      const std::filesystem::path& scenarioFile, std::string& error);
    static void Finish(const ScenScenario& scenario);
};
