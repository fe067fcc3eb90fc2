/*
 * Turns an order from above, the boss task, into scheduled work for a force. The boss is copied
 * into an objective task, the objective into a mission task, and the plan tasks are timed inside
 * the mission. CreateMissionTask needs an objective, which CreateFollowUpTask can supply from the
 * boss. While the plan is current, Schedule compares boss with objective and carries a changed
 * order down to the mission and plan tasks. Delete unties the plan from boss, events and crossing
 * before it deletes the tasks and groups it refers to.
 */
#include "scenario/forces/ScenMissionPlan.h"

#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/events/ScenReassessMissionEvent.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

KEP_IMPLEMENT_PERSISTENT(ScenMissionPlan, ScenMissionPlan::kClassID, kKepDirectPersistentParent)

namespace {
// The data version from which a plan stores its second group, and the newest, which an archive
// without a file holds.
constexpr int32_t kSecondGroupVersion = 42;
constexpr int32_t kNewestVersion = 48;

// A negative version counts as the newest: -1 gives 48, so the second group is stored, while a
// file of version 41 keeps its own number and is read without one.
int32_t LayoutVersion(const CKepArchive& archive) {
    const int32_t version = archive.GetVersion();
    return version < 0 ? kNewestVersion : version;
}

bool IsCurrentOrFuture(const ScenTask& task) {
    return task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture;
}

// The plan list of a crossing point that a plan with an objective of the task type belongs on;
// none for a type that concerns no crossing.
std::optional<ScenCrossingPoint::PlanList> CrossingPlanList(int32_t taskType) {
    switch (taskType) {
    case kTaskHold:
    case kTaskDenyBridge:
        return ScenCrossingPoint::kDenyPlans;
    case kTaskSecureBridge:
        return ScenCrossingPoint::kSecurePlans;
    case kTaskConstructBridge:
        return ScenCrossingPoint::kConstructPlans;
    default:
        return std::nullopt;
    }
}

ScenRealForce* SubjectOf(const ScenTask& task) {
    return task.GetSubjectForce();
}

// A time moved by a signed number of minutes: later for a delay, earlier for a bring-forward but
// never before now.
KSDateTime Shifted(const KSDateTime& time, int32_t minutes, const KSDateTime& now) {
    // Zero minutes takes the other branch and leaves a time that lies ahead as it is.
    if (minutes > 0)
        return time + KSDuration(minutes);
    // With now at 09:50, a time of 10:00 brought forward by 15 minutes would be 09:45 and becomes
    // 09:50.
    return KSDateTime::Later(time - KSDuration(std::abs(minutes)), now);
}

// Gives the task the times, its H-hour kept between them, and marks it changed so that its force
// hears of it.
void SetTimesWithin(ScenTask& task, const KSDateTime& start, const KSDateTime& end, const KSDateTime& now) {
    task.SetStartMinutes(start);
    task.SetEndMinutes(end);
    // For a task set to 10:00 to 12:00, an H-hour of 13:00 becomes 12:00 and one of 09:00 becomes
    // 10:00. The start is applied last, so it wins if the end lies before it.
    task.SetHHourMinutes(KSDateTime::Later(start, KSDateTime::Earlier(task.GetObjectiveTime(), end)));
    task.SetChangeState(ScenTask::kChangeOrder);
    task.SetChangeTime(now);
}

// A task kept beside a new mission task runs within it: it starts no earlier and ends no later, and
// an attack or probe ends with it.
void FitIntoMission(ScenTask& task, const ScenTask& mission, const KSDateTime& now) {
    const KSDateTime& missionStart = mission.GetStartTime();
    const KSDateTime& missionEnd = mission.GetEndTime();
    // Both limits are needed: a task that starts after the mission is over is pulled back to the
    // mission's end, not left outside it.
    const KSDateTime start =
        KSDateTime::Earlier(KSDateTime::Later(task.GetStartTime(), missionStart), missionEnd);
    // The end is cut to the mission first and then held at or after the new start. In a mission
    // from 09:00 to 12:00, a task from 08:00 to 14:00 becomes 09:00 to 12:00, and one from 06:00
    // to 07:00 shrinks to no length at 09:00.
    const KSDateTime end = IsAttackOrProbe(task)
                               ? missionEnd
                               : KSDateTime::Later(KSDateTime::Earlier(task.GetEndTime(), missionEnd), start);
    // A task that already fits is not touched, so it is not marked as a changed order.
    if (start != task.GetStartTime() || end != task.GetEndTime())
        SetTimesWithin(task, start, end, now);
}

// The H-hour is kept inside the task: not before its start, not after its end.
void KeepHHourAfterStart(ScenTask& task) {
    if (task.GetObjectiveTime() < task.GetStartTime())
        task.SetHHourMinutes(task.GetStartTime());
}
} // namespace

ScenMissionPlan::ScenMissionPlan() : m_updateTime(Now()) {}

// Makes at most one step per call and tells whether it did. The end is tested first, so a future
// plan whose objective is already over goes straight to completed. No branch leads back from
// completed.
bool ScenMissionPlan::UpdateStatus(const KSDateTime& time) {
    const ScenTask* objective = GetObjectiveTask();
    if (!objective)
        return false;
    if (m_status != kCompleted && objective->GetEndTime() <= time) {
        SetStatus(kCompleted);
        return true;
    }
    // The plan becomes current up to a minute early: with a start of 12:00 it does so at 11:59.
    if (m_status == kFuture && objective->GetStartTime() <= time + KSDuration(1)) {
        SetStatus(kCurrent);
        return true;
    }
    return false;
}

ScenMissionPlan::~ScenMissionPlan() = default;

// Without a scenario this is a default KSDateTime, the value this code also uses for a missing
// time.
KSDateTime ScenMissionPlan::Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

// One sequence of calls serves both reading and writing, so the order of the lines is the stored
// layout. A field added, dropped or moved needs a version test like the one for the second group,
// or older data is read out of step. The current task is not part of the layout.
void ScenMissionPlan::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_updateTime);
    archive.SerializeStorable(m_bossTask);
    archive.SerializeLong(m_schedulingState);
    archive.SerializeStorable(m_objectiveTask);
    archive.SerializeStorable(m_missionTask);
    archive.SerializeAsByte(m_status);
    archive.SerializeStorable(m_planTasks);
    archive.SerializeStorable(m_opPlan);
    archive.SerializeLong(m_extra1);
    m_groupValue.Serialize(archive);
    archive.SerializeStorable(m_coreGroup);
    if (LayoutVersion(archive) >= kSecondGroupVersion) {
        archive.SerializeStorable(m_secondGroup);
    } else if (!archive.IsStoring()) {
        // Data older than the second group gets a new one, filled from the core group. This works
        // only because the core group has been read just before.
        auto* second = new ScenForceGroup;
        if (CKepDatabase* database = GetDatabase())
            database->Add(second);
        SetForceGroup2(second);
        if (const ScenForceGroup* core = GetCoreForceGroup())
            core->CopyTo(*second);
    }
    archive.SerializeStorable(m_totalGroup);
    archive.SerializeStorable(m_secondaryTasks);
    archive.SerializeLong(m_extra2);
    archive.SerializeLong(m_extra3);
    archive.SerializeStorable(m_crossingPoint);
}

void ScenMissionPlan::SetUpdateTime(const KSDateTime& time) {
    StoreField(m_updateTime, time);
}

void ScenMissionPlan::SetSchedulingState(int32_t state) {
    StoreField(m_schedulingState, state);
}

void ScenMissionPlan::SetStatus(int32_t status) {
    StoreField(m_status, status);
}

void ScenMissionPlan::SetGroupValue(CKepFloat ratio) {
    StoreField(m_groupValue, ratio);
}

ScenTask* ScenMissionPlan::GetBossTask() const {
    return m_bossTask.Get();
}

void ScenMissionPlan::SetBossTask(ScenTask* task) {
    // A new boss is told of this plan, the link that Delete undoes with RemoveBossPlan. Clearing
    // the boss instead cuts the objective's link to the plan and its formation, though the plan
    // still refers to the objective.
    if (task) {
        task->AddBossPlan(this);
    } else if (ScenTask* objective = GetObjectiveTask()) {
        objective->SetMissionPlan(nullptr);
        if (objective->GetFormation())
            objective->SetFormation(nullptr);
    }
    StoreField(m_bossTask, task);
}

ScenTask* ScenMissionPlan::GetObjectiveTask() const {
    return m_objectiveTask.Get();
}

void ScenMissionPlan::SetObjectiveTask(ScenTask* task) {
    StoreField(m_objectiveTask, task);
}

ScenTask* ScenMissionPlan::GetMissionTask() const {
    return m_missionTask.Get();
}

void ScenMissionPlan::SetMissionTask(ScenTask* task) {
    StoreField(m_missionTask, task);
}

ScenOpPlan* ScenMissionPlan::GetOpPlan() const {
    return m_opPlan.Get();
}

void ScenMissionPlan::SetOpPlan(ScenOpPlan* opPlan) {
    StoreField(m_opPlan, opPlan);
}

ScenForceGroup* ScenMissionPlan::GetCoreForceGroup() const {
    return m_coreGroup.Get();
}

void ScenMissionPlan::SetCoreForceGroup(ScenForceGroup* group) {
    StoreField(m_coreGroup, group);
}

ScenForceGroup* ScenMissionPlan::GetForceGroup2() const {
    return m_secondGroup.Get();
}

void ScenMissionPlan::SetForceGroup2(ScenForceGroup* group) {
    StoreField(m_secondGroup, group);
}

ScenForceGroup* ScenMissionPlan::GetTotalForceGroup() const {
    return m_totalGroup.Get();
}

void ScenMissionPlan::SetTotalForceGroup(ScenForceGroup* group) {
    StoreField(m_totalGroup, group);
}

void ScenMissionPlan::SetCurrentTask(ScenTask* task) {
    // Assigned directly, without StoreField, and left out by Serialize, so the current task is not
    // saved with the plan.
    m_currentTask = task;
}

// Calls the visitor for each plan task that can be loaded and passes over the other entries. A
// return inside a visitor ends the visit of that one task, not the whole walk.
template <class Visit>
void ScenMissionPlan::ForEachPlanTask(const Visit& visit) const {
    // The walk runs over a copy of the list, so a visitor may delete tasks or change the plan's
    // list without upsetting the loop. Entries added meanwhile are not visited.
    for (const CKepIDPtr<ScenTask>& entry : TaskList(m_planTasks))
        if (ScenTask* task = entry.Get())
            visit(*task);
}

// Shared by both lists. The task must not be null, and nothing here stops the same task from being
// listed twice.
void ScenMissionPlan::AppendTask(TaskList& list, ScenTask* task) {
    list.emplace_back(task);
    task->SetMissionPlan(this);
    Changed();
}

void ScenMissionPlan::AddTask(ScenTask* task) {
    AppendTask(m_planTasks, task);
}

void ScenMissionPlan::RemoveTask(const ScenTask* task) {
    // The plan is marked changed only if an entry was erased. The task's own link to the plan and
    // its place among the secondary tasks stay as they are.
    if (EraseFirstReference(m_planTasks, task))
        Changed();
}

bool ScenMissionPlan::ContainsTask(const ScenTask* task) const {
    return HoldsReference(m_planTasks, task);
}

void ScenMissionPlan::AddSecondaryTask(ScenTask* task) {
    // Enters the task in the secondary list alone. Callers that also want it scheduled with the
    // plan call AddTask as well, as AddSecondaryTasks and ReplaceTasks do.
    AppendTask(m_secondaryTasks, task);
}

void ScenMissionPlan::RemoveSecondaryTask(const ScenTask* task) {
    if (EraseFirstReference(m_secondaryTasks, task))
        Changed();
}

bool ScenMissionPlan::HasSecondaryTask(const ScenTask* task) const {
    return HoldsReference(m_secondaryTasks, task);
}

void ScenMissionPlan::ClearSecondaryTasks() {
    m_secondaryTasks.clear();
    Changed();
}

// A task that cannot be loaded sorts last, as an unset time does.
void ScenMissionPlan::SortTasksByStart() {
    const auto startOf = [](const CKepIDPtr<ScenTask>& entry) {
        const ScenTask* task = entry.Get();
        return task ? task->GetStartTime() : KSDateTime();
    };
    std::stable_sort(m_planTasks.begin(), m_planTasks.end(),
                     [&startOf](const CKepIDPtr<ScenTask>& a, const CKepIDPtr<ScenTask>& b) {
                         const KSDateTime startA = startOf(a);
                         const KSDateTime startB = startOf(b);
                         // Equal starts are ordered by object ID, so the result does not depend on
                         // the order in which the tasks were added.
                         return startA != startB ? startA < startB : a.GetObjectID() < b.GetObjectID();
                     });
    Changed();
}

// The plan's force is the subject of its core group, which need not be the subject of the
// objective. Without a core group there is none.
ScenRealForce* ScenMissionPlan::GetForce() const {
    const ScenForceGroup* core = GetCoreForceGroup();
    return core ? core->GetSubject() : nullptr;
}

// The task given decides, or else the mission task. Only when there is neither does the objective
// count, and then only if another force is its subject and it has a formation type.
bool ScenMissionPlan::IsWithinSuperiorFormation(const ScenTask* task) const {
    if (!task)
        task = GetMissionTask();
    if (task)
        return task->FollowsSuperFormation();
    const ScenTask* objective = GetObjectiveTask();
    return objective && objective->GetSubjectForce() != GetForce() &&
           objective->GetFormationType() != kFormationNone;
}

KSDateTime ScenMissionPlan::GetObjectiveTime() const {
    const ScenTask* objective = GetObjectiveTask();
    return objective ? objective->GetStartTime() : KSDateTime();
}

// A plan missing either group has no change to tell.
bool ScenMissionPlan::IsGroupChanged() const {
    const ScenForceGroup* total = GetTotalForceGroup();
    const ScenForceGroup* core = GetCoreForceGroup();
    return total && core && !(*total == *core);
}

// Own means assigned by the force of the operation plan, whoever carries the task out. A missing
// objective, operation plan or force gives false.
bool ScenMissionPlan::IsObjectiveTaskOwn() const {
    const ScenTask* objective = GetObjectiveTask();
    const ScenOpPlan* opPlan = GetOpPlan();
    const ScenRealForce* force = opPlan ? opPlan->GetForce() : nullptr;
    return objective && force && objective->GetAssigner() == force;
}

bool ScenMissionPlan::IsObjectiveOtherForces() const {
    const ScenTask* objective = GetObjectiveTask();
    // In a plan without a core group GetForce is null, so an objective with any subject counts as
    // another force's.
    return objective && SubjectOf(*objective) != GetForce();
}

bool ScenMissionPlan::IsBossTaskOwn() const {
    // The first test also proves that there is an objective, which makes the second dereference
    // valid; keep them in this order.
    return IsObjectiveOtherForces() && GetObjectiveTask()->GetFormation();
}

bool ScenMissionPlan::CheckCoreGroup(const ScenTask* task) const {
    if (!task)
        task = GetMissionTask();
    if (task)
        return task->FollowsSuperFormation();
    return IsObjectiveOtherForces() && GetObjectiveTask()->GetFormationType() != kFormationNone;
}

// Makes the objective as a copy of the boss task, for the boss's own subject force. Without a boss
// or a subject nothing is created and the plan keeps the objective it had.
void ScenMissionPlan::CreateFollowUpTask() {
    const ScenTask* boss = GetBossTask();
    ScenRealForce* force = boss ? SubjectOf(*boss) : nullptr;
    if (!force)
        return;
    // The new task is created under the boss's mission plan, not under this one.
    ScenTask* objective = force->GetPlanScheduling().CreateTask(
        force, boss->GetTaskType(), boss->GetMissionPlan(), ScenTask::kClassObjective);
    SetObjectiveTask(objective);
    objective->CopyFrom(*boss);
    objective->SetAssigner(boss->GetAssigner());
    Changed();
}

void ScenMissionPlan::CreateMissionTask() {
    const ScenTask* objective = GetObjectiveTask();
    ScenRealForce* force = objective ? SubjectOf(*objective) : nullptr;
    if (!force)
        return;
    ScenTask* mission =
        force->GetPlanScheduling().CreateTask(force, objective->GetTaskType(), this, kMissionTaskClass);
    mission->CopyFrom(*objective);
    // Class, plan and neighbours are set after the copy, so they hold whatever CopyFrom brings
    // over from the objective. The mission must belong to this plan and must not share the
    // objective's previous and next tasks.
    mission->SetTaskClass(kMissionTaskClass);
    mission->SetMissionPlan(this);
    mission->SetPreviousTask(nullptr);
    mission->SetNextTask(nullptr);
    SetMissionTask(mission);
    // The starting strength is the personnel count of the group at creation. If the mission has no
    // group values, the strength is left as it is.
    if (const ForceGroupValues* values = mission->GetForceGroupValues(false))
        mission->SetStartStrength(values->personnel);
}

// Returns true only when a changed order was carried over. A plan that is not current just has its
// update time renewed; one with a missing task or an unchanged order returns without even that.
bool ScenMissionPlan::Schedule() {
    const KSDateTime now = Now();
    if (m_status != kCurrent) {
        SetUpdateTime(now);
        return false;
    }
    const ScenTask* boss = GetBossTask();
    ScenTask* objective = GetObjectiveTask();
    ScenTask* mission = GetMissionTask();
    if (!boss || !objective || !mission)
        return false;
    // The objective serves as the record of the order last followed. Comparing it with the boss
    // shows a change, so this must come before the copy below overwrites it.
    if (boss->GetStartTime() == objective->GetStartTime() && boss->GetEndTime() == objective->GetEndTime() &&
        boss->GetObjectiveTime() == objective->GetObjectiveTime() &&
        boss->GetMoveRate() == objective->GetMoveRate())
        return false;
    // A rest, a reorganisation or an attack the force chose for itself keeps its end and move rate
    // when the order above is extended.
    const int32_t missionType = mission->GetTaskType();
    // A mission of the same type as the boss is never an own choice, even if it is an attack. Of
    // the others, a rest or reorganisation counts only if the force assigned it to itself, an
    // attack or probe in any case.
    const bool ownChoice =
        missionType != boss->GetTaskType() && (((missionType == kTaskReorg || missionType == kTaskRest) &&
                                                mission->GetAssigner() == SubjectOf(*mission)) ||
                                               IsAttackOrProbe(*mission));
    objective->CopyFrom(*boss);
    // The end and move rate are kept from before the changes, because the steps below need to know
    // what the mission had.
    const KSDateTime oldEnd = mission->GetEndTime();
    const int32_t oldMoveRate = mission->GetMoveRate();
    const KSDateTime bossStart = boss->GetStartTime();
    // Only a later start is followed: if the order moves from 08:00 to 09:00, starts before 09:00
    // become 09:00. If it moves to 07:00, the mission and its tasks keep their starts.
    if (mission->GetStartTime() < bossStart) {
        mission->SetStartMinutes(bossStart);
        KeepHHourAfterStart(*mission);
        ForEachPlanTask([&](ScenTask& task) {
            if (task.GetStartTime() < bossStart) {
                task.SetStartMinutes(bossStart);
                KeepHHourAfterStart(task);
            }
        });
    }
    // An earlier end binds every mission, own choice or not; only a later one can be ignored.
    if (boss->GetEndTime() < oldEnd)
        FollowShrunkenOrder(*mission, *boss, oldEnd);
    else if (boss->GetEndTime() > oldEnd && !ownChoice)
        FollowExtendedOrder(*mission, *boss, oldEnd);
    const int32_t moveRate = boss->GetMoveRate();
    if (moveRate != oldMoveRate && !ownChoice) {
        mission->SetMoveRate(moveRate);
        // The setter is called only for tasks whose rate differs.
        ForEachPlanTask([moveRate](ScenTask& task) {
            if (task.GetMoveRate() != moveRate)
                task.SetMoveRate(moveRate);
        });
    }
    SetUpdateTime(now);
    return true;
}

// The order ends earlier: the mission ends with it, and every plan task moves as much earlier, but
// not before the mission's start. What is over by now is done.
void ScenMissionPlan::FollowShrunkenOrder(ScenTask& mission, const ScenTask& boss, const KSDateTime& oldEnd) {
    const KSDateTime now = Now();
    mission.SetEndTime(boss.GetEndTime());
    // The mission's end has just moved, so an H-hour now beyond it is drawn back to it.
    if (mission.GetObjectiveTime() > mission.GetEndTime())
        mission.SetHHourMinutes(mission.GetEndTime());
    const KSDuration shift = oldEnd - boss.GetEndTime();
    const KSDateTime earliest = mission.GetStartTime();
    // With the end moved from 18:00 to 16:00 the shift is two hours. In a mission that starts at
    // 10:00, a task from 11:00 to 15:00 becomes 10:00 to 13:00: its start would be 09:00 and is
    // held at 10:00.
    const auto earlier = [&](const KSDateTime& time) { return KSDateTime::Later(time - shift, earliest); };
    ForEachPlanTask([&](ScenTask& task) {
        task.SetStartMinutes(earlier(task.GetStartTime()));
        task.SetEndMinutes(earlier(task.GetEndTime()));
        task.SetHHourMinutes(earlier(task.GetObjectiveTime()));
        // The mission's H-hour follows the assault. It is read after the task's start has been
        // moved, so the two times agree.
        if (IsAttackOrProbe(mission) && task.GetTaskType() == kTaskAssault)
            mission.SetHHourMinutes(task.GetStartTime());
        if (task.GetEndTime() <= now)
            task.SetStatus(kTaskCompleted);
    });
}

// The order ends later: the plan tasks that ended with the mission end with the order, those over
// by now are done, and the mission ends with the order.
void ScenMissionPlan::FollowExtendedOrder(ScenTask& mission, const ScenTask& boss, const KSDateTime& oldEnd) {
    const KSDateTime now = Now();
    ForEachPlanTask([&](ScenTask& task) {
        // The old end is passed in to tell which tasks closed the mission. With the end going from
        // 12:00 to 15:00 and now at 10:00, a task ending at 12:00 is stretched to 15:00 and one
        // from 10:30 to 11:30 stays.
        if (task.GetEndTime() == oldEnd) {
            task.SetEndMinutes(boss.GetEndTime());
        } else if (task.GetEndTime() <= now) {
            // A finished task is reduced to no length at its start, so one from 08:00 to 09:00
            // becomes 08:00 to 08:00.
            task.SetEndMinutes(task.GetStartTime());
            task.SetHHourMinutes(task.GetStartTime());
            task.SetStatus(kTaskCompleted);
        }
    });
    mission.SetEndMinutes(boss.GetEndTime());
}

// Moves the plan tasks by a signed number of minutes and gives them the mission's move rate.
// Returns whether any task changed; the update time is renewed either way.
bool ScenMissionPlan::UpdateTasks(int32_t minutes) {
    const ScenTask* mission = GetMissionTask();
    const KSDateTime now = Now();
    bool anyChanged = false;
    ForEachPlanTask([&](ScenTask& task) {
        bool changed = false;
        // Moves one of the task's times when it lies ahead.
        const auto shift = [&](KSDateTime (ScenTask::*get)() const,
                               void (ScenTask::*set)(const KSDateTime&)) {
            const KSDateTime time = (task.*get)();
            // Times already reached stay put, so a running task keeps its start and only its end
            // and H-hour can move.
            if (!(time > now))
                return false;
            const KSDateTime moved = Shifted(time, minutes, now);
            if (moved == time)
                return false;
            (task.*set)(moved);
            changed = true;
            // True only if this move brought the time down to now, which the caller uses to see
            // that a task has just ended.
            return moved == now;
        };
        shift(&ScenTask::GetStartTime, &ScenTask::SetStartMinutes);
        // With now at 10:00 and a shift of -30, a task from 09:30 to 10:20 keeps its start, gets
        // 10:00 as its end and is completed.
        if (shift(&ScenTask::GetEndTime, &ScenTask::SetEndMinutes))
            task.SetStatus(kTaskCompleted);
        shift(&ScenTask::GetObjectiveTime, &ScenTask::SetHHourMinutes);
        if (mission && task.GetMoveRate() != mission->GetMoveRate()) {
            task.SetMoveRate(mission->GetMoveRate());
            changed = true;
        }
        if (changed) {
            task.SetChangeState(ScenTask::kChangeOrder);
            task.SetChangeTime(now);
            anyChanged = true;
        }
    });
    SetUpdateTime(now);
    return anyChanged;
}

// Empties both lists into handles, each task in one of them only: a plan task that is also
// secondary goes to the secondary handles. ReplaceTasks can put the two sets back.
void ScenMissionPlan::TakeOutTasks(TaskHandles& kept, TaskHandles& secondary) {
    // The split looks tasks up in the secondary list, so neither list may be cleared before both
    // loops are done.
    for (const CKepIDPtr<ScenTask>& entry : m_planTasks)
        if (ScenTask* task = entry.Get(); task && !HasSecondaryTask(task))
            kept.emplace_back(task);
    for (const CKepIDPtr<ScenTask>& entry : m_secondaryTasks)
        if (ScenTask* task = entry.Get())
            secondary.emplace_back(task);
    m_planTasks.clear();
    m_secondaryTasks.clear();
}

void ScenMissionPlan::ReplaceTasks(const TaskHandles& kept, const TaskHandles& secondary) {
    m_planTasks.clear();
    m_secondaryTasks.clear();
    for (ScenTask* task : kept)
        AddTask(task);
    for (ScenTask* task : secondary) {
        // A secondary task stands in both lists, so that it is scheduled with the plan and can
        // still be told apart.
        AddTask(task);
        AddSecondaryTask(task);
    }
}

// Leaves the plan's lists alone; it suits tasks that TakeOutTasks has already removed from them.
void ScenMissionPlan::DeleteTasks(const TaskHandles& tasks) {
    for (ScenTask* task : tasks)
        task->Delete();
}

void ScenMissionPlan::DeleteAllTasks() {
    ForEachPlanTask([](ScenTask& task) { task.Delete(); });
    m_planTasks.clear();
    Changed();
}

void ScenMissionPlan::AddSecondaryTasks(const TaskHandles& tasks) {
    const ScenTask* mission = GetMissionTask();
    // Without a mission there is no span to give the tasks, so none of them is added.
    if (!mission)
        return;
    const KSDateTime start = mission->GetStartTime();
    const KSDateTime end = mission->GetEndTime();
    const KSDateTime now = Now();
    for (ScenTask* task : tasks) {
        AddTask(task);
        AddSecondaryTask(task);
        // Each secondary task runs for the whole mission, whatever times it came with.
        SetTimesWithin(*task, start, end, now);
    }
}

void ScenMissionPlan::AddTasks(const TaskHandles& tasks) {
    const ScenTask* mission = GetMissionTask();
    const KSDateTime now = Now();
    for (ScenTask* task : tasks) {
        AddTask(task);
        // Tasks are added even without a mission. Those no longer current or future keep their
        // times as a record of what was done.
        if (mission && IsCurrentOrFuture(*task))
            FitIntoMission(*task, *mission, now);
    }
}

// Finds the earliest current or future task that starts strictly after the time; one starting
// exactly then is passed over, and so are secondary tasks. The call sorts the list and so marks
// the plan changed.
ScenTask* ScenMissionPlan::GetNextTask(const KSDateTime& time) {
    SortTasksByStart();
    ScenTask* next = nullptr;
    ForEachPlanTask([&](ScenTask& task) {
        if (!next && task.GetStartTime() > time && !HasSecondaryTask(&task) && IsCurrentOrFuture(task))
            next = &task;
    });
    return next;
}

void ScenMissionPlan::GetTasksInWindow(const ScenTask* leaveOut, TaskHandles& tasks, const KSDateTime& from,
                                       const KSDateTime& to) {
    tasks.clear();
    // A plan with a single entry gives an empty result, even if that task lies in the window.
    if (m_planTasks.size() == 1)
        return;
    SortTasksByStart();
    const KSDateTime now = Now();
    ForEachPlanTask([&](ScenTask& task) {
        // Only the start must lie in the window, both ends included. For 10:00 to 12:00 a task
        // starting at 12:00 qualifies, while one from 09:30 to 11:00 does not.
        if (IsCurrentOrFuture(task) && from <= task.GetStartTime() && task.GetStartTime() <= to &&
            !(task.GetEndTime() < now) && &task != leaveOut && !HasSecondaryTask(&task))
            tasks.emplace_back(&task);
    });
}

// Starts from the total group and takes away what the plan tasks claim in the period. Without a
// total group the result is empty.
void ScenMissionPlan::GetFreeForces(ScenForceGroup& free, const KSDateTime& from,
                                    const KSDateTime& to) const {
    if (const ScenForceGroup* total = GetTotalForceGroup())
        total->CopyTo(free);
    else
        free.Clear();
    ScenForceGroup claimed;
    ForEachPlanTask([&](const ScenTask& task) {
        const ScenForceGroup* group = task.GetForceGroup();
        // The bounds are included: for a period from 10:00 to 12:00, a task that ends at 10:00 or
        // starts at 12:00 still claims its group. Completed tasks claim nothing.
        if (group && IsCurrentOrFuture(task) && !(task.GetStartTime() > to) && !(task.GetEndTime() < from))
            claimed.Merge(*group);
    });
    if (claimed.GetSubject())
        free.Remove(claimed);
}

// Checks the plan tasks against each other's frame and changes nothing. A missing objective or
// mission drops the tests that need it, and a plan without tasks is consistent.
bool ScenMissionPlan::CheckTaskTimes() const {
    const ScenTask* objective = GetObjectiveTask();
    const ScenTask* mission = GetMissionTask();
    // Whether the task lies within the other, from start to end.
    const auto within = [](const ScenTask& task, const ScenTask* outer) {
        return !outer ||
               !(task.GetEndTime() > outer->GetEndTime() || task.GetStartTime() < outer->GetStartTime());
    };
    bool consistent = true;
    ForEachPlanTask([&](const ScenTask& task) {
        // This test stands before the completed tasks are passed over, so a finished attack or
        // probe must end with the mission too.
        if (mission && IsAttackOrProbe(task) && task.GetEndTime() != mission->GetEndTime())
            consistent = false;
        if (task.GetStatus() == kTaskCompleted)
            return;
        // An unfinished task must belong to this plan, have a subject, not end before it starts,
        // and lie within objective and mission; touching their limits is allowed.
        const bool timed = task.GetMissionPlan() == this && SubjectOf(task) &&
                           !(task.GetEndTime() < task.GetStartTime()) && within(task, objective) &&
                           within(task, mission);
        // The assault phase must start exactly at the mission's H-hour: with an H-hour of 06:00,
        // an assault at 06:05 makes the plan inconsistent.
        const bool assaultAtHHour = !mission || task.GetPlanTaskType() != kAssaultPhase ||
                                    task.GetStartTime() == mission->GetObjectiveTime();
        consistent = consistent && timed && assaultAtHHour;
    });
    return consistent;
}

bool ScenMissionPlan::HasUnfinishedTask() const {
    const KSDateTime now = Now();
    bool unfinished = false;
    // Judged by the end time alone; the status of the task plays no part.
    ForEachPlanTask([&](const ScenTask& task) { unfinished = unfinished || task.GetEndTime() > now; });
    return unfinished;
}

ScenTask* ScenMissionPlan::FindAttackTask() const {
    const ScenTask* mission = GetMissionTask();
    if (!mission || !IsAttackOrProbe(*mission))
        return nullptr;
    ScenTask* attack = nullptr;
    ForEachPlanTask([&attack](ScenTask& task) {
        // If several tasks are in the attack phase, the last in list order is returned, whereas
        // GetTaskByPlanType returns the first.
        if (task.GetPlanTaskType() == kAttackPhase)
            attack = &task;
    });
    return attack;
}

ScenTask* ScenMissionPlan::GetTaskByPlanType(int32_t planTaskType) const {
    ScenTask* found = nullptr;
    ForEachPlanTask([&](ScenTask& task) {
        if (!found && task.GetPlanTaskType() == planTaskType)
            found = &task;
    });
    return found;
}

// The abandon-mission and reassess-mission events about this plan that are not running.
bool ScenMissionPlan::IsPendingEventAboutThis(const ScenEvent& event) const {
    // An event that is being executed is not pending, so it stays with its force even if it
    // concerns this plan.
    if (event.IsExecuting())
        return false;
    if (const auto* abandon = dynamic_cast<const ScenAbandonMissionEvent*>(&event))
        return abandon->GetMissionPlan() == this;
    if (const auto* reassess = dynamic_cast<const ScenReassessMissionEvent*>(&event))
        return reassess->GetMissionPlan() == this;
    return false;
}

void ScenMissionPlan::DeletePendingEvents(ScenRealForce& force) const {
    force.RemovePendingEventsWhere([this](const ScenEvent& event) { return IsPendingEventAboutThis(event); });
}

ScenCrossingPoint* ScenMissionPlan::GetCrossingPoint() const {
    return m_crossingPoint.Get();
}

void ScenMissionPlan::SetCrossingPoint(ScenCrossingPoint* crossing) {
    StoreField(m_crossingPoint, crossing);
}

ScenRealForce* ScenMissionPlan::GetClosestUnitToCrossing(int32_t range) const {
    const ScenCrossingPoint* crossing = GetCrossingPoint();
    const ScenForceGroup* total = GetTotalForceGroup();
    // Null if the plan has no crossing or no total group, so callers must allow for no unit.
    return crossing && total ? GetClosestUnit(*total, range, crossing->GetMidPoint()) : nullptr;
}

CKepFloat ScenMissionPlan::GetEngValueNearCrossing(int32_t range) const {
    const ScenCrossingPoint* crossing = GetCrossingPoint();
    const ScenForceGroup* total = GetTotalForceGroup();
    return crossing && total ? GetEngValueWithinRangeOfLoc(*total, range, crossing->GetMidPoint())
                             : CKepFloat();
}

// A Hold concerns a crossing only for a force that stays where it is; the bridge tasks always do.
void ScenMissionPlan::PlaceObjective() {
    const ScenTask* objective = GetObjectiveTask();
    if (!objective)
        return;
    const int32_t type = objective->GetTaskType();
    const std::optional<ScenCrossingPoint::PlanList> list = CrossingPlanList(type);
    // The search runs only while no crossing is set; one set earlier is kept even if the objective
    // has since moved.
    if (!GetCrossingPoint() && list) {
        const ScenRealForce* force = GetForce();
        const ScenScenario* scenario = ScenScenario::Get();
        if (scenario && (type != kTaskHold || (force && force->IsStatic())))
            if (ScenCrossingPoint* found = scenario->FindCrossingPointAt(objective->GetLocation()))
                SetCrossingPoint(found);
    }
    ScenCrossingPoint* crossing = GetCrossingPoint();
    // Asking first keeps the plan from being entered twice, so this method can be called
    // repeatedly.
    if (crossing && list && !crossing->HasMissionPlan(*list, this))
        crossing->AddMissionPlan(*list, this);
}

void ScenMissionPlan::DetachFromCrossingPoint() {
    ScenCrossingPoint* crossing = GetCrossingPoint();
    const ScenTask* objective = GetObjectiveTask();
    if (!crossing || !objective)
        return;
    // The objective's type decides which list to look in, so this must run while the objective
    // still exists and has the type it was entered under.
    if (const auto list = CrossingPlanList(objective->GetTaskType());
        list && crossing->HasMissionPlan(*list, this))
        crossing->DetachMissionPlan(*list, this);
}

void ScenMissionPlan::Delete() {
    if (ScenTask* boss = GetBossTask())
        boss->RemoveBossPlan(this);
    // The pending events are held by the operation plan's force. They are removed first because
    // they refer to this plan.
    const ScenOpPlan* opPlan = GetOpPlan();
    if (ScenRealForce* force = opPlan ? opPlan->GetForce() : nullptr)
        DeletePendingEvents(*force);
    // Must come before the objective is deleted, since its task type leads to the right list of
    // the crossing.
    DetachFromCrossingPoint();
    ForEachPlanTask([](ScenTask& task) { task.Delete(); });
    ScenTask* objective = GetObjectiveTask();
    if (ScenTask* mission = GetMissionTask())
        mission->Delete();
    // A task deleted above has left its database; it is not deleted twice.
    if (ScenTask* current = GetCurrentTask(); current && current != objective && current->GetDatabase())
        current->Delete();
    if (objective) {
        // The formation is released before the task goes.
        objective->SetFormation(nullptr);
        objective->Delete();
    }
    for (ScenForceGroup* group : {GetCoreForceGroup(), GetForceGroup2(), GetTotalForceGroup()})
        if (group)
            group->Delete();
    // Comes last, because the steps above still read the plan's own fields.
    DeleteFromDatabase();
}
