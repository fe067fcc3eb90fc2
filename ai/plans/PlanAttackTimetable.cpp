/*
 * Fits approach, form-up, assault and reorganisation end to end into the time an attack has,
 * working on a local AttackTimetable and writing to the tasks at the end. With an H-hour the
 * assault is fixed and the earlier phases stretch or shrink to meet it; without one the phases run
 * on from the earliest start. When time is short without an H-hour, the reorganisation gives way
 * first, then the form-up, the approach and last the assault. Phase ends are inclusive, hence the
 * minute taken off or added throughout.
 */
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/AttackTimetable.h"
#include "ai/plans/PlanAttack.h"
#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
const KSDuration kNoTime(0);
// The least of the approach and the form-up: these many minutes, or the share of their own time.
const KSDuration kShortestPhase(5);
constexpr CKepFloat kApproachShare = CKepFloat::FromRaw(2744);
constexpr CKepFloat kFormUpShare = CKepFloat::FromRaw(2048);
constexpr CKepFloat kFormUpShareAtMaxRate = CKepFloat::FromRaw(3072);

// With a share of one half, a phase of 4 minutes keeps all 4, one of 8 keeps 5 and one of 30 keeps
// 15. The inner minimum stops a short phase from being given more than it had.
KSDuration PhaseMinimum(KSDuration duration, CKepFloat share) {
    return std::max(std::min(duration, kShortestPhase), duration * share);
}

// What can be taken out of a phase down to its minimum (nothing when it is already there).
KSDuration Slack(KSDuration duration, KSDuration minimum) {
    return duration > minimum ? duration - minimum : kNoTime;
}

// A shortened phase keeps at least a minute; the timetable then overruns.
void KeepAMinute(AttackTimetable& timetable, KSDuration& duration) {
    // The overrun mark is what makes ScheduleAttackPhases answer kNoFit.
    if (duration.GetMinutes() >= 1)
        return;
    duration = kOneMinute;
    timetable.overrun = true;
}

// Takes what it can of the shortage out of the form-up, then, ordering the approach at Max rate,
// out of the approach: the shortage left over.
KSDuration ShortenFormUpAndApproach(AttackTimetable& timetable, ScenTask* approachTask, KSDuration shortage) {
    // Expects a shortage larger than the form-up's slack, which both callers test. For a shortage
    // of 30, a form-up of 20 (minimum 10) leaves 20; an approach of 40 (minimum 27) gives 13 more,
    // and 7 is returned.
    shortage = shortage - Slack(timetable.formUpDuration, timetable.formUpMinimum);
    timetable.formUpDuration = timetable.formUpMinimum;
    if (!timetable.approachPresent)
        return shortage;
    // The rate is changed on the task at once, even if the approach cannot cover the whole
    // shortage.
    if (approachTask)
        approachTask->SetMoveRate(kMoveRateMax);
    const KSDuration slack = Slack(timetable.approachDuration, timetable.approachMinimum);
    if (slack >= shortage) {
        timetable.approachDuration = timetable.approachDuration - shortage;
        return kNoTime;
    }
    timetable.approachDuration = timetable.approachMinimum;
    return shortage - slack;
}

// Approach (when there is one) and form-up end to end from the earliest start.
void LayApproachAndFormUp(AttackTimetable& timetable) {
    timetable.formUpStart = timetable.earliest;
    if (timetable.approachPresent) {
        timetable.approachStart = timetable.earliest;
        // From 10:00 an approach of 30 minutes ends at 10:29, and the form-up starts at 10:30.
        timetable.approachEnd = timetable.earliest + timetable.approachDuration - kOneMinute;
        timetable.formUpStart = timetable.earliest + timetable.approachDuration;
    }
    timetable.formUpEnd = timetable.formUpStart + timetable.formUpDuration - kOneMinute;
}

} // namespace

// The plan must have a mission task. The approach and reorganisation tasks may be null. The
// timetable is written to the tasks even when the answer is kNoFit, so a caller that turns the
// option down finds their times changed.
PlanAttack::PhaseFit PlanAttack::ScheduleAttackPhases(ScenMissionPlan& plan, ScenTask& formUpTask,
                                                      ScenTask& assaultTask, ScenTask* reorgTask,
                                                      const AttackOption& option,
                                                      ScenTask* approachTask) const {
    ScenTask& mission = *plan.GetMissionTask();
    AttackTimetable timetable;
    timetable.earliest = GetNow() + kOneMinute;
    timetable.deadline = mission.GetEndTime();
    timetable.hHour = mission.GetObjectiveTime();
    timetable.hasHHour = mission.HasHHourWindow();
    timetable.approachPresent = approachTask != nullptr;
    if (approachTask) {
        timetable.approachDuration = option.GetApproachDuration();
        timetable.approachMinimum = PhaseMinimum(timetable.approachDuration, kApproachShare);
    }
    timetable.formUpDuration = option.GetFormUpDuration();
    timetable.formUpMinimum =
        PhaseMinimum(timetable.formUpDuration,
                     mission.GetMoveRate() == kMoveRateMax ? kFormUpShareAtMaxRate : kFormUpShare);
    timetable.assaultDuration = option.GetAssaultDuration();
    if (reorgTask)
        timetable.reorgDuration = reorgTask->GetDuration();
    const bool dropped = timetable.hasHHour ? ScheduleFromHHour(timetable, approachTask, reorgTask)
                                            : ScheduleFromNow(timetable, approachTask, reorgTask);
    if (!dropped && timetable.deadline != timetable.reorgEnd)
        timetable.deadline = timetable.reorgEnd;
    ApplyTimetable(timetable, approachTask, formUpTask, assaultTask, reorgTask, mission);
    // An overrun outranks the question of whether the reorganisation was kept.
    if (timetable.overrun)
        return PhaseFit::kNoFit;
    return dropped ? PhaseFit::kReorgDropped : PhaseFit::kReorgKept;
}

// Also answers true, for dropped, when there was no reorganisation task to begin with.
bool PlanAttack::ScheduleFromHHour(AttackTimetable& timetable, ScenTask* approachTask,
                                   ScenTask* reorgTask) const {
    timetable.assaultStart = timetable.hHour;
    timetable.assaultEnd = timetable.hHour + timetable.assaultDuration - kOneMinute;
    bool dropped = false;
    if (reorgTask && timetable.assaultEnd < timetable.deadline) {
        timetable.reorgStart = timetable.assaultEnd + kOneMinute;
        // With the assault ending at 12:59, a deadline of 13:30 and 45 minutes wanted, the
        // reorganisation runs from 13:00 to 13:30 and its duration becomes 31.
        timetable.reorgEnd = KSDateTime::Earlier(timetable.reorgStart + timetable.reorgDuration - kOneMinute,
                                                 timetable.deadline);
        timetable.reorgDuration = (timetable.reorgEnd + kOneMinute) - timetable.reorgStart;
        timetable.deadline = timetable.reorgEnd;
    } else {
        timetable.reorgPresent = false;
        // With no reorganisation to follow, the assault is fitted to the deadline, whether that
        // lengthens or cuts it.
        timetable.assaultEnd = timetable.deadline;
        timetable.assaultDuration = (timetable.deadline + kOneMinute) - timetable.assaultStart;
        dropped = true;
    }
    // The form-up has to end the minute before H-hour. Spare time goes to the approach, or to the
    // form-up when there is none: with a span of 120 and a need of 90, the approach gains 30.
    const KSDuration span = timetable.hHour - timetable.earliest;
    const KSDuration need = timetable.formUpDuration + timetable.approachDuration;
    if (span < need)
        ShortenBeforeHHour(timetable, approachTask, need - span);
    else if (span > need && timetable.approachPresent)
        timetable.approachDuration = timetable.approachDuration + (span - need);
    else if (span > need)
        timetable.formUpDuration = timetable.formUpDuration + (span - need);
    LayApproachAndFormUp(timetable);
    return dropped;
}

// The assault cannot move, so what the approach cannot give comes out of the form-up, even below
// its minimum. With no approach, a form-up of 20 (minimum 10) and a shortage of 15, it first drops
// to 10 and then to 5; only under one minute does it count as an overrun.
void PlanAttack::ShortenBeforeHHour(AttackTimetable& timetable, ScenTask* approachTask,
                                    KSDuration shortage) const {
    if (Slack(timetable.formUpDuration, timetable.formUpMinimum) < shortage)
        shortage = ShortenFormUpAndApproach(timetable, approachTask, shortage);
    timetable.formUpDuration = timetable.formUpDuration - shortage;
    KeepAMinute(timetable, timetable.formUpDuration);
}

bool PlanAttack::ScheduleFromNow(AttackTimetable& timetable, ScenTask* approachTask,
                                 ScenTask* reorgTask) const {
    const KSDuration total = timetable.approachDuration + timetable.formUpDuration +
                             timetable.assaultDuration + timetable.reorgDuration;
    const KSDuration span = timetable.GetSpan();
    const bool dropped = total > span && ShortenPhases(timetable, approachTask, reorgTask, total - span);
    // Must follow the shortening, as it reads the final durations.
    LayApproachAndFormUp(timetable);
    timetable.assaultStart = timetable.formUpEnd + kOneMinute;
    timetable.assaultEnd = timetable.assaultStart + timetable.assaultDuration - kOneMinute;
    if (dropped) {
        timetable.reorgPresent = false;
        // The deadline follows the last phase, so the mission ends with the attack and not at the
        // time first allowed.
        timetable.deadline = timetable.assaultEnd;
        return true;
    }
    timetable.reorgStart = timetable.assaultEnd + kOneMinute;
    timetable.reorgEnd = timetable.reorgStart + timetable.reorgDuration - kOneMinute;
    timetable.deadline = timetable.reorgEnd;
    return false;
}

bool PlanAttack::ShortenPhases(AttackTimetable& timetable, ScenTask* approachTask, ScenTask* reorgTask,
                               KSDuration shortage) const {
    // A reorganisation of 40 with a shortage of 25 keeps 15 and leaves the other phases alone; a
    // shortage of 40 or more drops it.
    if (reorgTask && shortage < timetable.reorgDuration) {
        timetable.reorgDuration = timetable.reorgDuration - shortage;
        return false;
    }
    const KSDuration reorg = timetable.reorgDuration;
    timetable.reorgDuration = kNoTime;
    if (shortage == reorg)
        return true;
    shortage = shortage - reorg;
    if (Slack(timetable.formUpDuration, timetable.formUpMinimum) >= shortage) {
        timetable.formUpDuration = timetable.formUpDuration - shortage;
        return true;
    }
    // The assault bears only what form-up and approach could not.
    timetable.assaultDuration =
        timetable.assaultDuration - ShortenFormUpAndApproach(timetable, approachTask, shortage);
    KeepAMinute(timetable, timetable.assaultDuration);
    return true;
}

void PlanAttack::ApplyTimetable(const AttackTimetable& timetable, ScenTask* approachTask,
                                ScenTask& formUpTask, ScenTask& assaultTask, ScenTask* reorgTask,
                                ScenTask& missionTask) const {
    if (timetable.approachPresent && approachTask)
        SetAttackTaskTimes(*approachTask, timetable.approachStart, timetable.approachEnd);
    SetAttackTaskTimes(formUpTask, timetable.formUpStart, timetable.formUpEnd);
    assaultTask.SetStartTime(timetable.assaultStart);
    assaultTask.SetEndTime(timetable.assaultEnd);
    // The H-hour is only moved later, up to the assault's start; one after the start is left as it
    // is.
    if (assaultTask.GetObjectiveTime() < assaultTask.GetStartTime())
        assaultTask.SetHHour(assaultTask.GetStartTime());
    // A dropped reorganisation task keeps its old times here.
    if (timetable.reorgPresent && reorgTask)
        SetAttackTaskTimes(*reorgTask, timetable.reorgStart, timetable.reorgEnd);
    if (timetable.deadline != missionTask.GetEndTime())
        missionTask.SetEndTime(timetable.deadline);
}
