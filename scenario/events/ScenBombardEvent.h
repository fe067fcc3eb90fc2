#pragma once

#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

// A force bombarding this minute under its task.
class ScenBombardEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenBombardEvent)

public:
    static constexpr int32_t kClassID = 138;

    ScenBombardEvent() = default;

    int32_t GetEventType() const override { return kTypeBombard; }
    // 1.25 times the task's rate-of-fire factor.
    CKepFloat GetExertion() const override;

protected:
    // The bombardment itself comes with the bombard event's rules.
    void Perform() override {}
};
