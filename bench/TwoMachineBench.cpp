// The whole sample battle on the game clock, the staff AI on both sides: played alone, and as a
// game for two over 127.0.0.1 with this process hosting and run_scenario beside it joining. Each
// reports game minutes per second; the game for two should keep at least 80% of the rate alone.
// Two machines have a processor each: pinned to two cores (taskset -c N,M), the game for two plays
// each machine on a core of its own, to be compared with the game alone pinned to one of them.
#include "foundation/KSSystem.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/TestFile.h"
#include "tools/run_scenario/GameRun.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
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

RunScenarioOptions OptionsOf(const std::vector<std::string>& arguments) {
    RunScenarioOptions options;
    std::string error;
    ParseRunScenarioOptions(arguments, KSSystem::GetProgramFolder(), options, error);
    return options;
}

// run_scenario beside this program, joining the host on the port; its process id.
pid_t SpawnJoiner(int port) {
    const std::string program = (KSSystem::GetProgramFolder() / "run_scenario").string();
    std::vector<std::string> arguments{program, "--join", "127.0.0.1:" + std::to_string(port)};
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

// While it lives, the joiner plays on the last core this thread may use and this thread, with the
// game clock's thread it starts, on the others: a lock-step minute then waits for the slower
// machine, not for the sum of both.
class SeparateCores {
public:
    explicit SeparateCores(pid_t joiner) {
        if (sched_getaffinity(0, sizeof m_original, &m_original) != 0 || CPU_COUNT(&m_original) < 2)
            return;
        int last = CPU_SETSIZE - 1;
        while (!CPU_ISSET(last, &m_original))
            --last;
        cpu_set_t joinerCores;
        CPU_ZERO(&joinerCores);
        CPU_SET(last, &joinerCores);
        cpu_set_t hostCores = m_original;
        CPU_CLR(last, &hostCores);
        m_separated = sched_setaffinity(joiner, sizeof joinerCores, &joinerCores) == 0 &&
                      sched_setaffinity(0, sizeof hostCores, &hostCores) == 0;
    }
    ~SeparateCores() {
        if (m_separated)
            sched_setaffinity(0, sizeof m_original, &m_original);
    }
    SeparateCores(const SeparateCores&) = delete;
    SeparateCores& operator=(const SeparateCores&) = delete;

    bool IsSeparated() const { return m_separated; }

private:
    cpu_set_t m_original{};
    bool m_separated = false;
};

int PortOf(const std::string& output) {
    const std::string prefix = "Listening on port ";
    const size_t at = output.find(prefix);
    return at == std::string::npos ? 0 : std::stoi(output.substr(at + prefix.size()));
}

void ReportMinutes(benchmark::State& state, const GameRun& run, double seconds) {
    state.counters["game_minutes_per_s"] = run.GetMinutesPlayed() / seconds;
}

void BM_SampleBattleAlone(benchmark::State& state) {
    TestFile::Instance().SetFastMode(true);
    const ScopedCurrentDirectory folder(KSSystem::GetProgramFolder().string());
    for (auto _ : state) {
        const RunScenarioOptions options = OptionsOf({});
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
        ReportMinutes(state, run,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_SampleBattleAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The set-up is outside the measure: from the host's start request to the host's last confirmed
// minute. The joining machine opens the game as it starts, inside the measure, but that fraction of
// a second is little beside the three days of the battle.
void BM_SampleBattleTwoMachines(benchmark::State& state) {
    TestFile::Instance().SetFastMode(true);
    const ScopedCurrentDirectory folder(KSSystem::GetProgramFolder().string());
    for (auto _ : state) {
        const RunScenarioOptions options = OptionsOf({"--host", "0"});
        std::ostringstream out;
        std::ostringstream err;
        auto run = std::make_unique<GameRun>(options, out, err);
        if (!run->Open()) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        const pid_t joiner = SpawnJoiner(PortOf(out.str()));
        const SeparateCores cores(joiner);
        state.counters["separate_cores"] = cores.IsSeparated() ? 1 : 0;
        if (joiner < 0 || !run->Start()) {
            state.SkipWithError(("the joiner could not start: " + err.str()).c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const bool played = run->Play();
        ReportMinutes(state, *run,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The host leaves, and with it the joiner.
        run.reset();
        int status = 0;
        waitpid(joiner, &status, 0);
        if (!played || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError(("the game for two failed: " + err.str()).c_str());
    }
}
BENCHMARK(BM_SampleBattleTwoMachines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
