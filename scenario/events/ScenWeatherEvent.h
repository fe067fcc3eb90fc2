#pragma once

#include "scenario/events/ScenEvent.h"

#include <cstdint>

// The hourly turn of the weather: every weather region takes up the light of the new hour, and the
// next hour's event is queued.
class ScenWeatherEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenWeatherEvent)

public:
    static constexpr int32_t kClassID = 124;

    ScenWeatherEvent() = default;

    int32_t GetEventType() const override { return kTypeWeather; }
    void Execute() override;
};
