#include "foundation/KSSystem.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/ChildProcess.h"
#include "tools/run_scenario/GameRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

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
    const std::vector<std::string> lines = LinesOf(out.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end 1951-05-16 18:01");

    EXPECT_EQ(host.WaitForExit(10s), std::optional<int>(0));
    ASSERT_FALSE(host.Lines().empty());
    EXPECT_EQ(host.Lines().back(), lines.back());
}
