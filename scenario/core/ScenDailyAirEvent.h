#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenSide;

// The start of a scenario day for one side: the day's number, the side's resupply and its close
// air support of the day; then the same for the next midnight. The scenario file holds each
// side's first one.
class ScenDailyAirEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenDailyAirEvent)

public:
    static constexpr int32_t kClassID = 106;

    ScenDailyAirEvent() = default;

    // The due time, the side and the day.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeDailyAir; }
    void Execute() override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    int32_t GetDay() const { return m_day; }
    void SetDay(int32_t day);

private:
    CKepIDPtr<ScenSide> m_side;
    int32_t m_day = 0;
};
