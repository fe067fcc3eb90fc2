#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// A sortie of close air support becoming available to a side.
class ScenCASArrivalEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenCASArrivalEvent)

public:
    static constexpr int32_t kClassID = 88;

    ScenCASArrivalEvent() = default;

    int32_t GetEventType() const override { return kTypeCASArrival; }
    // Handing the sortie to its side comes with close air support.
    void Execute() override {}
};
