#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"

#include <cstdint>
#include <ostream>

class CKepDatabase;
class ScenEvent;
class ScenScenario;

// Plays a game minute by minute without a front end, as the game event thread does, but as fast as
// it can: a minute is cut into sub-steps, each runs the due events whose key its share of the
// minute reaches, and the last advances the clock.
class HeadlessGameLoop {
public:
    // Slower events are reported on the warning stream; only reported, never acted on.
    static constexpr int64_t kSlowEventMilliseconds = 500;

    // The sub-steps per minute follow from the scenario's real forces now.
    HeadlessGameLoop(ScenScenario& scenario, CKepDatabase& database, std::ostream& warnings);

    // 42 for up to 39 real forces, 7 more for each further 40.
    static int32_t ComputeStepsPerMinute(int32_t realForces);
    int32_t GetStepsPerMinute() const { return m_stepsPerMinute; }
    // The sub-step running now, 1 to the steps per minute; 0 between minutes.
    int32_t GetSubStep() const { return m_subStep; }
    // Every sub-step of the next minute, the clock moving on at its end; fewer when the game ends
    // during the minute.
    void PlayMinute();
    // How many events have run since the loop began.
    int64_t GetEventsRun() const { return m_eventsRun; }

private:
    void Step();
    void RunDueEvents(const KSDateTime& now, CKepFloat limit);
    // The queue's front event when it is due by now; null otherwise.
    ScenEvent* PeekDueEvent(const KSDateTime& now) const;
    // False once the game has ended.
    bool RunEvent(const KSDateTime& now);
    void WarnOfSlowEvent(const ScenEvent& event, int64_t milliseconds);

    ScenScenario& m_scenario;
    std::ostream& m_warnings;
    int32_t m_stepsPerMinute;
    int32_t m_subStep = 0;
    int64_t m_eventsRun = 0;
};
