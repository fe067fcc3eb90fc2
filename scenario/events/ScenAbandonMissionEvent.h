#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenMissionPlan;

// A force's report that it cannot carry out a task of a mission plan, looked at when it falls due:
// the mission may turn to defence, start again or be handed back to the plan's force to abandon.
class ScenAbandonMissionEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenAbandonMissionEvent)

public:
    static constexpr int32_t kClassID = 144;

    ScenAbandonMissionEvent() = default;

    int32_t GetEventType() const override { return kTypeAbandonMission; }
    void Execute() override;

    // The plan the task belongs to; null when unset or not loadable.
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);

private:
    CKepIDPtr<ScenMissionPlan> m_missionPlan;
};
