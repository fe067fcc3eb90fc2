#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenMissionPlan;

// The plan scheduler's reminder to look at a mission again once the force that failed it may have
// recovered: the mission resumes, waits longer or is given up.
class ScenReassessMissionEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReassessMissionEvent)

public:
    static constexpr int32_t kClassID = 143;

    ScenReassessMissionEvent() = default;

    int32_t GetEventType() const override { return kTypeReassessMission; }
    void Execute() override;

    // The plan to look at again; null when unset or not loadable.
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);

private:
    CKepIDPtr<ScenMissionPlan> m_missionPlan;
};
