#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// A force that routed or retreated rallying once its recovery time is over.
class ScenRoutRecoveryEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenRoutRecoveryEvent)

public:
    static constexpr int32_t kClassID = 107;

    ScenRoutRecoveryEvent() = default;

    int32_t GetEventType() const override { return kTypeRoutRecovery; }
    // The rally comes with the rout rules.
    void Execute() override {}
};
