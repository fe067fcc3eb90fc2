#pragma once

#include "game/GameStepper.h"

#include <cstdint>
#include <ostream>

class CKepDatabase;
class ScenScenario;

// Plays a game minute by minute without a front end, as the game event thread does, but as fast as
// it can: a minute is cut into sub-steps, each runs the due events whose key its share of the
// minute reaches, and the last advances the clock.
class HeadlessGameLoop {
public:
    static constexpr int64_t kSlowEventMilliseconds = GameStepper::kSlowEventMilliseconds;

    // The sub-steps per minute follow from the scenario's real forces now; slow events are
    // reported on the warning stream.
    HeadlessGameLoop(ScenScenario& scenario, CKepDatabase& database, std::ostream& warnings);

    static int32_t ComputeStepsPerMinute(int32_t realForces) {
        return GameStepper::ComputeStepsPerMinute(realForces);
    }
    int32_t GetStepsPerMinute() const { return m_stepper.GetStepsPerMinute(); }
    // The sub-step running now, 1 to the steps per minute; 0 between minutes.
    int32_t GetSubStep() const { return m_stepper.GetSubStep(); }
    // Every sub-step of the next minute, the clock moving on at its end; fewer when the game ends
    // during the minute.
    void PlayMinute();
    // How many events have run since the loop began.
    int64_t GetEventsRun() const { return m_stepper.GetEventsRun(); }

private:
    ScenScenario& m_scenario;
    GameStepper m_stepper;
};
