#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/PendingEventForce.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// A force's report that it cannot carry out a task of a mission plan, looked at when it falls due:
// a failed attack turns to a local defence or starts the mission again, another report has the
// plan's force abandon the task or is dropped. While pending it stands in the pending events of
// both the plan's force and the reporting force.
class ScenAbandonMissionEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenAbandonMissionEvent)

public:
    static constexpr int32_t kClassID = 144;
    // The reasons a report gives, as far as the judgement tells them apart.
    enum Reason : int32_t {
        kReasonOutOfRange = 2,
        kReasonNoCapability = 3,
        kReasonLackOfTime = 4,
        kReasonNoValidRoute = 5,
        kReasonMoraleFailure = 11,
        kReasonNoEnemy = 13,
        kReasonNotFeasible = 22,
    };

    ScenAbandonMissionEvent() = default;

    // The event part, the plan's force, the reporting force, the plan, the task and the reason.
    void Serialize(CKepArchive& archive) override;
    // Leaves the pending events of both forces first.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeAbandonMission; }
    // Nothing happens unless the plan is still Current in its force's op plan, still holds the task,
    // the task is still open and neither the objective nor the mission has ended.
    void Execute() override;

    // The force whose op plan holds the plan; null when unset or not loadable.
    ScenRealForce* GetForce() const { return m_planForce.Get(); }
    void SetForce(ScenRealForce* force);
    ScenRealForce* GetReportingForce() const { return m_reportingForce.Get(); }
    void SetReportingForce(ScenRealForce* force);
    // The plan the task belongs to; null when unset or not loadable.
    ScenMissionPlan* GetMissionPlan() const;
    void SetMissionPlan(ScenMissionPlan* plan);
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);
    // Only the low 8 bits are stored.
    int32_t GetReason() const { return m_reason; }
    void SetReason(int32_t reason);

private:
    bool IsStillPending(const ScenTask& task, const ScenMissionPlan& plan,
                        const ScenRealForce& planForce) const;
    // A failed attack: the mission starts again when no other attack is left, else the task turns
    // to a defence where the reporting force can hold.
    void AbandonAttack(ScenTask& task, ScenMissionPlan& plan, ScenRealForce& planForce) const;
    void PlaceDefence(ScenTask& task) const;
    bool ShouldAbandon(ScenTask& task, ScenRealForce& planForce) const;
    bool IsHeadTooNearPlanForce(const ScenMissionPlan& plan, const ScenRealForce& planForce) const;

    PendingEventForce m_planForce;
    PendingEventForce m_reportingForce;
    CKepIDPtr<ScenMissionPlan> m_missionPlan;
    CKepIDPtr<ScenTask> m_task;
    int32_t m_reason = kReasonMoraleFailure;
};
