#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// Orders reaching a force after the orders delay: the tasks it is given, handed to its plan
// scheduler when the event runs.
class ScenReceiveOrdersEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReceiveOrdersEvent)

public:
    static constexpr int32_t kClassID = 81;

    ScenReceiveOrdersEvent() = default;

    int32_t GetEventType() const override { return kTypeReceiveOrders; }
    void Execute() override;
};
