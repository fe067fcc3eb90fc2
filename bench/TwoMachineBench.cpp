// The sample battle's first 240 minutes on the game clock, the staff AI on both sides: played
// alone, and as a game for two over 127.0.0.1 with this process hosting and run_scenario beside
// it joining. Each reports game minutes per second; the game for two should keep at least 80% of
// the single-player rate.
#include "foundation/KSSystem.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/TestFile.h"
#include "tools/run_scenario/GameRun.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int32_t kMinutes = 240;

RunScenarioOptions OptionsOf(const std::vector<std::string>& arguments) {
    RunScenarioOptions options;
    std::string error;
    ParseRunScenarioOptions(arguments, KSSystem::GetProgramFolder(), options, error);
    return options;
}

// run_scenario beside this program, joining the host on the port; its process id.
pid_t SpawnJoiner(int port) {
    const std::string program = (KSSystem::GetProgramFolder() / "run_scenario").string();
    std::vector<std::string> arguments{program, "--join", "127.0.0.1:" + std::to_string(port), "--minutes",
                                       std::to_string(kMinutes)};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Its lines would mix with the benchmark's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return failed == 0 ? child : -1;
}

int PortOf(const std::string& output) {
    const std::string prefix = "Listening on port ";
    const size_t at = output.find(prefix);
    return at == std::string::npos ? 0 : std::stoi(output.substr(at + prefix.size()));
}

void ReportMinutes(benchmark::State& state, double seconds) {
    state.counters["game_minutes_per_s"] = kMinutes / seconds;
}

void BM_SampleBattleAlone(benchmark::State& state) {
    TestFile::Instance().SetFastMode(true);
    const ScopedCurrentDirectory folder(KSSystem::GetProgramFolder().string());
    for (auto _ : state) {
        const RunScenarioOptions options = OptionsOf({"--minutes", std::to_string(kMinutes)});
        std::ostringstream out;
        std::ostringstream err;
        GameRun run(options, out, err);
        if (!run.Open() || !run.Start()) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!run.Play())
            state.SkipWithError(err.str().c_str());
        ReportMinutes(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SampleBattleAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The set-up and the joiner's start are outside the measure: from the host's start request to
// the host's last confirmed minute.
void BM_SampleBattleTwoMachines(benchmark::State& state) {
    TestFile::Instance().SetFastMode(true);
    const ScopedCurrentDirectory folder(KSSystem::GetProgramFolder().string());
    for (auto _ : state) {
        const RunScenarioOptions options = OptionsOf({"--host", "0", "--minutes", std::to_string(kMinutes)});
        std::ostringstream out;
        std::ostringstream err;
        auto run = std::make_unique<GameRun>(options, out, err);
        if (!run->Open()) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        const pid_t joiner = SpawnJoiner(PortOf(out.str()));
        if (joiner < 0 || !run->Start()) {
            state.SkipWithError(("the joiner could not start: " + err.str()).c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool played = run->Play();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The host leaves, and with it the joiner.
        run.reset();
        int status = 0;
        waitpid(joiner, &status, 0);
        if (!played || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError(("the game for two failed: " + err.str()).c_str());
        ReportMinutes(state, seconds);
    }
}
BENCHMARK(BM_SampleBattleTwoMachines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
