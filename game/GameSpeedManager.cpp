/*
 * Keeps one speed request per player and works out the speed at which the game runs from them.
 * Player threads change requests under m_lock, while the event thread reads the minimum and hands
 * it to ApplySpeed. A pause lowers m_acknowledged, releases the lock and sleeps until ApplySpeed
 * raises it again. Whoever waits must not hold m_lock, or the event thread could never get in to
 * acknowledge.
 */
#include "game/GameSpeedManager.h"

#include "foundation/KSAnimation.h"
#include "foundation/Thread.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>

namespace {

const KSDateTime kLongAgo = KSDateTime::FromMinutes(0);

KSDateTime SpeedClockNow() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : kLongAgo;
}

} // namespace

// The pointer leads into m_requests, so it holds only while the caller keeps m_lock: another
// thread's AddPlayer may move the vector.
GameSpeedManager::Request* GameSpeedManager::Find(int32_t key) {
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [key](const Request& request) { return request.key == key; });
    return found == m_requests.end() ? nullptr : &*found;
}

void GameSpeedManager::AddPlayer(int32_t key) {
    ThreadResourceLock lock(m_lock);
    if (Find(key) == nullptr) {
        m_requests.push_back({key, 0, kLongAgo});
    }
}

int32_t GameSpeedManager::GetRequestedSpeed(int32_t key) {
    ThreadResourceLock lock(m_lock);
    const Request* request = Find(key);
    return request ? request->speed : 0;
}

void GameSpeedManager::SetRequestedSpeed(int32_t key, int32_t speed) {
    ThreadResourceLock lock(m_lock);
    Request* request = Find(key);
    if (request == nullptr) {
        return;
    }
    const int32_t old = request->speed;
    request->speed = speed;
    request->runFastUntil = kLongAgo;
    // Only a change from running to paused waits; asking for 0 again returns at once. The flag
    // falls under the lock, so an earlier acknowledgement cannot end this wait.
    if (key == m_localPlayerKey && speed == 0 && old != 0) {
        m_acknowledged = false;
        lock.Unlock();
        WaitForAcknowledgement();
    }
}

void GameSpeedManager::SetRunFastUntil(int32_t key, const KSDateTime& time) {
    ThreadResourceLock lock(m_lock);
    if (Request* request = Find(key)) {
        request->runFastUntil = time;
    }
}

KSDateTime GameSpeedManager::GetRunFastUntil(int32_t key) {
    ThreadResourceLock lock(m_lock);
    const Request* request = Find(key);
    return request ? request->runFastUntil : kLongAgo;
}

int32_t GameSpeedManager::GetMinimumRequestedSpeed() {
    ThreadResourceLock lock(m_lock);
    if (m_requests.empty()) {
        return 0;
    }
    const KSDateTime now = SpeedClockNow();
    int32_t minimum = kFastest;
    for (const Request& request : m_requests) {
        // With requests 2 and 3, and the first player running fast, the values are 4 and 3, so the
        // game runs at 3.
        minimum = std::min(minimum, now < request.runFastUntil ? kFastest : request.speed);
    }
    return minimum;
}

void GameSpeedManager::ApplySpeed(int32_t speed) {
    ThreadResourceLock lock(m_lock);
    // A request may have changed since the speed was read. If 3 was read and the player then
    // paused, 3 differs from 0 and nothing is acknowledged, so the waiting thread sleeps on until
    // 0 is applied.
    if (speed != GetMinimumRequestedSpeed()) {
        return;
    }
    const bool changed = speed != m_appliedSpeed;
    if (changed) {
        // Sounds change only on the way into or out of speed 0; going from 2 to 3 leaves them
        // alone.
        if (m_appliedSpeed == 0) {
            KSAnimation::Instance().ResumeSounds();
        } else if (speed == 0) {
            KSAnimation::Instance().PauseSounds();
        }
        m_appliedSpeed = speed;
    }
    m_acknowledged = true;
    if (changed) {
        lock.Unlock();
        Notify(kEffectiveSpeedChanged, reinterpret_cast<void*>(static_cast<intptr_t>(speed)));
    }
}

int32_t GameSpeedManager::GetAndApplyEffectiveSpeed() {
    const int32_t speed = GetMinimumRequestedSpeed();
    ApplySpeed(speed);
    return speed;
}

void GameSpeedManager::PauseAll() {
    ThreadResourceLock lock(m_lock);
    // Without requests the minimum is 0, which is the speed the event thread must apply to end the
    // wait.
    m_requests.clear();
    m_acknowledged = false;
    lock.Unlock();
    WaitForAcknowledgement();
}

int32_t GameSpeedManager::GetAppliedSpeed() {
    ThreadResourceLock lock(m_lock);
    return m_appliedSpeed;
}

void GameSpeedManager::WaitForAcknowledgement() const {
    while (!m_acknowledged && !m_eventThreadEnded) {
        Thread::Sleep(kWaitMilliseconds);
    }
}
