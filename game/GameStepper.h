#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class ScenEvent;
class ScenScenario;

// Plays a game minute sub-step by sub-step: each sub-step runs the due events whose key its share
// of the minute reaches, and the last runs every event left and moves the clock on.
class GameStepper {
public:
    // Events run, by the object id of the side they acted for (0: none) and their type.
    using EventCounts = std::map<std::pair<int32_t, int32_t>, int64_t>;

    // Events slower than this are reported; only reported, never acted on.
    static constexpr int64_t kSlowEventMilliseconds = 500;
    // Told of each slow event with its line of text.
    using SlowEventReport = std::function<void(const std::string& line)>;
    // Formats an event's game time for the slow-event line.
    using TimeText = std::function<std::string(const KSDateTime& time)>;

    GameStepper(ScenScenario& scenario, int32_t stepsPerMinute, TimeText timeText, SlowEventReport report);

    // 42 for up to 39 real forces, 7 more for each further 40.
    static int32_t ComputeStepsPerMinute(int32_t realForces);
    // The object id of the one event run through its own call frame, for profiling; -1 for none.
    static void SetProfileEventId(int32_t objectID);

    int32_t GetStepsPerMinute() const { return m_stepsPerMinute; }
    // Sub-steps already run in the current minute; 0 between minutes.
    int32_t GetSubStep() const { return m_subStep; }
    int64_t GetEventsRun() const { return m_eventsRun; }
    const EventCounts& GetEventsRunByKind() const { return m_eventsRunByKind; }
    // One sub-step; true when it was the minute's last and the clock moved on.
    bool Step();

private:
    void RunDueEvents(const KSDateTime& now, CKepFloat limit);
    ScenEvent* PeekDueEvent(const KSDateTime& now) const;
    // False once the game has ended.
    bool RunEvent(const KSDateTime& now);

    ScenScenario& m_scenario;
    int32_t m_stepsPerMinute;
    TimeText m_timeText;
    SlowEventReport m_report;
    int32_t m_subStep = 0;
    int64_t m_eventsRun = 0;
    EventCounts m_eventsRunByKind;
};
