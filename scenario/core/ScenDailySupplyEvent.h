#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// The resupply of every side at 03:00 each day of the game.
class ScenDailySupplyEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenDailySupplyEvent)

public:
    static constexpr int32_t kClassID = 150;

    ScenDailySupplyEvent() = default;

    int32_t GetEventType() const override { return kTypeDailySupply; }
    // Resupplies the sides, except at the start itself, and queues the next day's event.
    void Execute() override;
};

// Queues a daily supply event for 03:00 of the next calendar day, unless that is not before the
// scenario's end.
void ScheduleNextDailySupply();
