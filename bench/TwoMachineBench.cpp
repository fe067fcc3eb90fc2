// The whole sample battle on the game clock, the staff AI on both sides: as a game for two over
// 127.0.0.1, this process hosting and run_scenario beside it joining, and alone. Each reports game
// minutes per second; the game for two should keep at least 90% of the rate alone. Two machines have
// a processor each: pinned to two cores (taskset -c N,M), the game for two plays each machine on a
// core of its own, and a game alone plays on the host's core and again on the joining machine's. The
// cores of a shared machine need not run at one speed, and the pair goes no faster than the slower:
// its rate is to be read against the slower of the two games alone.
// The like-for-like game alone is the one set up as the game for two sets it up (--as-two): the same
// battle to the same checksums. The one-player game alone gives the second side a computer player
// and keeps the scenario's options: another battle, with fewer events to run.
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
#include <filesystem>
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

// The cores this process may use, split as two machines would have them: the joining machine on the
// last, the host on the others. A thread's cores are its own: the split is given to every thread of
// this process, those made before it as well (the host's socket watcher, made as the host starts
// listening, would otherwise run on either core), and threads made later take their maker's.
class SeparateCores {
public:
    // Where this process's threads run meanwhile: on the host's cores, or, for a game alone measured
    // on the joining machine's core, there.
    enum class Place { kHost, kJoiner };

    explicit SeparateCores(Place place = Place::kHost) {
        if (sched_getaffinity(0, sizeof m_original, &m_original) != 0 || CPU_COUNT(&m_original) < 2)
            return;
        int last = CPU_SETSIZE - 1;
        while (!CPU_ISSET(last, &m_original))
            --last;
        CPU_ZERO(&m_joiner);
        CPU_SET(last, &m_joiner);
        m_host = m_original;
        CPU_CLR(last, &m_host);
        m_separated = PinEveryThread(place == Place::kHost ? m_host : m_joiner);
    }
    ~SeparateCores() {
        if (m_separated)
            PinEveryThread(m_original);
    }
    SeparateCores(const SeparateCores&) = delete;
    SeparateCores& operator=(const SeparateCores&) = delete;

    bool IsSeparated() const { return m_separated; }
    // The joining machine's cores, for a process started from this thread while the function runs:
    // it is born on them, before it makes a thread of its own.
    template <class Start>
    auto OnJoinerCores(Start start) const {
        if (m_separated)
            sched_setaffinity(0, sizeof m_joiner, &m_joiner);
        auto result = start();
        if (m_separated)
            sched_setaffinity(0, sizeof m_host, &m_host);
        return result;
    }

private:
    static bool PinEveryThread(const cpu_set_t& cores) {
        bool pinned = true;
        for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task"))
            pinned =
                sched_setaffinity(std::stoi(thread.path().filename().string()), sizeof cores, &cores) == 0 &&
                pinned;
        return pinned;
    }

    cpu_set_t m_original{};
    cpu_set_t m_host{};
    cpu_set_t m_joiner{};
    bool m_separated = false;
};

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

int PortOf(const std::string& output) {
    const std::string prefix = "Listening on port ";
    const size_t at = output.find(prefix);
    return at == std::string::npos ? 0 : std::stoi(output.substr(at + prefix.size()));
}

void ReportMinutes(benchmark::State& state, const GameRun& run, double seconds) {
    state.counters["game_minutes_per_s"] = run.GetMinutesPlayed() / seconds;
}

void BM_SampleBattleAlone(benchmark::State& state, const std::vector<std::string>& arguments,
                          SeparateCores::Place place) {
    TestFile::Instance().SetFastMode(true);
    const ScopedCurrentDirectory folder(KSSystem::GetProgramFolder().string());
    for (auto _ : state) {
        const RunScenarioOptions options = OptionsOf(arguments);
        std::ostringstream out;
        std::ostringstream err;
        const SeparateCores cores(place);
        state.counters["separate_cores"] = cores.IsSeparated() ? 1 : 0;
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
BENCHMARK_CAPTURE(BM_SampleBattleAlone, as_two, std::vector<std::string>{"--as-two"},
                  SeparateCores::Place::kHost)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleBattleAlone, as_two_on_joiner_core, std::vector<std::string>{"--as-two"},
                  SeparateCores::Place::kJoiner)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SampleBattleAlone, one_player, std::vector<std::string>{}, SeparateCores::Place::kHost)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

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
        const SeparateCores cores;
        state.counters["separate_cores"] = cores.IsSeparated() ? 1 : 0;
        auto run = std::make_unique<GameRun>(options, out, err);
        if (!run->Open()) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        const pid_t joiner = cores.OnJoinerCores([&] { return SpawnJoiner(PortOf(out.str())); });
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
