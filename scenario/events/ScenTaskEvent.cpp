#include "scenario/events/ScenTaskEvent.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "foundation/KSAnimationObjects.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenTaskEvent, ScenTaskEvent::kClassID, ScenEvent::kClassID)

void ScenTaskEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_task);
    m_phase.Serialize(archive);
}

ScenTask* ScenTaskEvent::GetTask() const {
    return m_task.Get();
}

ScenRealForce* ScenTaskEvent::GetForce() const {
    const ScenTask* task = GetTask();
    return task ? task->GetSubjectForce() : nullptr;
}

CKepFloat ScenTaskEvent::GetRateOfFireFactor() const {
    const ScenTask* task = GetTask();
    switch (task ? task->GetRateOfFire() : -1) {
    case kRateOfFireSlow:
        return CKepFloat::FromRaw(3072);
    case kRateOfFireNormal:
        return CKepFloat(1);
    case kRateOfFireRapid:
        return CKepFloat(2);
    default:
        return CKepFloat();
    }
}

// The phase spreads the forces' actions over the minute by the force's identity, so a force acts at
// the same moment of every minute whichever event carries its action.
void ScenTaskEvent::AttachToForce(ScenTask& task) {
    m_task = &task;
    task.SetTaskEvent(this);
    SetTime(ScenScenario::Now() + kOneMinute);
    const ScenRealForce* force = task.GetSubjectForce();
    m_phase = GetMinutePhase(force ? force->GetObjectID() : 0);
    Changed();
}

// An event whose task or force is gone (a damaged save) does nothing and leaves no successor.
void ScenTaskEvent::Execute() {
    ScenTask* task = GetTask();
    ScenRealForce* force = GetForce();
    if (!task || !force)
        return;
    force->SetSpeed(CKepFloat());
    StampTaskEventTime(*force);
    KSAnimationObjects* display = KSAnimationObjects::GetCurrent();
    if (display && force->GetAnimationObject())
        display->SyncAdvanceGuard(*force->GetAnimationObject());
    CheckCasualtyThreshold(*task);
    Perform();
    if (!force->IsOnMap())
        return;
    force->UpdateFootprint(force->GetFormation(), task->GetFullDepth());
    force->GetPlanScheduling().Update(*task);
}

// A move stamps now; fire and bombardment move the stamp on by at most a minute, so that a force
// firing for a long time still counts as having just begun; a defence leaves it.
void ScenTaskEvent::StampTaskEventTime(ScenRealForce& force) const {
    const int32_t type = GetEventType();
    if (type == kTypeMove) {
        force.SetLastTaskEventTime();
    } else if (type == kTypeFire || type == kTypeBombard) {
        const KSDateTime next = force.GetTimeStamp(ScenRealForce::kLastTaskEvent) + kOneMinute;
        force.SetLastTaskEventTime(KSDateTime::Earlier(ScenScenario::Now(), next));
    }
}

// The mission's boss task tells the player once when its group has lost more men than the task
// tolerates; the values are those of this minute, however old, never rebuilt for the check.
void ScenTaskEvent::CheckCasualtyThreshold(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* boss = plan ? plan->GetBossTask() : nullptr;
    ScenForceGroup* group = boss ? boss->GetForceGroup() : nullptr;
    if (!group || boss->GetCasualtyReported())
        return;
    const CKepFloat base(boss->GetStartStrength());
    const CKepFloat current(group->GetValues()->personnel);
    if (!(current < base * (CKepFloat(1) - boss->GetCasualtyLevel())))
        return;
    if (ScenRealForce* subject = group->GetSubject())
        ReportCasualtyThreshold(subject, boss);
    boss->SetCasualtyReported(true);
}
