/*
 * Steps the game on a thread of its own. Each turn of Loop runs the actions received from the
 * network, applies the effective speed, advances the scenario by one sub-step, paces itself and
 * then waits for the interface to catch up. Scenario work goes through RunLocked, so the interface
 * thread can take the step lock between the parts of a turn. Start must create the stepper before
 * the thread runs, and Stop pauses the players before it raises the stop flag.
 */
#include "game/GameEventThread.h"

#include "foundation/InterfaceWakeHold.h"
#include "foundation/KSObserver.h"
#include "foundation/KSRandom.h"
#include "game/DatabaseObjects.h"
#include "game/GameSpeedManager.h"
#include "game/GameTime.h"
#include "game/TestFile.h"
#include "mapview/GameAnimManager.h"
#include "network/game/GNNetwork.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>

namespace {

// Sub-steps between two refresh ticks at the effective speeds 0 to 4.
constexpr std::array<int32_t, 5> kStepsPerRefresh = {0, 1, 6, 25, 9999};
// These times are in milliseconds. The two tick gaps bound how far apart refresh ticks lie: a tick
// is due after the longest one even if sub-steps remain, and is held back until the shortest has
// passed.
constexpr uint32_t kLongestTickGap = 500;
constexpr uint32_t kShortestTickGap = 100;
constexpr uint32_t kPausedSleep = 100;
constexpr uint32_t kHandOverWait = 100;
constexpr uint32_t kStopPoll = 10;
// Short enough that a pause or a stop is still seen in time while no permission comes.
constexpr uint32_t kPermissionWait = 50;
// The action mode of the random generator while an action runs.
constexpr uint8_t kActionMode = 1;

uint32_t Milliseconds() {
    // The count wraps after about 49.7 days; differences of two unsigned readings stay right
    // across the wrap, so callers subtract and never compare readings directly.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void ReportOnDebugOutput(const std::string& text) {
    std::cerr << text << std::flush;
}

} // namespace

GameEventThread::GameEventThread(GameSpeedManager& speed, KSSubject& document, ThreadResource& stepLock,
                                 ScenScenario& scenario, CKepDatabase& database)
    : m_speed(speed), m_document(document), m_stepLock(stepLock), m_scenario(scenario), m_database(database) {
}

GameEventThread::~GameEventThread() {
    if (IsRunning()) {
        Thread::Stop();
    }
}

void GameEventThread::Start() {
    const int32_t stepsPerMinute =
        GameStepper::ComputeStepsPerMinute(m_database.GetObjectCount(ScenRealForce::kClassID));
    m_stepper.emplace(
        m_scenario, stepsPerMinute, [](const KSDateTime& time) { return FormatGameTime(time); },
        ReportOnDebugOutput);
    // The share of a minute that one sub-step covers: with 4 steps per minute, 0.25. Set before
    // Resume, so that it is in place for the first sub-step.
    GameAnimManager::Instance().SetStepFraction(CKepFloat(1) / CKepFloat(stepsPerMinute));
    Resume();
}

bool GameEventThread::Stop(std::optional<uint32_t> maxMilliseconds) {
    // HandOver looks at the stop flag only while the minimum requested speed is 0, so the pause
    // must come first for a thread waiting there to leave.
    m_speed.PauseAll();
    m_stop = true;
    const uint32_t start = Milliseconds();
    bool reported = false;
    while (IsRunning()) {
        Thread::Sleep(kStopPoll);
        const uint32_t waited = Milliseconds() - start;
        if (waited > kStopEscalationMilliseconds && !reported) {
            ReportOnDebugOutput("The game event thread does not stop.\n");
            Wake();
            reported = true;
        }
        if (maxMilliseconds && waited > *maxMilliseconds) {
            // The flag stays raised and the thread may still be running, so the owner must keep
            // alive all it refers to.
            return false;
        }
    }
    return true;
}

void GameEventThread::Run() {
    TestFile::Instance().NoteThreadStart(*this);
    try {
        // No exception may leave the thread's function, as that would end the program. A
        // termination request counts as a normal end; the other failures are kept in m_failure, a
        // member, because observers get its address.
        Loop();
    } catch (const Thread::ThreadTerminatedException&) {
    } catch (const std::exception& failure) {
        TestFile::Instance().NoteException(failure);
        m_failure = failure.what();
    } catch (...) {
        m_failure = "The game stopped on an unknown failure.";
    }
    if (!m_failure.empty()) {
        ReportOnDebugOutput("The game event thread stopped: " + m_failure + "\n");
        m_document.Notify(kGameStopped, &m_failure);
    }
    m_speed.SetEventThreadEnded();
    TestFile::Instance().NoteThreadEnd(*this);
}

void GameEventThread::Loop() {
    uint32_t lastTick = Milliseconds();
    while (!IsStopping()) {
        // Comes before the test for a pause, so that received actions are carried out even while
        // the game stands still.
        RunLocked([this] { RunInboundActions(); });
        const int32_t speed = m_speed.GetAndApplyEffectiveSpeed();
        if (speed == 0) {
            TellHeldSubSteps();
            Thread::Sleep(kPausedSleep);
            continue;
        }
        // Waits outside the step lock, so the interface is not held up while the network gives no
        // permission.
        WaitForNextMinute();
        {
            // What a step tells the interface thread (a minute's notifications, and a host's report
            // through its own connection) wakes it once, as the step ends.
            const InterfaceWakeHold hold;
            RunLocked([this, speed] { Step(speed == GameSpeedManager::kFastest); });
        }
        Pace(speed, lastTick);
        if (!HandOver()) {
            return;
        }
    }
}

void GameEventThread::RunLocked(const std::function<void()>& work) {
    ThreadResourceLock lock(m_stepLock);
    // Tested under the lock, as the scenario may have ended since the last turn. After that no
    // further work runs, so work that may itself end the scenario must call NoticeEnd before it
    // returns.
    if (!m_scenario.IsEnded()) {
        work();
    }
}

void GameEventThread::RunInboundActions() {
    if (GNNetwork* network = GNNetwork::GetCurrent()) {
        for (CPtr<GNMessage> message = network->PopInboundAction(); message;
             message = network->PopInboundAction()) {
            auto* action = dynamic_cast<GNAction*>(message.Get());
            if (action == nullptr) {
                continue;
            }
            // The previous mode is put back after each action, so the draws of the steps that
            // follow are made in the mode they had before.
            const uint8_t mode = KSRandom::GetMode();
            KSRandom::SetMode(kActionMode);
            action->ExecuteIn(m_database);
            KSRandom::SetMode(mode);
        }
    }
    NoticeEnd();
}

void GameEventThread::WaitForNextMinute() {
    GNNetwork* network = GNNetwork::GetCurrent();
    if (m_stepper->GetSubStep() == 0 && network != nullptr)
        network->WaitUntilReadyForNextMinute(kPermissionWait);
}

void GameEventThread::Step(bool holdSubStep) {
    GNNetwork* network = GNNetwork::GetCurrent();
    // The wait before may have timed out, so the permission is asked for again; without it the
    // minute does not begin and the next turn tries once more.
    if (m_stepper->GetSubStep() == 0 && network != nullptr && !network->IsReadyForNextMinute()) {
        return;
    }
    const bool minuteDone = m_stepper->Step();
    if (network != nullptr) {
        network->AfterSubStep();
    }
    if (minuteDone) {
        CheckMissionPlanTimes();
    }
    NoticeEnd();
    // The interface handles the notifications while this thread goes on to the hand-over, so the
    // scenario must be left as it stands before they are sent.
    ++m_heldSubSteps;
    // At the fastest speed the notices are saved up until the minute is done, a refresh tick comes
    // or the game pauses. They go out before kMinuteDone, so observers hear of the sub-steps ahead
    // of the minute they belong to.
    if (!holdSubStep || minuteDone)
        TellHeldSubSteps();
    if (minuteDone) {
        m_document.Notify(kMinuteDone, nullptr);
        m_document.Notify(kAfterMinute, nullptr);
        if (network != nullptr) {
            network->MinuteDone();
        }
    }
}

// The plans' task times are kept consistent by the staff's planning; a build with assertions checks
// every plan with a mission task each minute and tells of any that has gone astray, changing nothing.
void GameEventThread::CheckMissionPlanTimes() {
#ifndef NDEBUG
    for (const ScenMissionPlan* plan : ObjectsOf<ScenMissionPlan>(m_database)) {
        if (plan->GetMissionTask() && !plan->CheckTaskTimes()) {
            ReportOnDebugOutput("The task times of mission plan " + std::to_string(plan->GetObjectID()) +
                                " are not consistent.\n");
        }
    }
#endif
}

void GameEventThread::NoticeEnd() {
    if (m_scenario.IsEnded() && !m_endNoticed) {
        m_endNoticed = true;
        m_scenario.UpdateAllVictoryRatios();
    }
}

void GameEventThread::Pace(int32_t speed, uint32_t& lastTick) {
    const int32_t stepsPerTick = kStepsPerRefresh[static_cast<size_t>(speed)];
    // The minimum makes a drop in speed count at once: with 9000 left from speed 4, a change to
    // speed 2 gives min(9000, 6) - 1 = 5. At speed 1 the result is 0, a tick after each sub-step;
    // at speed 4 the time limit normally comes first.
    m_ticksLeft = std::min(m_ticksLeft, stepsPerTick) - 1;
    const uint32_t now = Milliseconds();
    if (m_ticksLeft > 0 && now - lastTick <= kLongestTickGap) {
        return;
    }
    if (!TestFile::Instance().IsFastMode()) {
        const uint32_t since = Milliseconds() - lastTick;
        if (since < kShortestTickGap) {
            Thread::Sleep(kShortestTickGap - since);
        }
    }
    lastTick = Milliseconds();
    TellHeldSubSteps();
    m_document.Notify(kRefreshTick, nullptr);
    m_ticksLeft = stepsPerTick;
}

void GameEventThread::TellHeldSubSteps() {
    for (; m_heldSubSteps > 0; --m_heldSubSteps)
        m_document.Notify(kSubStepDone, nullptr);
}

bool GameEventThread::HandOver() {
    // The next turn starts only when the interface has emptied its queue, so notifications cannot
    // pile up. If the interface is itself waiting for a pause to take effect, the queue would
    // never empty; applying speed 0 here acknowledges the pause and frees it.
    while (!KSObserver::WaitUntilQueueEmpty(kHandOverWait)) {
        if (m_speed.GetMinimumRequestedSpeed() == 0) {
            m_speed.ApplySpeed(0);
            if (IsStopping()) {
                return false;
            }
        }
    }
    return true;
}
