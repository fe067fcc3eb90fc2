// The game clock's minute: the fixture battle played on the game event thread at the fastest speed
// with the refresh pacing off, this thread draining the notifications as the interface does. What
// the clock adds to the simulation's own minute: the sub-steps' notifications and the hand-over
// after each of them.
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

// Counts the minutes the clock has completed.
class MinuteCounter : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void*) override {
        if (code == GameEventThread::kAfterMinute) {
            ++minutes;
        }
    }

    int64_t minutes = 0;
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
    MinuteCounter counter;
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
BENCHMARK(BM_GameClockMinute)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
