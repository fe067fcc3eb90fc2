#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSSubject.h"
#include "foundation/ThreadResource.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The speed each player asks for, 0 (paused) to 4 (fastest), and the speed the game runs at: the
// lowest request. It carries the pause hand-shake: a pause by the local player, and a stop, wait
// until the game event thread has seen the speed 0, so that the scenario is not changed while the
// player looks at it. The waits end too once the event thread has ended.
class GameSpeedManager : public KSSubject {
public:
    static constexpr int32_t kEffectiveSpeedChanged = 9007;
    static constexpr int32_t kFastest = 4;
    // How long a waiting thread sleeps between two looks at the acknowledgement.
    static constexpr uint32_t kWaitMilliseconds = 100;

    explicit GameSpeedManager(int32_t localPlayerKey = 0) : m_localPlayerKey(localPlayerKey) {}

    void AddPlayer(int32_t key);
    // 0 for a key without a request.
    int32_t GetRequestedSpeed(int32_t key);
    // Also cancels the player's run-fast-until. The local player's pause waits for the event thread.
    void SetRequestedSpeed(int32_t key, int32_t speed);
    // Until the game reaches the time, the player's request counts as the fastest.
    void SetRunFastUntil(int32_t key, const KSDateTime& time);
    // The time the player runs fast until; one long past when he does not.
    KSDateTime GetRunFastUntil(int32_t key);
    // 0 without requests.
    int32_t GetMinimumRequestedSpeed();
    // The event thread applies the speed it read, when that is still the minimum, and acknowledges.
    void ApplySpeed(int32_t speed);
    int32_t GetAndApplyEffectiveSpeed();
    // Removes every request and waits until the event thread has acknowledged.
    void PauseAll();

    bool IsAcknowledged() const { return m_acknowledged; }
    int32_t GetAppliedSpeed();
    // The event thread has ended: nobody will acknowledge again, so nobody waits for it.
    void SetEventThreadEnded() { m_eventThreadEnded = true; }

private:
    struct Request {
        int32_t key;
        int32_t speed;
        KSDateTime runFastUntil;
    };

    Request* Find(int32_t key);
    void WaitForAcknowledgement() const;

    ThreadResource m_lock;
    std::atomic<bool> m_acknowledged{true};
    std::atomic<bool> m_eventThreadEnded{false};
    int32_t m_appliedSpeed = 0;
    std::vector<Request> m_requests;
    const int32_t m_localPlayerKey;
};
