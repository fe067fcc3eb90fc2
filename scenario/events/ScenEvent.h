#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenRealForce;

// Something that happens at a scheduled game minute: a unit's action of a task, orders arriving,
// weather, reinforcements. Events are objects of the scenario database, so a saved game keeps
// what is pending.
class ScenEvent : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenEvent)

public:
    static constexpr int32_t kClassID = 126;

    // The type codes of the event kinds; codes not listed belong to no kind.
    enum Type : int32_t {
        kTypeBombard = 3,
        kTypeCASArrival = 4,
        kTypeDefend = 5,
        kTypeDailySupply = 6,
        kTypeFire = 7,
        kTypeMove = 9,
        kTypeStrike = 13,
        kTypeWeather = 15,
        kTypeCrossing = 16,
        kTypeAbandonMission = 23,
        kTypeReassessMission = 24,
        kTypeReassessTask = 26,
        kTypeReceiveOrders = 27,
        kTypeDailyAir = 29,
        kTypeReinforcement = 30,
        kTypeChangeFacing = 32,
        kTypeChangeFormation = 33,
        kTypeRoutRecovery = 34,
    };

    // The due time; the executing flag is not stored, so a loaded event is not running.
    void Serialize(CKepArchive& archive) override;
    // Takes the event off the scenario's queue and out of its database.
    virtual void Remove();
    virtual int32_t GetEventType() const = 0;
    // The force the event acts for, whose side it counts for; null for an event of the game.
    virtual ScenRealForce* GetActingForce() const { return nullptr; }
    virtual void Execute() = 0;
    virtual void SetTime(const KSDateTime& time);
    // Orders the events of one minute: by default (object ID mod 60) / 60 of the minute.
    virtual CKepFloat GetOrderKey() const;
    // The part of the minute that an object ID stands for: (ID mod 60) / 60, truncated.
    static CKepFloat GetMinutePhase(int32_t objectID);

    KSDateTime GetTime() const { return m_time; }
    // Moves a queued event to a new time: it leaves the queue, takes the time and is queued again,
    // keeping its identity.
    void Reschedule(const KSDateTime& time);
    bool IsExecuting() const { return m_executing != 0; }
    // Set by the game thread while the event runs.
    void SetExecuting(int32_t executing) { m_executing = executing; }

protected:
    ScenEvent() = default;

private:
    KSDateTime m_time;
    int32_t m_executing = 0;
};
