#include "ai/planning/FormationType.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAttack.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenSideIntel.h"

using namespace attack_plan;

namespace {
// The fitness an exploitation asks for, before the draw spreads it from 0.75 to 1.25 times.
constexpr CKepFloat kExploitFitness = FixedRaw(2867);
// A mission ending this close ahead is left to end as planned.
constexpr int32_t kEndingSoonMinutes = 4;

// Whether a group's leadership and freshness, and its head's, are all above the threshold.
bool IsFitToExploit(const ForceGroupValues* values, const ScenRealForce* force, CKepFloat threshold) {
    if (!values || !force)
        return false;
    const CKepFloat measures[] = {values->ratings[ForceGroupValues::kCohesion],
                                  kFixedOne - values->ratings[ForceGroupValues::kFatigue],
                                  force->GetCohesion(), kFixedOne - force->GetFatigue()};
    for (const CKepFloat measure : measures)
        if (!(measure > threshold))
            return false;
    return true;
}

// Whether some attacking sub-unit of the plan is not fit to exploit.
bool HasWeakSupport(const ScenMissionPlan& plan, CKepFloat threshold) {
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (IsAttackOrProbe(task) &&
            !IsFitToExploit(task->GetForceGroupValues(false), task->GetSubjectForce(), threshold))
            return true;
    }
    return false;
}

// Whether own forces stand on and around the objective and the side knows of no enemy there.
bool IsObjectiveClear(const ScenRealForce& force, const ScenTask& mission) {
    const ScenSideIntel* intel = force.GetSideIntel();
    if (!intel)
        return false;
    const GridLoc cell(mission.GetLocation());
    return intel->FindPeakAround(cell) != 0 && intel->GetLayer12At(cell) == 0 && intel->SumAround(cell) == 0;
}

// The post-assault reorganisation, brought forward to start a minute from now where its force
// stands; the mission ends as much earlier and its H-hour is now.
void BringReorganisationForward(ScenMissionPlan& plan, ScenTask& mission, ScenTask& reorganisation,
                                const KSDateTime& now) {
    const int32_t earlier = (reorganisation.GetStartTime() - now).GetMinutes() - 1;
    mission.SetEndMinutes(mission.GetEndTime() - KSDuration(earlier));
    mission.SetHHourMinutes(now);
    MarkOrderChangedAt(mission, now);
    plan.UpdateTasks(-earlier);
    if (const ScenRealForce* force = reorganisation.GetSubjectForce())
        reorganisation.SetLocation(force->GetLocation());
}

// A reorganisation in all-round defence where the force stands, from a minute from now to the
// mission's end, for the mission's group and on its terms. It becomes the plan's reorganisation
// step, so that the next look finds the force reorganising: taken for new, every reassessment would
// make another and send the orders down again.
void ReorganiseInPlace(ScenRealForce& force, ScenMissionPlan& plan, const ScenTask& mission,
                       const KSDateTime& now) {
    ScenTask* reorganisation =
        force.GetPlanScheduling().CreateTask(&force, kTaskReorg, &plan, ScenTask::kClassOwnsFormation);
    if (!reorganisation)
        return;
    if (const ScenForceGroup* group = mission.GetForceGroup())
        group->CopyTo(*reorganisation->GetForceGroup());
    reorganisation->SetLocation(force.GetLocation());
    reorganisation->SetStartTime(now + kOneMinute);
    reorganisation->SetEndTime(mission.GetEndTime());
    reorganisation->ShiftTimes(mission);
    reorganisation->CopyLimitsFrom(mission);
    reorganisation->SetFormationFrom(mission, true, nullptr);
    reorganisation->SetFormationType(kFormationAllRoundDefense);
    reorganisation->SetPlanTaskType(kReorganising);
}
} // namespace

int32_t TaskAttack::CheckObjectiveTaken(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!force || !mission)
        return kReassessContinue;
    const KSDateTime now = ScenScenario::Get()->GetCurrentTime();
    const int32_t endsIn = (mission->GetEndTime() - now).GetMinutes();
    if (endsIn >= 0 && endsIn <= kEndingSoonMinutes)
        return kReassessContinue;
    // The first reorganisation step of the plan; the plan's own search answers its last. Only an
    // attack plan has one, or a plan whose force already reorganises in place after an earlier look:
    // on any mission that is one to leave it to.
    ScenTask* reorganisation = plan->GetTaskByPlanType(kReorganising);
    if (reorganisation && (reorganisation == &task || !(reorganisation->GetStartTime() > now + kOneMinute)))
        return kReassessContinue;
    if (!IsObjectiveClear(*force, *mission))
        return kReassessContinue;
    const CKepFloat threshold =
        kExploitFitness * FixedInterpolate(KSRandom::Next(), FixedRaw(3072), FixedRaw(5120));
    const bool weakSupport = IsDelegatedAttack(mission) && HasWeakSupport(*plan, threshold);
    if (task.GetTaskType() != kTaskAssault && !weakSupport &&
        IsFitToExploit(mission->GetForceGroupValues(false), force, threshold)) {
        RestartPlan(*force, *plan);
        return kReassessReplan;
    }
    if (reorganisation) {
        BringReorganisationForward(*plan, *mission, *reorganisation, now);
        return kReassessRetime;
    }
    ReorganiseInPlace(*force, *plan, *mission, now);
    return kReassessOrdersChanged;
}
