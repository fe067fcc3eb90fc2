// The game clock's minute: the fixture battle played on the game event thread at the fastest speed
// with the refresh pacing off, this thread draining the notifications as the interface does. What
// the clock adds to the simulation's own minute: the notifications and the hand-overs, after every
// sub-step while a listener takes them (argument 1, as the animations do), else at the minute's end
// alone (argument 0, as a run with nothing to show).
#include "foundation/KSObserver.h"
#include "foundation/KSRandom.h"
#include "foundation/ThreadResource.h"
#include "game/GameEventThread.h"
#include "game/GameSpeedManager.h"
#include "game/TestFile.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

namespace {

// Counts the minutes the clock has completed; takes the sub-steps too when asked to.
class MinuteCounter : public KSObserver {
public:
    explicit MinuteCounter(bool takesSubSteps) : m_takesSubSteps(takesSubSteps) {}

    void ReceiveNotification(int32_t code, void*) override {
        if (code == GameEventThread::kAfterMinute) {
            ++minutes;
        }
    }
    bool TakesQueued(int32_t code) const override {
        return code == GameEventThread::kAfterMinute || m_takesSubSteps;
    }

    int64_t minutes = 0;

private:
    bool m_takesSubSteps;
};

void BM_GameClockMinute(benchmark::State& state) {
    SampleBattleFixture battle;
    ScenScenario& root = battle.GetRoot();
    root.SetEndTime(root.GetStartTime() + KSDuration(365 * 24 * 60));
    battle.Open();
    KSRandom::Seed(1);
    root.StartGame();
    TestFile::Instance().SetFastMode(true);
    auto network = GNSinglePlayerNetwork::Create();
    KSSubject document;
    MinuteCounter counter(state.range(0) != 0);
    document.Attach(&counter);
    GameSpeedManager speed(0);
    speed.AddPlayer(0);
    speed.SetRequestedSpeed(0, GameSpeedManager::kFastest);
    ThreadResource stepLock;
    GameEventThread thread(speed, document, stepLock, root, battle.GetScenarioDatabase());
    thread.Start();
    for (auto _ : state) {
        const int64_t target = counter.minutes + 1;
        while (counter.minutes < target) {
            KSObserver::DrainQueue();
        }
    }
    thread.Stop();
    KSObserver::DrainQueue();
    TestFile::Instance().SetFastMode(false);
    state.counters["steps"] = thread.GetStepsPerMinute();
    state.counters["minutes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameClockMinute)
    ->ArgName("subSteps")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
