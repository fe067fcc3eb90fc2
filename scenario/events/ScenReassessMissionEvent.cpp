/*
 * Brings a mission that was put aside back to its force's plan scheduler at a set time. Execute
 * hands over the event itself, so the scheduler can read the stored morale, force ratio and reason
 * from it. ScheduleNext queues a fresh event with the same values. SetForce and Remove keep the
 * force's list of pending events in step with the event.
 */
#include "scenario/events/ScenReassessMissionEvent.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenReassessMissionEvent, ScenReassessMissionEvent::kClassID, ScenEvent::kClassID)

void ScenReassessMissionEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
    archive.SerializeStorable(m_missionPlan);
    m_morale.Serialize(archive);
    m_forceRatio.Serialize(archive);
    archive.SerializeAsByte(m_reason);
}

void ScenReassessMissionEvent::Remove() {
    // Detaching comes first, so the force's list does not go on naming an event that has been
    // removed.
    m_force.Detach(*this);
    ScenEvent::Remove();
}

void ScenReassessMissionEvent::Execute() {
    if (ScenRealForce* force = GetForce())
        force->GetPlanScheduling().OnReassessMission(*this);
}

void ScenReassessMissionEvent::ScheduleNext(const KSDateTime& time) const {
    ScenMissionPlan* plan = GetMissionPlan();
    // The copy goes into the plan's database, so an event whose plan is unset or cannot be loaded
    // is not repeated.
    CKepDatabase* database = plan ? plan->GetDatabase() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepPtr<ScenReassessMissionEvent> next = new ScenReassessMissionEvent;
    database->Add(next);
    next->SetMorale(m_morale);
    next->SetForceRatio(m_forceRatio);
    next->SetReason(m_reason);
    next->SetMissionPlan(plan);
    next->SetForce(GetForce());
    // The copy gets its force and its time before it is handed to the scenario's queue.
    next->SetTime(time);
    scenario->ScheduleEvent(next);
}

void ScenReassessMissionEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}

ScenMissionPlan* ScenReassessMissionEvent::GetMissionPlan() const {
    return m_missionPlan.Get();
}

void ScenReassessMissionEvent::SetMissionPlan(ScenMissionPlan* plan) {
    StoreField(m_missionPlan, plan);
}

void ScenReassessMissionEvent::SetMorale(CKepFloat morale) {
    StoreField(m_morale, morale);
}

void ScenReassessMissionEvent::SetForceRatio(CKepFloat ratio) {
    StoreField(m_forceRatio, ratio);
}

void ScenReassessMissionEvent::SetReason(int32_t reason) {
    StoreField(m_reason, reason);
}
