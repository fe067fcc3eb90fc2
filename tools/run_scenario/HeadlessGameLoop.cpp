#include "tools/run_scenario/HeadlessGameLoop.h"

#include "foundation/FixedMath.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"

#include <chrono>
#include <cstdio>

namespace {
constexpr int32_t kLeastStepsPerMinute = 42;
constexpr int32_t kForcesPerExtraSteps = 40;
constexpr int32_t kExtraSteps = 7;
// The last sub-step runs every due event, whatever its key.
constexpr CKepFloat kLastStepLimit = CKepFloat(99999);

std::string FormatGameTime(const KSDateTime& time) {
    std::string text;
    time.Format(text);
    return text;
}
} // namespace

HeadlessGameLoop::HeadlessGameLoop(ScenScenario& scenario, CKepDatabase& database, std::ostream& warnings)
    : m_scenario(scenario), m_warnings(warnings),
      m_stepsPerMinute(ComputeStepsPerMinute(database.GetObjectCount(ScenRealForce::kClassID))) {}

int32_t HeadlessGameLoop::ComputeStepsPerMinute(int32_t realForces) {
    return kLeastStepsPerMinute + kExtraSteps * (realForces / kForcesPerExtraSteps);
}

void HeadlessGameLoop::PlayMinute() {
    do {
        Step();
    } while (m_subStep != 0 && !m_scenario.IsEnded());
}

void HeadlessGameLoop::Step() {
    const KSDateTime now = m_scenario.GetCurrentTime();
    ++m_subStep;
    const bool lastStep = m_subStep == m_stepsPerMinute;
    RunDueEvents(now, lastStep ? kLastStepLimit : FixedRatio(m_subStep, m_stepsPerMinute));
    if (!lastStep)
        return;
    if (!m_scenario.IsEnded())
        m_scenario.AdvanceMinute();
    m_subStep = 0;
}

void HeadlessGameLoop::RunDueEvents(const KSDateTime& now, CKepFloat limit) {
    for (ScenEvent* event = PeekDueEvent(now); event; event = PeekDueEvent(now))
        if (limit < event->GetOrderKey() || !RunEvent(now))
            return;
}

ScenEvent* HeadlessGameLoop::PeekDueEvent(const KSDateTime& now) const {
    const ScenScenario::EventQueue& queue = m_scenario.GetEventQueue();
    if (queue.empty())
        return nullptr;
    ScenEvent* event = queue.begin()->Get();
    return event && !(event->GetTime() > now) ? event : nullptr;
}

// The event stays queued while it runs, and is removed whatever it did.
bool HeadlessGameLoop::RunEvent(const KSDateTime& now) {
    CKepPtr<ScenEvent> event = PeekDueEvent(now);
    if (!event)
        return false;
    event->SetExecuting(1);
    const auto start = std::chrono::steady_clock::now();
    event->Execute();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    if (milliseconds > kSlowEventMilliseconds)
        WarnOfSlowEvent(*event, milliseconds);
    event->Remove();
    ++m_eventsRun;
    return !m_scenario.IsEnded();
}

void HeadlessGameLoop::WarnOfSlowEvent(const ScenEvent& event, int64_t milliseconds) {
    char line[1000];
    std::snprintf(line, sizeof line, "WARNING: %s: A %s (ID=%d) took %d milliseconds to process.\n",
                  FormatGameTime(event.GetTime()).c_str(), event.GetClass().GetName(), event.GetObjectID(),
                  static_cast<int>(milliseconds));
    m_warnings << line;
}
