#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The command line of run_scenario:
//   run_scenario [SCENARIO | --resume FILE] [--map FILE] [--estab FILE] [--minutes N] [--seed S]
//                [--checksum] [--staff] [--audit] [--as-two] [--record FILE] [--save-at MINUTE FILE]
//                [--dump-weather] [--dump-force NAME]...
//                [--host PORT | --join ADDRESS[:PORT]] [--desync-at MINUTE] [--chat TEXT]
// with the options before or after the scenario. Without a scenario it plays the sample battle
// beside the program; without a map or establishment, those the scenario names in the data folder.
// The dumps go to the folder "Dump" beside the program.
struct RunScenarioOptions {
    std::filesystem::path dataFolder;
    std::filesystem::path scenario;
    // A saved game to play on instead of the scenario.
    std::optional<std::filesystem::path> resume;
    std::optional<std::filesystem::path> map;
    std::optional<std::filesystem::path> establishment;
    // Stop after this many game minutes; without it the game runs to its end.
    std::optional<int32_t> minutes;
    // Save the game when this many minutes have been played, and play on.
    std::optional<int32_t> saveAtMinute;
    std::filesystem::path saveFile;
    int32_t seed = 1;
    // Print the checksum of the whole scenario after every minute.
    bool checksum = false;
    // After each hour's line, one line per side on its staff: plans, tasks, events and movement.
    bool staff = false;
    // Look at the battle every minute for what a wargamer would not believe, and print the figures
    // at the end; the run fails when the battle does not pass.
    bool audit = false;
    // Set the scenario up as a game for two does, and play it alone: the battle the two machines
    // play, without the network between them.
    bool asTwo = false;
    // Write the statistics and recording file of the run.
    std::optional<std::filesystem::path> record;
    // At the end of the run, write the weather and the named forces as pages into the dump folder.
    bool dumpWeather = false;
    std::vector<std::string> dumpForces;
    std::filesystem::path dumpFolder;
    // A game for two: this machine hosts it on the port (0: one the system picks), or joins the host
    // at the address; each person's side is played by the staff.
    std::optional<int32_t> hostPort;
    std::optional<std::string> joinAddress;
    // A test of the lock-step: one extra draw from the game's generator after that minute.
    std::optional<int32_t> desyncAt;
    // A game for two: a chat line sent to everyone once the other machine's person has logged in.
    // Every chat line this machine receives is printed as "chat " and the line.
    std::optional<std::string> chat;

    bool IsNetworkGame() const { return hostPort.has_value() || joinAddress.has_value(); }

    // The map and establishment given, or else the sample data's.
    std::filesystem::path MapFile() const;
    std::filesystem::path EstablishmentFile() const;
    // The file the game opens: the saved game to resume, or else the scenario.
    const std::filesystem::path& GameFile() const { return resume ? *resume : scenario; }
};

// The options of the arguments that follow the program's name, with the data folder beside the
// program for the files not named. False, with the reason in one line, for a bad argument.
bool ParseRunScenarioOptions(const std::vector<std::string>& arguments,
                             const std::filesystem::path& dataFolder, RunScenarioOptions& options,
                             std::string& error);
