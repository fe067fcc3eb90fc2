/*
 * Tries to turn a task's mission into a hasty attack while the force is on the move. Cheap checks
 * on time, force class and current mission type come first, and the plan is touched only once they
 * pass. The doctrine then replans inside a transaction, which is committed or rolled back on its
 * result.
 */
#include "ai/planning/PlanTaskTransaction.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// A hasty attack needs a quarter of an hour before the scenario ends.
const KSDuration kLeastAttackTime(15);

bool HasAttackTime() {
    // The added kStaffMinute counts the closing minute too: with 14 minutes left, 14 + 1 meets the
    // limit of 15, while 13 left fails.
    const KSDateTime now = StaffNow();
    const KSDateTime end = StaffEndTime();
    return now != end && (end + kStaffMinute) - now >= kLeastAttackTime;
}

// Only line forces and headquarters attack off the march.
bool CanAttackOffTheMarch(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    // A force without an establishment record counts as line, so it passes.
    const int32_t combatClass = estab ? estab->GetFigures().combatClass : kCombatLine;
    return combatClass == kCombatLine || combatClass == kCombatHQ;
}
} // namespace

// Returns kReassessReplan only when the new plan is committed. Some refusals leave reason as the
// caller set it, so initialise it before the call.
int32_t TaskDoctrine::TryHastyAttack(ScenMissionPlan& plan, ScenTask& task, int32_t& reason,
                                     KSRouteOutput route, std::vector<SlipRecord>& slips, bool flagA,
                                     bool flagB) {
    if (!HasAttackTime()) {
        reason = kAbandonLackOfTime;
        return kReassessContinue;
    }
    ScenRealForce* force = task.GetSubjectForce();
    const CPtr<ScenTask> mission = plan.GetMissionTask();
    if (!force || !mission)
        return kReassessContinue;
    if (!CanAttackOffTheMarch(*force)) {
        reason = mission->GetTargetedSuperGridCells().empty() ? kAbandonNoEnemy : kAbandonNoCapability;
        return kReassessContinue;
    }
    const PlanDoctrine* doctrine = PlanDoctrine::ForEstabTaskType(task.GetTaskType(), force->GetEstabForce());
    // A mission that is already an attack or probe is left as it stands.
    if (!doctrine || mission->GetTaskType() == kTaskAttack || mission->GetTaskType() == kTaskProbe)
        return kReassessContinue;
    // Must be opened before ReplanMission changes the plan, so that Restore has the earlier state
    // to return to.
    PlanTaskTransaction replan(plan);
    reason = doctrine->ReplanMission(plan, task, route, slips, flagA, flagB);
    // Zero means success; any other value reaches the caller as the cause of refusal.
    if (reason == 0) {
        replan.Commit();
        return kReassessReplan;
    }
    replan.Restore();
    return kReassessContinue;
}
