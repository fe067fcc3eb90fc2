#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenRealForce;
class ScenReinforcementEvent;

// A force that enters the battle during the game: where it enters, how, and in which window of game
// time. Arrival kind 4 means that it never arrives.
class ScenReinforcement : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenReinforcement)

public:
    static constexpr int32_t kClassID = 100;
    static constexpr int32_t kKindNoArrival = 4;

    // The window is the current scenario's whole span.
    ScenReinforcement();

    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    KSPoint<int32_t> GetArrivalLocation() const { return m_arrivalLocation; }
    void SetArrivalLocation(const KSPoint<int32_t>& location);
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind);
    KSDateTime GetArrivalFrom() const { return m_arrivalFrom; }
    KSDateTime GetArrivalUntil() const { return m_arrivalUntil; }
    void SetArrivalWindow(const KSDateTime& from, const KSDateTime& until);
    ScenReinforcementEvent* GetEvent() const;

    // Creates and queues the arrival event at a random minute of the window; a force that arrives
    // is put at the arrival point.
    void ScheduleArrival();
    void ClearEvent();

private:
    CKepIDPtr<ScenRealForce> m_force;
    KSPoint<int32_t> m_arrivalLocation = kNullLocation;
    int32_t m_kind = 0;
    KSDateTime m_arrivalFrom;
    KSDateTime m_arrivalUntil;
    CKepIDPtr<ScenReinforcementEvent> m_event;
};
