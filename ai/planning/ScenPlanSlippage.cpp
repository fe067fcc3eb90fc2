/*
 * Works out how much of a late task's delay can be absorbed, then moves the tasks to match.
 * ComputeSlip copies task times into entries, measures the idle time in the force's own plan,
 * passes what is left to the superior's plan and spreads the sum over the entries. ShiftTaskTimes
 * later writes those copies back, so it has to be given the same records, and the tasks keep their
 * planned times until it runs. End times are inclusive: a task ending 10:59 is followed without a
 * gap by one starting 11:00.
 */
#include "ai/planning/ScenPlanSlippage.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/TaskAdvance.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <optional>

namespace {
const KSDuration kNone(0);
// Links are followed at most this far either way.
constexpr int32_t kMostLinks = 100;
// The plan task types whose start or H-hour an attack's mission task takes as its H-hour.
constexpr int32_t kAssaultSequence = 3;
constexpr int32_t kAttackSequence = 8;

bool Contains(const std::vector<ScenTask*>& tasks, const ScenTask* task) {
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

void AddOnce(std::vector<ScenTask*>& tasks, ScenTask* task) {
    if (task && !Contains(tasks, task))
        tasks.push_back(task);
}

// An end equal to the current time still counts as open.
bool IsStillOpen(const ScenTask& task) {
    return task.IsOpen() && !(task.GetEndTime() < ScenScenario::NowOrStart());
}

// The open tasks along the task's chain of links, from its head on.
void AddLinkedTasks(std::vector<ScenTask*>& tasks, ScenTask& task) {
    ScenTask* head = &task;
    for (int32_t step = 0; step < kMostLinks && head->GetPreviousTask(); ++step)
        head = head->GetPreviousTask();
    ScenTask* link = head;
    // Twice the limit plus one: from a head 100 links back, 201 steps pass the task itself and
    // reach 100 links beyond it. If the links form a ring, the limit ends the walk and AddOnce
    // drops the repeats.
    for (int32_t step = 0; step <= 2 * kMostLinks && link; ++step, link = link->GetNextTask())
        if (IsStillOpen(*link))
            AddOnce(tasks, link);
}

KSDateTime LatestEnd(const std::vector<ScenTask*>& tasks) {
    KSDateTime latest = tasks.front()->GetEndTime();
    for (const ScenTask* task : tasks)
        latest = std::max(latest, task->GetEndTime());
    return latest;
}

// A task kept to its objective's H-hour stays where it is.
bool IsTiedToObjectiveHHour(const ScenTask& task, const ScenTask* objective) {
    // The tie holds only while the objective's H-hour is still ahead; once it has come, the task
    // may move.
    return objective && objective->GetTaskClass() != ScenTask::kClassObjective &&
           objective->IsHHourAfterStart() && objective->GetObjectiveTime() > ScenScenario::NowOrStart() &&
           task.IsHHourAfterStart() && task.GetObjectiveTime() == objective->GetObjectiveTime();
}

SlipItem MakeItem(ScenTask& task, const ScenTask* objective) {
    return {&task,
            task.GetStartTime(),
            task.GetEndTime(),
            task.GetObjectiveTime(),
            task.GetMoveRate(),
            !IsTiedToObjectiveHHour(task, objective)};
}

// Later by the delay: the start only while it is more than a minute off, the H-hour only while it
// is not past.
void DelayItem(SlipItem& item, KSDuration delay) {
    // With now at 10:00 and a delay of 20 minutes, a task from 09:00 to 11:00 with its H-hour at
    // 10:30 keeps its start, ends at 11:20 and gets H-hour 10:50: a running task grows longer
    // instead of moving.
    const KSDateTime now = ScenScenario::NowOrStart();
    if (item.start > now + kOneMinute)
        item.start += delay;
    item.end += delay;
    if (!(item.hHour < now))
        item.hHour += delay;
}

void DelayEntry(SlipEntry& entry, KSDuration delay) {
    if (entry.newStart > ScenScenario::NowOrStart() + kOneMinute)
        entry.newStart += delay;
    entry.newEnd += delay;
    entry.delay = delay;
    for (SlipItem& item : entry.items)
        DelayItem(item, delay);
}

// The same once time has been won back further on: the start even a minute off.
void DelayEntryAgain(SlipEntry& entry, KSDuration delay) {
    const KSDateTime now = ScenScenario::NowOrStart();
    if (entry.newStart > now)
        entry.newStart += delay;
    // Ends are checked here as well, unlike in DelayEntry, so one that is already past stays put.
    if (!(entry.newEnd < now))
        entry.newEnd += delay;
    entry.delay = entry.delay + delay;
    for (SlipItem& item : entry.items) {
        if (!(item.end < now))
            item.end += delay;
        if (item.start > now)
            item.start += delay;
        if (!(item.hHour < now))
            item.hHour += delay;
    }
}

// Idle time before each entry and, after the last, before the limit, up to the wanted delay; an
// entry that may not move stops the count.
KSDuration TakeUpGaps(const std::vector<SlipEntry>& entries, const KSDateTime& limit, KSDuration wanted) {
    KSDuration taken = kNone;
    // The cursor is the last occupied minute. Starting it one minute before the first entry makes
    // the gap before that entry zero.
    KSDateTime cursor = entries.front().plannedStart - kOneMinute;
    for (size_t index = 0; index < entries.size(); ++index) {
        const SlipEntry& entry = entries[index];
        // For entries 10:00 to 10:59 and 11:30 to 11:59 with a limit of 12:30, the gaps are 0,
        // then 30, then 30 after the last entry, so up to 60 minutes can be taken up.
        taken = taken + (entry.plannedStart - (cursor + kOneMinute));
        // The gap in front of a fixed entry is still usable, so it is added before this test.
        if (!entry.mayMove)
            return std::min(taken, wanted);
        if (index + 1 == entries.size() && limit > entry.plannedEnd)
            taken = taken + (limit - (entry.plannedEnd + kOneMinute));
        else
            cursor = entry.plannedEnd;
        taken = std::min(taken, wanted);
        if (taken >= wanted)
            break;
    }
    return taken;
}

// Moves every entry by what is left of the delay after the gaps before it; the index of the last
// entry moved, or none.
std::optional<size_t> SpreadDelay(std::vector<SlipEntry>& entries, KSDuration taken) {
    // With 60 minutes over entries 10:00 to 10:59 and 11:30 to 11:59, the first moves by 60, the
    // 30-minute gap swallows half, and the second moves by 30 to end at 12:29.
    std::optional<size_t> lastMoved;
    KSDuration left = taken;
    KSDateTime cursor = entries.front().plannedStart - kOneMinute;
    for (size_t index = 0; index < entries.size() && left > kNone; ++index) {
        SlipEntry& entry = entries[index];
        if (entry.plannedStart > cursor + kOneMinute) {
            left = left - (entry.plannedStart - (cursor + kOneMinute));
            if (left <= kNone)
                break;
        }
        DelayEntry(entry, left);
        lastMoved = index;
        // The planned end, not the new one: gaps are measured in the old timetable, as in
        // TakeUpGaps.
        cursor = entry.plannedEnd;
    }
    return lastMoved;
}

// How long the move to the task's objective takes at the rate the task has now, as its plan
// doctrine estimates it; a task without one takes its whole planned span, so nothing is won back.
KSDuration EstimateMoveDuration(const ScenTask& task) {
    const PlanDoctrine* doctrine = PlanDoctrine::ForTask(task);
    if (!doctrine)
        return task.GetEndTime() - task.GetStartTime() + kOneMinute;
    return doctrine->GetPhaseDurationA(task, task.GetMissionPlan(), true, task.GetRouteType(), nullptr,
                                       nullptr);
}

void ApplyItem(const SlipItem& item) {
    ScenTask& task = *item.task;
    task.SetStartMinutes(item.start);
    task.SetEndMinutes(item.end);
    task.SetHHourMinutes(item.hHour);
    task.SetMoveRate(item.moveRate);
    task.MarkOrderChanged();
}

// The H-hour an attack's mission task keeps after its plan slipped: its assault's start, else its
// attack's H-hour, else its own start.
KSDateTime AttackHHour(const ScenMissionPlan& plan, const ScenTask& mission) {
    if (const ScenTask* assault = plan.GetTaskByPlanType(kAssaultSequence))
        return assault->GetStartTime();
    if (const ScenTask* attack = plan.GetTaskByPlanType(kAttackSequence))
        return attack->GetObjectiveTime();
    return mission.GetStartTime();
}

// An attack lasts until its mission ends: when a slip of one of the plan's chains carries the
// mission's end later, the attacks of the other chains, which ended with it, end with it still.
void KeepAttacksToTheMissionsEnd(const ScenMissionPlan& plan, const KSDateTime& oldEnd,
                                 const KSDateTime& newEnd) {
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        ScenTask* task = entry.Get();
        if (task && IsAttackOrProbe(*task) && task->GetEndTime() == oldEnd) {
            task->SetEndMinutes(newEnd);
            task->MarkOrderChanged();
        }
    }
}

void RealignMission(ScenMissionPlan& plan, ScenTask& mission, const SlipRecord& record) {
    const KSDateTime now = ScenScenario::NowOrStart();
    // Needs a record with at least one entry, which ShiftTaskTimes checks before calling.
    const SlipEntry& first = record.entries.front();
    const SlipEntry& last = record.entries.back();
    // The mission's start and end are only moved later here, never earlier, and a start that is
    // past or within a minute stays.
    if (mission.GetStartTime() > now + kOneMinute && mission.GetStartTime() < first.newStart)
        mission.SetStartMinutes(first.newStart);
    const int32_t type = mission.GetTaskType();
    // AttackHHour reads the assault's and the attack's times from the tasks themselves, so the
    // items must have been applied before this point.
    if ((type == kTaskAttack || type == kTaskProbe) && mission.GetObjectiveTime() > now &&
        mission.GetObjectiveTime() < mission.GetEndTime())
        mission.SetHHourMinutes(AttackHHour(plan, mission));
    if (!(mission.GetEndTime() < now) && mission.GetEndTime() < last.newEnd) {
        // Taken before the end is overwritten, because the old value is what finds the attacks
        // that ended with the mission.
        const KSDateTime oldEnd = mission.GetEndTime();
        mission.SetEndMinutes(last.newEnd);
        KeepAttacksToTheMissionsEnd(plan, oldEnd, last.newEnd);
    }
    for (const CKepIDPtr<ScenTask>& entry : plan.GetSecondaryTasks()) {
        ScenTask* secondary = entry.Get();
        // A secondary task that already has the mission's span is skipped, so its order is not
        // marked as changed for nothing.
        if (!secondary || (secondary->GetStartTime() == mission.GetStartTime() &&
                           secondary->GetEndTime() == mission.GetEndTime()))
            continue;
        secondary->SetStartMinutes(mission.GetStartTime());
        secondary->SetEndMinutes(mission.GetEndTime());
        secondary->MarkOrderChanged();
    }
}
} // namespace

bool ScenPlanSlippage::HasRecordIn(const SlipRecords& records) const {
    return std::any_of(records.begin(), records.end(),
                       [this](const SlipRecord& record) { return record.force.Get() == m_force; });
}

KSDuration ScenPlanSlippage::ComputeSlip(ScenTask* late, KSDuration wanted, SlipRecords& records) {
    ScenMissionPlan* plan = late ? late->GetMissionPlan() : nullptr;
    // A null task is an ordinary case: the climb hands over the plan's boss task, which may not
    // exist.
    if (!plan || !(late->GetEndTime() > ScenScenario::NowOrStart()) ||
        late->GetTaskClass() == ScenTask::kClassPlayer || late->GetTaskClass() == ScenTask::kClassObjective ||
        plan->HasSecondaryTask(late) || m_force->HasPendingOrders() || records.size() >= kMostRecords ||
        HasRecordIn(records))
        return kNone;
    // The plan's own gaps count only up to the end of the task it serves; with neither a boss task
    // nor an objective there is no limit to measure against.
    const ScenTask* bound = plan->GetBossTask() ? plan->GetBossTask() : plan->GetObjectiveTask();
    if (!bound)
        return kNone;
    const KSDateTime limit = bound->GetEndTime();
    const size_t at = records.size();
    // The record goes in before the climb so that HasRecordIn can see this force, and it is found
    // again by index because records pushed for the superiors can move the vector's storage.
    records.push_back({plan, m_force, {}});
    std::vector<SlipEntry> entries;
    // Caps the walk at one entry more than the plan has tasks, so it ends even if the plan keeps
    // returning a task.
    const size_t mostEntries = plan->GetPlanTasks().size() + 1;
    for (ScenTask* task = late; task && entries.size() < mostEntries;) {
        entries.push_back(BuildSlipEntry(*task, *plan, entries.empty() ? nullptr : &entries.back()));
        task = plan->GetNextTask(entries.back().plannedEnd);
    }
    KSDuration taken = TakeUpGaps(entries, limit, wanted);
    ScenRealForce* superior = m_force->GetCurrentSuperior();
    // The superior is asked only for the remainder: with 60 minutes wanted and 20 found here, it
    // is asked for 40. What it grants pushes back the boss task's end, which is this plan's limit.
    if (taken < wanted && superior && !plan->IsObjectiveTaskOwn())
        taken = taken + superior->GetPlanSlippage().ComputeSlip(plan->GetBossTask(), wanted - taken, records);
    if (taken >= kOneMinute) {
        const std::optional<size_t> lastMoved = SpreadDelay(entries, taken);
        // Faster moves are tried only when an entry after the late one has moved, since time won
        // there lets the entries before it slip further.
        if (taken < wanted && lastMoved && *lastMoved > 0)
            taken = taken + RecoverByMoveRate(entries, *lastMoved, wanted, taken);
    }
    records[at].entries = std::move(entries);
    return taken;
}

// Visits the entries back from the last one moved: each is pushed on by what the entries after
// it won back, and a lone move that may still move tries the maximum rate.
KSDuration ScenPlanSlippage::RecoverByMoveRate(std::vector<SlipEntry>& entries, size_t last,
                                               KSDuration wanted, KSDuration taken) {
    const KSDateTime now = ScenScenario::NowOrStart();
    KSDuration stillWanted = wanted - taken;
    KSDuration won = kNone;
    for (size_t index = last + 1; index-- > 0;) {
        SlipEntry& entry = entries[index];
        if (won > kNone)
            DelayEntryAgain(entry, won);
        // Skips instead of breaking out, because once enough is won the entries further forward
        // still have to be pushed on. An entry of several tied tasks is passed over, as speeding
        // one would pull it out of step with the rest.
        if (!(stillWanted > kNone) || entry.items.size() != 1 || !(entry.newEnd - entry.newStart > kNone))
            continue;
        SlipItem& item = entry.items.front();
        ScenTask& task = *item.task;
        if (task.GetTaskType() != kTaskMove || !item.mayMove)
            continue;
        const KSDuration remaining = item.end + kOneMinute - std::max(item.start, now);
        if (!TaskAdvance::DrawMaximumMoveRate(task))
            continue;
        task.SetMoveRate(kMoveRateMax);
        const KSDuration estimate = EstimateMoveDuration(task);
        if (estimate < remaining) {
            // With now at 10:00, a move from 10:30 to 11:59 has 90 minutes; an estimate of 70 with
            // 15 still wanted gives a gain of 15. The move then starts at 10:45 and still ends at
            // 11:59, leaving 15 minutes to the entries before it.
            const KSDuration gain = std::min(remaining - estimate, stillWanted);
            item.mayMove = false;
            if (item.start > now)
                item.start += gain;
            item.hHour += gain;
            entry.newStart += gain;
            entry.delay = entry.delay + gain;
            won = won + gain;
            stillWanted = stillWanted - gain;
        }
        task.SetMoveRate(kMoveRateNormal);
    }
    return won;
}

SlipEntry ScenPlanSlippage::BuildSlipEntry(ScenTask& task, ScenMissionPlan& plan, const SlipEntry* previous) {
    KSDateTime windowEnd = task.GetEndTime();
    ScenMissionPlan::TaskHandles found;
    // From the second entry on, the window opens right after the previous entry's end, so tasks
    // that begin in the gap before this task are caught too.
    plan.GetTasksInWindow(&task, found, previous ? previous->plannedEnd + kOneMinute : task.GetStartTime(),
                          windowEnd);
    std::vector<ScenTask*> candidates(found.begin(), found.end());
    candidates.push_back(&task);
    std::vector<ScenTask*> tasks;
    // Each round adds tasks that may end later and so open a wider window; the plan's task count
    // caps the rounds.
    for (size_t round = 0; round <= plan.GetPlanTasks().size(); ++round) {
        for (ScenTask* candidate : candidates) {
            AddOnce(tasks, candidate);
            if (candidate->IsChained())
                AddLinkedTasks(tasks, *candidate);
        }
        const KSDateTime latest = std::max(LatestEnd(tasks), task.GetEndTime());
        if (!(latest > windowEnd))
            break;
        // Only the newly opened stretch is searched: if a task ending 10:59 draws in one ending
        // 11:29, the next window is 11:00 to 11:29.
        plan.GetTasksInWindow(&task, found, windowEnd + kOneMinute, latest);
        candidates.assign(found.begin(), found.end());
        windowEnd = latest;
    }
    SlipEntry entry;
    const ScenTask* objective = plan.GetObjectiveTask();
    for (ScenTask* member : tasks)
        entry.items.push_back(MakeItem(*member, objective));
    // The list is never empty here, because the task itself was put among the first candidates.
    entry.plannedStart = entry.items.front().start;
    entry.plannedEnd = entry.items.front().end;
    for (const SlipItem& item : entry.items) {
        entry.plannedStart = std::min(entry.plannedStart, item.start);
        entry.plannedEnd = std::max(entry.plannedEnd, item.end);
        // One item that may not move marks the entire entry as fixed.
        entry.mayMove = entry.mayMove && item.mayMove;
    }
    entry.newStart = entry.plannedStart;
    entry.newEnd = entry.plannedEnd;
    return entry;
}

void ScenPlanSlippage::ShiftTaskTimes(bool, SlipRecords& records, ScenRealForce* leftOut) {
    // All items are written before any plan is touched, because the next pass copies boss tasks
    // that belong to superiors' plans and must carry their new times by then.
    for (const SlipRecord& record : records)
        for (const SlipEntry& entry : record.entries)
            if (entry.delay != kNone)
                for (const SlipItem& item : entry.items)
                    ApplyItem(item);
    const KSDateTime now = ScenScenario::NowOrStart();
    for (const SlipRecord& record : records) {
        ScenMissionPlan* plan = record.plan.Get();
        if (!plan)
            continue;
        ScenTask* objective = plan->GetObjectiveTask();
        if (const ScenTask* boss = plan->GetBossTask(); boss && objective)
            objective->CopyFrom(*boss);
        plan->SetUpdateTime(now);
        if (ScenTask* mission = plan->GetMissionTask(); mission && !record.entries.empty())
            RealignMission(*plan, *mission, record);
    }
    // Replanning waits until every record is written, so no force replans from half-shifted times.
    // A null leftOut excludes nobody.
    for (const SlipRecord& record : records)
        if (ScenRealForce* force = record.force.Get(); force && force != leftOut)
            force->GetPlanScheduling().Replan(1, 0);
}
