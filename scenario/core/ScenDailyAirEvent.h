#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// The day's air support of the sides, planned each morning.
class ScenDailyAirEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenDailyAirEvent)

public:
    static constexpr int32_t kClassID = 106;

    ScenDailyAirEvent() = default;

    int32_t GetEventType() const override { return kTypeDailyAir; }
    // The day's sorties come with the daily air pass.
    void Execute() override {}
};
