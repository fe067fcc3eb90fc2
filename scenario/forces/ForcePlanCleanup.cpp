/*
 * Takes a destroyed force out of the plans that still count on it. RemoveFromPlayerPlan clears the
 * player's own tasks, then starts RemoveFromForcePlans at the top of the command, which trims a
 * force's operation plan and goes on into the forces that its missions and tasks are given to.
 * RemoveFromMissionPlan repairs the plan tasks of one mission and starts it again when it has lost
 * a force it cannot do without. Each operation group loses the force before the descent, which
 * keeps the recursion from working through the same plan twice.
 */
#include "scenario/forces/ForcePlanCleanup.h"

#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <utility>
#include <vector>

namespace {
// The code of a mission that cannot be restarted because its time is up.
constexpr int32_t kMissionTimeUp = 22;
// The result of Remove on which RemoveFromForcePlans deletes the mission task.
constexpr int32_t kRemovedLastSubject = 2;

// Remove takes a group rather than a single force, so the force is wrapped in a group of its own.
CPtr<ScenForceGroup> GroupOf(ScenRealForce* force) {
    CPtr<ScenForceGroup> alone = new ScenForceGroup;
    alone->SetForceAlone(force);
    return alone;
}

void Drop(ScenForceGroup* group, const ScenForceGroup& alone) {
    if (group)
        group->Remove(alone);
}

void Replan(ScenRealForce& force) {
    force.GetPlanScheduling().RefreshMissions();
    force.GetPlanScheduling().Replan(0, 1);
}

// Takes the force out of a plan task's group; true when the mission must start again without it.
bool DropFromPlanTask(ScenRealForce* force, ScenTask& task, ScenRealForce* destroyed,
                      const ScenForceGroup& alone) {
    ScenForceGroup* group = task.GetForceGroup();
    ScenRealForce* subject = group->GetSubject();
    // The task has lost its head, so its group is left as it is and the caller is told to start
    // again.
    if (subject == destroyed)
        return true;
    // Another force heads this task: the group only loses a member, and the plans of its subject
    // are cleaned in turn.
    if (subject != force) {
        group->Remove(alone);
        RemoveFromForcePlans(subject, destroyed);
        return false;
    }
    bool restart = false;
    if (const ScenForceFormation* formation = task.GetFormation()) {
        for (const auto& entry : formation->GetSubGroups()) {
            ScenFormationSubGroup* subGroup = entry.Get();
            if (!subGroup)
                continue;
            // Losing the head of a sub-group calls for a restart. Losing a plain member does not;
            // only the plans of the sub-group's subject have to follow.
            if (subGroup->GetSubject() == destroyed) {
                restart = true;
            } else if (subGroup->Contains(destroyed)) {
                group->Remove(alone);
                subGroup->Remove(alone);
                RemoveFromForcePlans(subGroup->GetSubject(), destroyed);
            }
        }
        return restart;
    }
    // Without a formation the direct sub-units take that part: losing one calls for a restart,
    // while a loss deeper down is handed to each of them, and those whose operation group lacks
    // the destroyed force return at once.
    for (const auto& entry : group->GetDirectSubUnits()) {
        ScenRealForce* subUnit = entry.Get();
        if (subUnit == destroyed)
            restart = true;
        else if (subUnit)
            RemoveFromForcePlans(subUnit, destroyed);
    }
    // Left until the loop over the group's own sub-units is done.
    group->Remove(alone);
    return restart;
}

// The player's tasks for the destroyed force go; tasks of groups it served in go on without it.
void DropFromPlayerTasks(ScenPlayerPlan& plan, ScenRealForce* destroyed) {
    const CPtr<ScenForceGroup> alone = GroupOf(destroyed);
    // The tasks are copied out first because RemoveTask below takes entries from the plan's own
    // list.
    std::vector<CPtr<ScenTask>> tasks;
    for (const auto& entry : plan.GetPlayerTasks())
        if (entry.Get())
            tasks.emplace_back(entry.Get());
    for (const CPtr<ScenTask>& task : tasks) {
        ScenForceGroup* group = task->GetForceGroup();
        if (!group)
            continue;
        if (group->GetSubject() == destroyed) {
            plan.RemoveTask(task.Get());
            task->Delete();
        } else if (group->Contains(destroyed)) {
            group->Remove(*alone);
            RemoveFromForcePlans(group->GetSubject(), destroyed);
        }
    }
}
} // namespace

void RemoveFromPlayerPlan(ScenHumanPlayer* player, ScenRealForce* topSuperior, ScenRealForce* destroyed) {
    if (ScenPlayerPlan* plan = player ? player->GetPlayerPlan() : nullptr) {
        plan->Rebuild();
        DropFromPlayerTasks(*plan, destroyed);
    }
    if (topSuperior)
        RemoveFromForcePlans(topSuperior, destroyed);
    // The side's top force may be the top superior again; the second call then finds the destroyed
    // force gone from the operation group and returns.
    const ScenSide* side = destroyed ? destroyed->GetSide() : nullptr;
    if (ScenRealForce* top = side ? side->GetTopForce() : nullptr)
        RemoveFromForcePlans(top, destroyed);
}

void RemoveFromForcePlans(ScenRealForce* force, ScenRealForce* destroyed) {
    ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
    ScenForceGroup* opGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
    if (!opGroup || !opGroup->Contains(destroyed))
        return;
    const CPtr<ScenForceGroup> alone = GroupOf(destroyed);
    // Comes before any further call, so that a call that returns to this force stops at the test
    // above.
    opGroup->Remove(*alone);
    bool replan = false;
    // A null force marks a mission of this force itself, any other is the force to go on into.
    // That work waits until the loop over the mission plans has ended, since it may restart
    // missions.
    std::vector<std::pair<CPtr<ScenMissionPlan>, ScenRealForce*>> noted;
    for (const auto& entry : opPlan->GetMissionPlans()) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        const ScenForceGroup* total = plan->GetTotalForceGroup();
        // Tested before the total group is trimmed below, or the mission would no longer show that
        // it held the destroyed force. Plans of another status only have their groups and mission
        // task seen to.
        if (plan->GetStatus() == ScenMissionPlan::kCurrent && total && total->Contains(destroyed)) {
            ScenRealForce* planForce = plan->GetForce();
            if (planForce == destroyed) {
                replan = true;
            } else if (planForce == force) {
                noted.emplace_back(plan, nullptr);
            } else {
                noted.emplace_back(plan, planForce);
                const auto& tasks = plan->GetPlanTasks();
                if (ScenTask* first = tasks.empty() ? nullptr : tasks.front().Get())
                    Drop(first->GetForceGroup(), *alone);
            }
        }
        if (ScenTask* objective = plan->GetObjectiveTask())
            Drop(objective->GetForceGroup(), *alone);
        for (ScenForceGroup* group :
             {plan->GetTotalForceGroup(), plan->GetCoreForceGroup(), plan->GetForceGroup2()})
            Drop(group, *alone);
        ScenTask* mission = plan->GetMissionTask();
        ScenForceGroup* missionGroup = mission ? mission->GetForceGroup() : nullptr;
        // The plan's pointer is cleared along with the deletion, so that RemoveFromMissionPlan
        // later finds no mission task instead of a deleted one.
        if (missionGroup && missionGroup->Remove(*alone) == kRemovedLastSubject) {
            mission->Delete();
            plan->SetMissionTask(nullptr);
        }
    }
    // A code other than 0 means that the mission was not restarted, so the force is planned anew.
    for (const auto& [plan, planForce] : noted) {
        if (planForce)
            RemoveFromForcePlans(planForce, destroyed);
        else if (RemoveFromMissionPlan(force, plan, destroyed) != 0)
            replan = true;
    }
    // Once for the force, however many missions asked for it.
    if (replan)
        Replan(*force);
}

// Returns 0 when no restart was needed or it succeeded, 22 when the mission's time is up,
// otherwise the code from StartTask.
int32_t RemoveFromMissionPlan(ScenRealForce* force, ScenMissionPlan* plan, ScenRealForce* destroyed) {
    const CPtr<ScenForceGroup> alone = GroupOf(destroyed);
    bool restart = false;
    // Goes on after a task asks for a restart, since DropFromPlanTask also trims the other tasks'
    // groups and the plans below them.
    for (const auto& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
        if (group && group->Contains(destroyed) && DropFromPlanTask(force, *task, destroyed, *alone))
            restart = true;
    }
    if (!restart)
        return 0;
    const ScenTask* mission = plan->GetMissionTask();
    const ScenScenario* scenario = ScenScenario::Get();
    // An end time equal to the current time already counts as over. Without a mission task the
    // time is not checked.
    if (mission && scenario && mission->GetEndTime() <= scenario->GetCurrentTime())
        return kMissionTimeUp;
    plan->ClearSecondaryTasks();
    if (const int32_t code = force->GetPlanScheduling().StartTask(plan, nullptr, 0))
        return code;
    force->GetPlanScheduling().Replan(0, 1);
    return 0;
}
