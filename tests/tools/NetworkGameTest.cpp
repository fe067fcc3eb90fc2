#include "foundation/KSSystem.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/fixtures/OutputLines.h"
#include "tools/run_scenario/GameRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// The fixture battle played to its end by two machines over 127.0.0.1: run_scenario beside the
// test hosts it, this process joins. Once the last minute is confirmed the host goes, which the
// joining machine expects: it finishes well, without the lost-connection warning of a game cut short.
TEST(NetworkGame, AJoiningMachineSeesTheHostGoAtTheEndWithoutAWarning) {
    const std::string folder = KSSystem::GetProgramFolder().string();
    ChildProcess host(folder + "/run_scenario", {"--host", "0", folder + "/Scenarios/Fixture.crs"});
    const std::string listening = "Listening on port ";
    const auto announced =
        host.WaitForLine([&](const std::string& line) { return line.starts_with(listening); }, 10s);
    ASSERT_TRUE(announced.has_value());

    AlertCapture warnings(KSAlertImp::kWarning);
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode =
        RunScenario({"--join", "127.0.0.1:" + announced->substr(listening.size())}, folder, out, err);
    EXPECT_EQ(exitCode, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(warnings.texts, std::vector<std::string>{});
    const std::vector<std::string> lines = SplitLines(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end 1951-05-16 18:01");

    EXPECT_EQ(host.WaitForExit(10s), std::optional<int>(0));
    ASSERT_FALSE(host.Lines().empty());
    EXPECT_EQ(host.Lines().back(), lines.back());
}

// A game for two sets its scenario up in its own way: the host's default options, whose schedules
// are chosen with draws from the generator, and a person with the staff's support on each side.
// A game alone set up the same way plays the same battle, minute by minute, without the network.
TEST(NetworkGame, AGameAloneSetUpAsTwoPlaysTheBattleOfTheTwoMachines) {
    const std::string folder = KSSystem::GetProgramFolder().string();
    const std::vector<std::string> options{"--checksum", "--minutes", "120"};
    std::vector<std::string> hosting{"--host", "0"};
    hosting.insert(hosting.end(), options.begin(), options.end());
    ChildProcess host(folder + "/run_scenario", hosting);
    const std::string listening = "Listening on port ";
    const auto announced =
        host.WaitForLine([&](const std::string& line) { return line.starts_with(listening); }, 10s);
    ASSERT_TRUE(announced.has_value());
    std::vector<std::string> joining{"--join", "127.0.0.1:" + announced->substr(listening.size())};
    joining.insert(joining.end(), options.begin(), options.end());
    ChildProcess joiner(folder + "/run_scenario", joining);
    ASSERT_EQ(host.WaitForExit(60s), std::optional<int>(0));
    ASSERT_EQ(joiner.WaitForExit(10s), std::optional<int>(0));

    std::vector<std::string> alone{"--as-two"};
    alone.insert(alone.end(), options.begin(), options.end());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunScenario(alone, folder, out, err), 0) << err.str();
    const std::vector<std::string> checksums = LinesStartingWith(SplitLines(out.str()), "checksum ");
    EXPECT_EQ(checksums.size(), 120U);
    EXPECT_EQ(checksums, LinesStartingWith(host.Lines(), "checksum "));
}
