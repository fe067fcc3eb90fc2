#include "ai/tasks/TaskAttack.h"

#include "ai/tasks/AttackPlanSteps.h"
#include "ai/tasks/PlanChainWalk.h"
#include "ai/tasks/ReassessVerdict.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenSideIntel.h"

using namespace attack_plan;

namespace {

// The enemy's strength that the side knows of at the place.
int32_t EnemyAt(const ScenRealForce& force, const KSPoint<int32_t>& place) {
    const ScenSideIntel* intel = force.GetSideIntel();
    return intel ? intel->GetLayer12At(GridLoc(place)) : 0;
}

// The plan that carries out the sub-unit's task, as its force's op plan holds it.
ScenMissionPlan* FindSubUnitPlan(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    return opPlan ? opPlan->FindMissionPlanByTask(&task) : nullptr;
}

// How far the sub-unit Attacks of the plan are through: each has a plan of its own and has reached
// its objective.
struct SubUnitAttacks {
    bool any = false;
    bool allThrough = true;
    bool oneOnTheObjective = false;
};

SubUnitAttacks SurveySubUnitAttacks(const ScenMissionPlan& plan, const KSPoint<int32_t>& objective) {
    SubUnitAttacks survey;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetTaskType() != kTaskAttack)
            continue;
        survey.any = true;
        const bool through = FindSubUnitPlan(*task) && TaskDoctrine::ForTask(*task).IsObjectiveReached(*task);
        survey.allThrough = survey.allThrough && through;
        survey.oneOnTheObjective = survey.oneOnTheObjective || (through && task->GetLocation() == objective);
    }
    return survey;
}
} // namespace

bool TaskAttack::IsObjectiveReached(const ScenTask& task) const {
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return false;
    if (!IsDelegatedAttack(&task))
        return IsObjectiveReachedByTask(task) && EnemyAt(*force, task.GetLocation()) == 0;
    static PlanChainWalk walk;
    const ScenMissionPlan* plan = task.FindAttackPlan();
    const PlanChainWalk::Step step(walk, *plan);
    if (!step.IsEntered())
        return false;
    // The objective is taken once one sub-unit's attack stands on it and no enemy is known there:
    // waiting for every sub-unit held a division's whole next attack for hours behind a battalion
    // that had been thrown back past the objective and was fighting its way to it again.
    const SubUnitAttacks attacks = SurveySubUnitAttacks(*plan, task.GetLocation());
    return attacks.any &&
           (attacks.allThrough || (attacks.oneOnTheObjective && EnemyAt(*force, task.GetLocation()) == 0));
}

int32_t TaskAttack::ReassessAttack(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!force || !mission || !objective)
        return kReassessContinue;
    const int32_t reaction = force->GetReactionStatus();
    if (reaction == kReactionBunkeringDown || reaction == kReactionWithdrawing)
        return kReassessContinue;
    if (IsDelegatedAttack(mission)) {
        int32_t verdict = CheckSubAttacksFailing(task);
        if (verdict == kReassessContinue)
            verdict = AdvanceHHour(task);
        if (verdict != kReassessContinue)
            return verdict;
    }
    if (force->ReportsToPlayer() || IsAttackOrProbe(objective))
        return kReassessContinue;
    if (const int32_t verdict = CheckObjectiveTaken(task); verdict != kReassessContinue)
        return verdict;
    if (!IsReadyToAttack(task))
        return kReassessContinue;
    // Formed up early: the attack goes in a minute from now, and the rest of the plan as much
    // earlier, none of it into the past.
    const KSDateTime now = ScenScenario::Get()->GetCurrentTime();
    const KSDateTime start = now + kOneMinute;
    const KSDateTime hHour = mission->GetObjectiveTime();
    if (!(start < hHour))
        return kReassessContinue;
    const int32_t earlier = (hHour - start).GetMinutes();
    const KSDateTime end = KSDateTime::Later(mission->GetEndTime() - KSDuration(earlier), now);
    mission->SetHHourMinutes(start);
    mission->SetEndMinutes(end);
    MarkOrderChangedAt(*mission, now);
    plan->UpdateTasks(-earlier);
    return kReassessRetime;
}
