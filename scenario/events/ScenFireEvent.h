#pragma once

#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

// A force firing this minute under its task.
class ScenFireEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenFireEvent)

public:
    static constexpr int32_t kClassID = 146;

    ScenFireEvent() = default;

    int32_t GetEventType() const override { return kTypeFire; }
    // 0.75 times the task's rate-of-fire factor.
    CKepFloat GetExertion() const override;

protected:
    // Choosing the target and resolving the fire come with the fire event's rules.
    void Perform() override {}
};
