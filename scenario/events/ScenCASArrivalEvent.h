#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenSide;

// A sortie of close air support reaching its side at a random minute of the day's window; the
// side holds it for a while for the player's or the staff's strike requests.
class ScenCASArrivalEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenCASArrivalEvent)

public:
    static constexpr int32_t kClassID = 88;

    ScenCASArrivalEvent() = default;

    // The due time and the side.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeCASArrival; }
    // Hands the sortie to the side; an event without a side does nothing.
    void Execute() override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);

private:
    CKepIDPtr<ScenSide> m_side;
};
