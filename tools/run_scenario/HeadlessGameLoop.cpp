/*
 * Drives a game stepper one minute at a time, its sub-steps sized by the number of real forces in
 * the database.
 */
#include "tools/run_scenario/HeadlessGameLoop.h"

#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"

#include <string>

namespace {
std::string FormatGameTime(const KSDateTime& time) {
    std::string text;
    time.Format(text);
    return text;
}
} // namespace

HeadlessGameLoop::HeadlessGameLoop(ScenScenario& scenario, CKepDatabase& database, std::ostream& warnings)
    : m_scenario(scenario),
      m_stepper(scenario, ComputeStepsPerMinute(database.GetObjectCount(ScenRealForce::kClassID)),
                FormatGameTime, [&warnings](const std::string& line) { warnings << line; }) {}

void HeadlessGameLoop::PlayMinute() {
    // Tested after the step, because the sub-step is 0 before a minute begins as well as after it
    // ends.
    do {
        m_stepper.Step();
    } while (m_stepper.GetSubStep() != 0 && !m_scenario.IsEnded());
}
