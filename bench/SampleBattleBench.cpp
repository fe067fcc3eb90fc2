// The README's main job: the sample battle played to its end on the game clock, the staff AI on
// both sides, at the fastest speed with the refresh pacing off, this thread taking the clock's
// notifications as run_scenario does: nothing animates, so the clock hands over to it at the end of
// each minute, not after every sub-step. The start (the three files opened and checked, every
// object read, the game begun) is timed apart from the play.
#include "foundation/KSSystem.h"
#include "game/TestFile.h"
#include "tools/run_scenario/GameRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace {

// The sample battle as run_scenario opens it without arguments.
class SampleBattleRun {
public:
    SampleBattleRun() {
        std::string error;
        ParseRunScenarioOptions({}, KSSystem::GetProgramFolder(), m_options, error);
        m_run = std::make_unique<GameRun>(m_options, m_out, m_err);
    }

    bool Start() { return m_run->Open() && m_run->Start(); }
    GameRun& Run() { return *m_run; }
    std::string Errors() const { return m_err.str(); }

private:
    RunScenarioOptions m_options;
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<GameRun> m_run;
};

void BM_SampleBattleStart(benchmark::State& state) {
    for (auto _ : state) {
        auto battle = std::make_unique<SampleBattleRun>();
        if (!battle->Start()) {
            state.SkipWithError(battle->Errors().c_str());
            return;
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SampleBattleStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SampleBattlePlay(benchmark::State& state) {
    TestFile::Instance().SetFastMode(true);
    int64_t minutes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SampleBattleRun battle;
        if (!battle.Start()) {
            state.SkipWithError(battle.Errors().c_str());
            break;
        }
        state.ResumeTiming();
        if (!battle.Run().Play()) {
            state.SkipWithError(battle.Errors().c_str());
            break;
        }
        minutes += battle.Run().GetMinutesPlayed();
    }
    TestFile::Instance().SetFastMode(false);
    state.counters["game minutes/s"] =
        benchmark::Counter(static_cast<double>(minutes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleBattlePlay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
