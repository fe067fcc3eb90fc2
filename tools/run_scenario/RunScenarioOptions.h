#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The command line of run_scenario:
//   run_scenario [SCENARIO] [--map FILE] [--estab FILE] [--minutes N] [--seed S] [--checksum]
//                [--record FILE]
//                [--dump-weather] [--dump-force NAME]...
// with the options before or after the scenario. Files not named are the sample data beside the
// program; the dumps go to the folder "Dump" beside it.
struct RunScenarioOptions {
    std::filesystem::path scenario;
    std::filesystem::path map;
    std::filesystem::path establishment;
    // Stop after this many game minutes; without it the game runs to its end.
    std::optional<int32_t> minutes;
    int32_t seed = 1;
    // Print the checksum of the whole scenario after every minute.
    bool checksum = false;
    // Write the statistics and recording file of the run.
    std::optional<std::filesystem::path> record;
    // At the end of the run, write the weather and the named forces as pages into the dump folder.
    bool dumpWeather = false;
    std::vector<std::string> dumpForces;
    std::filesystem::path dumpFolder;
};

// The options of the arguments that follow the program's name, with the data folder beside the
// program for the files not named. False, with the reason in one line, for a bad argument.
bool ParseRunScenarioOptions(const std::vector<std::string>& arguments,
                             const std::filesystem::path& dataFolder, RunScenarioOptions& options,
                             std::string& error);
