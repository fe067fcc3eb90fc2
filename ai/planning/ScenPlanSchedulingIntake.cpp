/*
 * Takes in the orders a force receives from its side, a player or its superior and brings its
 * mission plans into line with them. Orders are first collected into a list; existing plans are
 * then kept, updated or dropped against it, and orders still without a plan get a new one. The
 * current plans before and after are compared to decide between a fresh start, a plain replan and
 * doing nothing. The steps share the force's operation plan and depend on this order, because a
 * dropped plan is replaced only by the creation step that follows.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// Tasks of these two classes are where a walk up the chain of orders ends well.
bool IsTopOrderClass(const ScenTask& task) {
    return task.GetTaskClass() == ScenTask::kClassPlayer || task.GetTaskClass() == ScenTask::kClassObjective;
}

// A task that follows a formation above it but has no role there counts as cut off, even if its
// boss task still exists.
bool HasLostRole(const ScenTask& task) {
    return task.FollowsSuperFormation() && !task.GetRoleInSuperFormation();
}

// Null stands both for a task without a plan and for a plan without a boss; the callers treat
// either as a break in the chain.
const ScenTask* BossOf(const ScenTask& task) {
    const ScenMissionPlan* plan = task.GetMissionPlan();
    return plan ? plan->GetBossTask() : nullptr;
}

// Whether the chain of orders above the task is broken before it reaches an order of the side or
// the player. A chain that loops or runs deeper than any order of battle counts as open.
bool IsCommandChainOpen(const ScenTask& start) {
    // The start is entered too, so a chain that leads back to it is caught as a loop.
    std::vector<const ScenTask*> seen{&start};
    const ScenTask* task = &start;
    for (int32_t level = 0; level < ScenScenario::kChainWalkLimit; ++level) {
        if (HasLostRole(*task))
            return true;
        const ScenTask* boss = BossOf(*task);
        if (!boss)
            return true;
        if (IsTopOrderClass(*boss))
            return false;
        if (std::find(seen.begin(), seen.end(), boss) != seen.end())
            return true;
        seen.push_back(boss);
        task = boss;
    }
    return true;
}

// Whether the order no longer hangs from a live chain of command.
bool IsOrderAdrift(const ScenTask& order) {
    if (HasLostRole(order))
        return true;
    const ScenTask* boss = BossOf(order);
    // A top order is accepted here without walking on from it: it need not have a boss of its own,
    // and the walk would report that as a broken chain.
    return !boss || (!IsTopOrderClass(*boss) && IsCommandChainOpen(*boss));
}

// Compares identity, not content: two tasks with equal orders are still different entries.
bool Contains(const ScenPlanScheduling::TaskHandles& tasks, const ScenTask* task) {
    return std::any_of(tasks.begin(), tasks.end(),
                       [task](const CPtr<ScenTask>& entry) { return entry == task; });
}

// Whether the superior's task is meant for the receiver.
bool IsOrderFor(const ScenTask& task, const ScenRealForce& receiver, const ScenRealForce& superior) {
    // The receiver is meant when it leads the task's group, or when the superior leads it and the
    // receiver takes part. Without a formation, membership of the group is enough; with one, the
    // receiver needs a formation group of its own. A task led by a third force is not for it.
    const ScenForceGroup* group = task.GetForceGroup();
    const ScenRealForce* subject = group ? group->GetSubject() : nullptr;
    if (subject == &receiver)
        return true;
    if (subject != &superior)
        return false;
    if (task.GetFormationType() == kFormationNone)
        return group->Contains(&receiver);
    return task.GetFormationGroup(&receiver) != nullptr;
}

// Gives the revision the plan is brought up to. A listed version counts before the task's own, and
// -1 stands for the present revision. If version 4 is listed while the task is at 6, the plan is
// recorded at 4 and still counts as behind when 6 comes in.
int32_t OrderRevision(const ScenTask& boss, const CKepVector<BossTaskVersion>* versions) {
    if (versions)
        for (const BossTaskVersion& entry : *versions)
            if (entry.GetTask() == &boss)
                return entry.GetVersion() == -1 ? boss.GetChangeRevision() : entry.GetVersion();
    return boss.GetChangeRevision();
}

// Sharing a side is enough; the player need not command this very force.
bool IsCommanderOf(const ScenHumanPlayer* player, const ScenRealForce& force) {
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command && command->GetSide() == force.GetSide();
}

// Where the force's own part of an objective task comes from.
enum class OwnPart { kWholeGroup, kExtract, kFormationGroup, kNone };

// The order of the tests matters: a force that leads the group takes all of it, whatever the
// formation, before an extract or a formation group is considered.
OwnPart FindOwnPart(const ScenTask& objective, const ScenRealForce& force) {
    const ScenForceGroup* group = objective.GetForceGroup();
    if (group && group->GetSubject() == &force)
        return OwnPart::kWholeGroup;
    if (group && objective.GetFormationType() == kFormationNone)
        return OwnPart::kExtract;
    if (objective.GetFormationGroup(&force))
        return OwnPart::kFormationGroup;
    return OwnPart::kNone;
}

// The part must come from FindOwnPart for the same objective and force, as the group pointers are
// dereferenced unchecked. Only kNone may be passed freely, since it does not look at the
// objective.
void TakeOwnPart(const ScenTask& objective, OwnPart part, ScenRealForce& force, ScenForceGroup& out) {
    switch (part) {
    case OwnPart::kWholeGroup:
        objective.GetForceGroup()->CopyTo(out);
        break;
    case OwnPart::kExtract:
        objective.GetForceGroup()->ExtractSubGroup(&force, out);
        break;
    case OwnPart::kFormationGroup:
        static_cast<const ScenForceGroup&>(*objective.GetFormationGroup(&force)).CopyTo(out);
        break;
    case OwnPart::kNone:
        out.SetForceAlone(&force);
        break;
    }
}
} // namespace

// Passes everything on, but the player stands at a different place in the two parameter lists.
void ScenPlanScheduling::ApplyOrders(int32_t kind, const CKepVector<BossTaskVersion>* versions,
                                     ScenRealForce* superior, ScenHumanPlayer* player, int32_t retime,
                                     int32_t orderFlag) {
    ApplyOrdersImpl(kind, versions, superior, retime, orderFlag, player);
}

void ScenPlanScheduling::ApplyOrdersImpl(int32_t kind, const CKepVector<BossTaskVersion>* versions,
                                         ScenRealForce* superior, int32_t retime, int32_t orderFlag,
                                         ScenHumanPlayer* player) {
    ScenOpPlan* opPlan = m_force->GetOpPlan();
    if (!opPlan)
        return;
    // Taken before anything is changed, for the comparison at the end.
    const PlanHandles before = TakePlans(ScenMissionPlan::kCurrent);
    TaskHandles held;
    opPlan->GetBossTasks(held);
    TaskHandles orders;
    // A kind that matches no branch, or a player who does not command the force, leaves the list
    // empty. Existing plans then find no order, and with a retime other than 1 they are dropped.
    if (kind == kSideTasks) {
        CollectSideOrders(orders);
    } else if (kind == kPlayerPlan) {
        if (const ScenPlayerPlan* plan = IsCommanderOf(player, *m_force) ? player->GetPlayerPlan() : nullptr)
            plan->CollectTasksForForce(m_force, orders);
    } else if (kind == kSuperior) {
        // A refusal by the superior's staff ends the intake here, with the existing plans
        // untouched.
        if (!superior || !superior->GetPlanScheduling().CollectOrdersFromSuperior(*m_force, held, orders))
            return;
    }
    bool rescheduled = false;
    // Must run before the creation step, which skips orders that already have a plan: a plan
    // dropped here because its order changed is rebuilt there.
    const bool ok = ReconcileMissionPlans(superior, versions, orders, retime, rescheduled);
    const bool created = CreateMissionPlansForOrders(orders);
    const bool keepAbandoned = retime == 1 && !created && !TakePlans(ScenMissionPlan::kCurrent).empty();
    UpdateMissionStatuses(keepAbandoned);
    const PlanHandles after = TakePlans(ScenMissionPlan::kCurrent);
    // With no current plan left the force gets an open-ended hold, so it is not without a task.
    if (after.empty()) {
        AssignStandingTask(nullptr, kNoTime, kTaskHold, kNullLocation);
        Replan(0, orderFlag);
        return;
    }
    // A different set of current plans changes the forces to be employed, so the group is rebuilt
    // before the missions start, and the replan is a full one even when only a retiming was asked
    // for.
    if (before.empty() || after != before) {
        SetOpPlanGroupFromPlans(after);
        StartMissions(keepAbandoned);
        Replan(retime == 1 ? 0 : retime, orderFlag);
        return;
    }
    // With the same plans as before, a replan is needed only if an order was altered in place or
    // retiming moved a schedule; otherwise the running tasks go on undisturbed.
    if (!ok)
        Replan(0, 0);
    else if (retime == 1 && rescheduled)
        Replan(1, orderFlag);
}

void ScenPlanScheduling::CollectSideOrders(TaskHandles& orders) const {
    orders.clear();
    const ScenSide* side = m_force->GetSide();
    if (!side)
        return;
    const KSDateTime now = StaffNow();
    for (const CKepIDPtr<ScenTask>& entry : side->GetTasks())
        if (ScenTask* task = entry.Get(); task && IsLiveTask(*task, now))
            orders.emplace_back(task);
}

// Runs on the superior's staff and fills the list for the receiver. The superior's current tasks
// come first, then the orders the receiver already holds from elsewhere are weighed against them.
// False means that a held order prevails; the list may be partly filled by then and must not be
// used.
bool ScenPlanScheduling::CollectOrdersFromSuperior(ScenRealForce& receiver, const TaskHandles& held,
                                                   TaskHandles& orders) const {
    const KSDateTime now = StaffNow();
    const ScenRealForce& superior = *m_force;
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kCurrent))
        for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks())
            if (ScenTask* task = entry.Get();
                task && IsLiveTask(*task, now) && IsOrderFor(*task, receiver, superior))
                orders.emplace_back(task);
    const bool reportsToPlayer = receiver.ReportsToPlayer();
    const ScenSide* side = receiver.GetSide();
    const bool isHead = side && side->GetTopForceOfFirstCommand() == &receiver;
    ScenPlanScheduling& receiverStaff = receiver.GetPlanScheduling();
    // Each surviving held order joins the list at once, so later ones are checked for overlap
    // against it as well.
    for (const CPtr<ScenTask>& entry : held) {
        ScenTask& kept = *entry;
        // Orders by this superior were collected afresh above, and ended ones no longer bind the
        // receiver.
        if (kept.GetAssigner() == &superior || kept.GetEndTime() <= now)
            continue;
        const ScenTask* overlap = receiverStaff.FindOverlappingOrder(kept, orders, &superior);
        if (!overlap) {
            orders.push_back(entry);
            continue;
        }
        // A held order without an assigner can block the superior: an objective task if the
        // receiver is the top force of the side's first command, another class if the receiver
        // reports to the player. Otherwise it gives way to the new order.
        if (!kept.GetAssigner()) {
            const bool outranks = kept.GetTaskClass() == ScenTask::kClassObjective ? isHead : reportsToPlayer;
            if (outranks)
                return false;
            continue;
        }
        if (IsTopOrderClass(*overlap) || IsOrderAdrift(kept))
            continue;
        // The held order still has a live chain and the new one does not, so the new orders are
        // refused. If both chains are live, the superior's order wins.
        if (IsOrderAdrift(*overlap))
            return false;
    }
    return true;
}

// Decides for each plan whether it survives. The result is false when an order was altered in
// place and the force has to replan; rescheduled reports that retiming moved a plan.
bool ScenPlanScheduling::ReconcileMissionPlans(const ScenRealForce* superior,
                                               const CKepVector<BossTaskVersion>* versions,
                                               const TaskHandles& orders, int32_t retime, bool& rescheduled) {
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    bool ok = true;
    bool completed = false;
    rescheduled = false;
    size_t index = 0;
    // Walks by index because DropPlan takes entries out of this list: after a drop the next plan
    // is expected at the same index, so the index advances only past kept or empty entries.
    while (index < opPlan->GetMissionPlans().size()) {
        CPtr<ScenMissionPlan> plan = opPlan->GetMissionPlans()[index].Get();
        if (!plan) {
            ++index;
            continue;
        }
        CPtr<ScenTask> boss = plan->GetBossTask();
        bool keep = plan->GetObjectiveTask() != nullptr;
        if (keep && boss) {
            const int32_t status = boss->GetStatus();
            // An order from another assigner than the present superior no longer holds the plan,
            // unless it is of the player class. With a null superior this admits tasks without an
            // assigner.
            keep = (boss->GetAssigner() == superior || boss->GetTaskClass() == ScenTask::kClassPlayer) &&
                   status != kTaskCompleted && status != kTaskAbandoned;
        } else {
            keep = keep && retime == 1;
        }
        // A plan whose order is not in the list survives only a retiming, and only if it is
        // current.
        if (keep && !(boss && Contains(orders, boss)))
            keep = plan->GetStatus() == ScenMissionPlan::kCurrent && retime == 1;
        else if (keep)
            keep = ReconcileWithOrder(*plan, *boss, OrderRevision(*boss, versions), retime, rescheduled,
                                      completed, ok);
        if (keep)
            ++index;
        else
            DropPlan(*plan);
        // Cleared after ReconcileWithOrder has read it; clearing it earlier would hide the change
        // from the plan.
        if (boss && boss->GetTaskClass() == ScenTask::kClassPlayer)
            boss->SetChangeState(ScenTask::kChangeNone);
    }
    // Left until after the loop, so that these drops do not shift the entries being walked.
    if (completed)
        DropPlansWhere([](const ScenMissionPlan& plan) {
            return plan.GetStatus() == ScenMissionPlan::kCurrent && plan.IsObjectiveTaskOwn();
        });
    return ok;
}

// False tells the caller to drop the plan. As the order is known to be in the list, the creation
// step then builds a new plan for it.
bool ScenPlanScheduling::ReconcileWithOrder(ScenMissionPlan& plan, ScenTask& boss, int32_t revision,
                                            int32_t retime, bool& rescheduled, bool& completed, bool& ok) {
    if (retime == 0) {
        // The plan already reflects this revision. A plan at 5 ignores revision 5 or 4 and looks
        // further at 6.
        if (plan.GetSchedulingState() >= revision)
            return true;
        const ScenRealForce* force = plan.GetForce() ? plan.GetForce() : m_force;
        const ScenTask* current = force->GetCurrentTask();
        const int32_t change = boss.GetChangeState();
        // A changed order or a force in reaction calls for a new plan. Changed way points do so
        // too, unless the force is on a move and can take them up as it goes.
        if (change == ScenTask::kChangeOrder || force->GetReactionStatus() != kReactionNone ||
            (change == ScenTask::kChangeWayPoint && !(current && current->GetTaskType() == kTaskMove)))
            return false;
        // The remaining changes are written into the existing plan, and ok is cleared so that the
        // force replans even though its set of plans stays the same.
        if (change != ScenTask::kChangeNone) {
            UpdatePlanFromOrder(plan);
            ok = false;
        }
        plan.SetSchedulingState(revision);
        return true;
    }
    if (plan.GetStatus() == ScenMissionPlan::kCompleted) {
        completed = true;
        return false;
    }
    ScenTask* mission = plan.GetMissionTask();
    // Every plan follows its own order, also after an earlier plan was rescheduled: a plan passed
    // over would keep times its order no longer has.
    if (mission)
        rescheduled = plan.Schedule() || rescheduled;
    else if (ScenTask* objective = plan.GetObjectiveTask())
        objective->CopyFrom(boss);
    // Retiming may have pushed a current plan's start into the future. It is dropped, and its
    // successor gets a status that fits the order's start time.
    if (mission && plan.GetStatus() == ScenMissionPlan::kCurrent &&
        !StartsNow(mission->GetStartTime(), StaffNow()))
        return false;
    // The recorded revision is only raised, so an older version does not set the plan back.
    if (plan.GetSchedulingState() < revision)
        plan.SetSchedulingState(revision);
    return true;
}

// Makes a plan for each order that has none yet. The boss task is set before the follow-up task is
// created, and the force groups are filled before the objective is placed.
bool ScenPlanScheduling::CreateMissionPlansForOrders(const TaskHandles& orders) {
    ScenOpPlan* opPlan = m_force->GetOpPlan();
    const KSDateTime now = StaffNow();
    bool created = false;
    for (const CPtr<ScenTask>& order : orders) {
        if (opPlan->FindMissionPlanByTask(order))
            continue;
        CPtr<ScenMissionPlan> plan = CreateMissionPlan();
        // If no plan can be created, the remaining orders go without one as well.
        if (!plan)
            break;
        created = true;
        plan->SetBossTask(order);
        plan->SetSchedulingState(order->GetChangeRevision());
        plan->CreateFollowUpTask();
        opPlan->AddMissionPlan(plan);
        if (!plan->GetObjectiveTask()) {
            // An order without a force to carry it out makes no plan.
            DropPlan(*plan);
            continue;
        }
        AssignPlanForceGroup(*plan);
        // The core group starts as a copy of the total group, so the total has to be assigned
        // first.
        plan->GetTotalForceGroup()->CopyTo(*plan->GetCoreForceGroup());
        plan->PlaceObjective();
        plan->SetStatus(StartsNow(order->GetStartTime(), now) ? ScenMissionPlan::kCurrent
                                                              : ScenMissionPlan::kFuture);
    }
    if (created)
        DropPlansWhere([](const ScenMissionPlan& plan) { return plan.HasLostBossTask(); });
    return created;
}

// Needs a plan with an objective task. The total group receives the force's own part of that
// objective.
void ScenPlanScheduling::AssignPlanForceGroup(ScenMissionPlan& plan) {
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenForceGroup& total = *plan.GetTotalForceGroup();
    OwnPart part = FindOwnPart(objective, *m_force);
    // An objective that is neither the plan's own nor backed by a boss task gives no claim to part
    // of a larger group, so the force is taken alone.
    if (part != OwnPart::kWholeGroup && !plan.IsObjectiveTaskOwn() && !plan.GetBossTask())
        part = OwnPart::kNone;
    TakeOwnPart(objective, part, *m_force, total);
}

// Rebuilds the operation plan's group from the current plans, each of which must have an objective
// task. The old contents are cleared first so that forces of dropped plans do not linger.
void ScenPlanScheduling::SetOpPlanGroupFromPlans(const PlanHandles& plans) {
    ScenForceGroup* opGroup = m_force->GetOpPlan()->GetForceGroup();
    if (!opGroup)
        return;
    opGroup->Clear();
    // A single plan's part is taken over as it is, with nothing to merge.
    if (plans.size() == 1) {
        const ScenTask* objective = plans.front()->GetObjectiveTask();
        TakeOwnPart(*objective, FindOwnPart(*objective, *m_force), *m_force, *opGroup);
        return;
    }
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        const ScenTask& objective = *plan->GetObjectiveTask();
        const OwnPart part = FindOwnPart(objective, *m_force);
        if (part == OwnPart::kWholeGroup) {
            opGroup->Merge(*objective.GetForceGroup());
        } else if (part == OwnPart::kExtract) {
            // The extract is built in a group of its own and then merged, so forces from earlier
            // plans stay in.
            ScenForceGroup own;
            TakeOwnPart(objective, part, *m_force, own);
            opGroup->Merge(own);
        } else if (part == OwnPart::kFormationGroup) {
            TakeOwnPart(objective, part, *m_force, *opGroup);
        } else if (!opGroup->GetSubject()) {
            // The force alone is a last resort, used while no earlier plan has given the group a
            // subject.
            opGroup->SetForceAlone(m_force);
        }
    }
}
