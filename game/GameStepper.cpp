/*
 * Runs the events of a scenario's queue in slices of a game minute. Step sets a key limit from the
 * sub-step, RunDueEvents takes events from the front of the queue until one lies beyond that
 * limit, and RunEvent executes, times, counts and removes each. The queue's order decides what
 * runs next, since only its first event is looked at. The clock stands still until the last
 * sub-step is done.
 */
#include "game/GameStepper.h"

#include "foundation/FixedMath.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

constexpr int32_t kLeastStepsPerMinute = 42;
constexpr int32_t kForcesPerExtraSteps = 40;
constexpr int32_t kExtraSteps = 7;
// The last sub-step runs every due event, whatever its key.
constexpr CKepFloat kLastStepLimit = CKepFloat(99999);

// Shared by all steppers, and atomic so that it can be set while one of them runs.
std::atomic<int32_t> g_profileEventId{-1};

// Its own call frame, so that a profiler can single out the one event.
[[gnu::noinline]] void ExecuteProfiledEvent(ScenEvent& event) {
    event.Execute();
}

} // namespace

GameStepper::GameStepper(ScenScenario& scenario, int32_t stepsPerMinute, TimeText timeText,
                         SlowEventReport report)
    : m_scenario(scenario), m_stepsPerMinute(stepsPerMinute), m_timeText(std::move(timeText)),
      m_report(std::move(report)) {}

int32_t GameStepper::ComputeStepsPerMinute(int32_t realForces) {
    // The division drops the remainder: 85 forces give 85 / 40 = 2, so 42 + 7 * 2 = 56 steps.
    return kLeastStepsPerMinute + kExtraSteps * (realForces / kForcesPerExtraSteps);
}

void GameStepper::SetProfileEventId(int32_t objectID) {
    g_profileEventId = objectID;
}

bool GameStepper::Step() {
    const KSDateTime now = m_scenario.GetCurrentTime();
    ++m_subStep;
    const bool lastStep = m_subStep == m_stepsPerMinute;
    // With 42 steps, sub-step 21 gives the limit 0.5, so due events with keys up to 0.5 run now
    // and later ones wait.
    RunDueEvents(now, lastStep ? kLastStepLimit : FixedRatio(m_subStep, m_stepsPerMinute));
    if (!lastStep) {
        return false;
    }
    m_subStep = 0;
    // A game that ended during the minute keeps its time, though the sub-step count has already
    // gone back to 0.
    if (m_scenario.IsEnded()) {
        return false;
    }
    m_scenario.AdvanceMinute();
    return true;
}

void GameStepper::RunDueEvents(const KSDateTime& now, CKepFloat limit) {
    // The front is looked up afresh after each event, because running one can change the queue. A
    // new event that is due and within the limit still runs in this sub-step.
    for (ScenEvent* event = PeekDueEvent(now); event; event = PeekDueEvent(now)) {
        if (limit < event->GetOrderKey() || !RunEvent(now)) {
            return;
        }
    }
}

ScenEvent* GameStepper::PeekDueEvent(const KSDateTime& now) const {
    const ScenScenario::EventQueue& queue = m_scenario.GetEventQueue();
    if (queue.empty()) {
        return nullptr;
    }
    ScenEvent* event = queue.begin()->Get();
    return event && !(event->GetTime() > now) ? event : nullptr;
}

// The event stays queued while it runs, and is removed whatever it did.
bool GameStepper::RunEvent(const KSDateTime& now) {
    CKepPtr<ScenEvent> event = PeekDueEvent(now);
    if (!event) {
        return false;
    }
    event->SetExecuting(1);
    const ScenRealForce* actor = event->GetActingForce();
    const ScenSide* side = actor ? actor->GetSide() : nullptr;
    // Counted before it runs, under the side its force has at that moment; an event without a
    // force or side counts under 0.
    ++m_eventsRunByKind[{side ? side->GetObjectID() : 0, event->GetEventType()}];
    const auto start = std::chrono::steady_clock::now();
    if (event->GetObjectID() == g_profileEventId) {
        ExecuteProfiledEvent(*event);
    } else {
        event->Execute();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Whole milliseconds are compared, so 500.9 counts as 500 and is not reported, while 501 is.
    if (milliseconds > kSlowEventMilliseconds && m_report) {
        char line[1000];
        std::snprintf(line, sizeof line, "WARNING: %s: A %s (ID=%d) took %d milliseconds to process.\n",
                      m_timeText(event->GetTime()).c_str(), event->GetClass().GetName(), event->GetObjectID(),
                      static_cast<int>(milliseconds));
        m_report(line);
    }
    event->Remove();
    ++m_eventsRun;
    return !m_scenario.IsEnded();
}
