#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// The event of a force's action this minute under its current task: a move, fire, defence or
// bombardment, followed by the plan scheduler's pass for the task.
class ScenTaskEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenTaskEvent)

public:
    static constexpr int32_t kClassID = 139;

protected:
    ScenTaskEvent() = default;
};
