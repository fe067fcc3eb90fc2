// The scenario's event queue at the sizes a game reaches: one event scheduled and the front event
// taken off, the queue's steady work, with a thousand to a hundred thousand events pending.
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenWeatherEvent.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {
// Due times spread over a day, the same for every run.
class DueTimes {
public:
    int32_t Next() {
        m_state = m_state * 1103515245U + 12345U;
        return kFirstMinute + static_cast<int32_t>((m_state >> 8) % 1440U);
    }

private:
    static constexpr int32_t kFirstMinute = 25000000;
    uint32_t m_state = 1;
};

void BM_ScheduleAndTakeFront(benchmark::State& state) {
    CKepDatabase database;
    auto* root = new ScenScenario;
    database.Add(root);
    DueTimes times;
    for (int64_t index = 0; index < state.range(0); ++index) {
        auto* event = new ScenWeatherEvent;
        database.Add(event);
        event->SetTime(KSDateTime::FromMinutes(times.Next()));
        root->ScheduleEvent(event);
    }
    // The front event leaves the queue and comes back later in the day, as a recurring event does.
    for (auto _ : state) {
        ScenEvent* front = root->GetEventQueue().begin()->Get();
        root->UnscheduleEvent(front);
        front->SetTime(KSDateTime::FromMinutes(times.Next()));
        root->ScheduleEvent(front);
    }
    state.counters["queued"] = static_cast<double>(root->GetEventQueue().size());
}
BENCHMARK(BM_ScheduleAndTakeFront)->Arg(1000)->Arg(10000)->Arg(100000);
} // namespace

BENCHMARK_MAIN();
