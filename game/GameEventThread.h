#pragma once

#include "foundation/KSSubject.h"
#include "foundation/Thread.h"
#include "foundation/ThreadResource.h"
#include "game/GameStepper.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CKepDatabase;
class GameSpeedManager;
class ScenScenario;

// The worker thread that owns simulation time while a game runs: it executes the actions the
// network queued, runs the due events sub-step by sub-step, moves the clock a minute at a time and
// paces itself against the wall clock at the players' speed. After every step it waits until the
// interface has handled the notifications sent to it, so that the interface may read the scenario
// while it handles them. At the fastest speed a sub-step is told only at the next refresh tick or
// minute's end, with the sub-steps held before it, in order: the hand-over, a round trip to the
// interface thread, then comes once a refresh rather than once a sub-step, and the interface, which
// draws on refresh ticks alone, shows nothing less. It holds the step lock while it runs actions and events
// and lets it go before it paces and waits: interface code that reads or changes the scenario at any other
// time takes the step lock for that work, and never waits for this thread while it holds it.
class GameEventThread : public Thread, public KSSubject {
public:
    static constexpr int32_t kMinuteDone = 9001;
    static constexpr int32_t kAfterMinute = 9003;
    static constexpr int32_t kSubStepDone = 9004;
    static constexpr int32_t kRefreshTick = 9005;
    // Data: the failure's text.
    static constexpr int32_t kGameStopped = 9011;
    // How long Stop waits before it says that the thread does not stop.
    static constexpr uint32_t kStopEscalationMilliseconds = 10000;
    static constexpr int32_t kStepsBeforeStart = 10;

    // The notifications go to the document's subject; the step lock is the document's.
    GameEventThread(GameSpeedManager& speed, KSSubject& document, ThreadResource& stepLock,
                    ScenScenario& scenario, CKepDatabase& database);
    ~GameEventThread() override;

    // Works out the sub-steps per minute from the scenario's real forces and lets the thread run.
    void Start();
    // Pauses by the hand-shake, then waits for the thread to end: without limit, or at most the
    // milliseconds given. False when it gave up waiting.
    bool Stop(std::optional<uint32_t> maxMilliseconds = std::nullopt);

    // 10 until Start.
    int32_t GetStepsPerMinute() const {
        return m_stepper ? m_stepper->GetStepsPerMinute() : kStepsBeforeStart;
    }
    // How many events have run since Start; read while the thread waits for the hand-over.
    int64_t GetEventsRun() const { return m_stepper ? m_stepper->GetEventsRun() : 0; }
    // Empty before the game starts.
    GameStepper::EventCounts GetEventsRunByKind() const {
        return m_stepper ? m_stepper->GetEventsRunByKind() : GameStepper::EventCounts();
    }
    // The failure that stopped the game; empty when none did.
    const std::string& GetFailure() const { return m_failure; }

protected:
    void Run() override;

private:
    void Loop();
    void RunInboundActions();
    // The work, under the step lock, while the scenario has not ended.
    void RunLocked(const std::function<void()>& work);
    // Between the minutes of a game for two: waits, outside the step lock, for the host's
    // permission to begin the next.
    void WaitForNextMinute();
    // A held sub-step is told at the next refresh tick or minute's end, or when the game pauses.
    void Step(bool holdSubStep);
    void TellHeldSubSteps();
    void Pace(int32_t speed, uint32_t& lastTick);
    // False when the thread is to stop at once.
    bool HandOver();
    bool IsStopping() const { return m_stop; }
    // The victory ratios are updated once, when the scenario has ended.
    void NoticeEnd();
    void CheckMissionPlanTimes();

    GameSpeedManager& m_speed;
    KSSubject& m_document;
    ThreadResource& m_stepLock;
    ScenScenario& m_scenario;
    CKepDatabase& m_database;
    std::optional<GameStepper> m_stepper;
    std::atomic<bool> m_stop{false};
    int32_t m_ticksLeft = 0;
    int32_t m_heldSubSteps = 0;
    bool m_endNoticed = false;
    std::string m_failure;
};
