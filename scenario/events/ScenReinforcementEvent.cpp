/*
 * Brings a reinforcement into the game. Initialise, called once the event is in a database, draws
 * the arrival minute and builds the arriving group. Execute places the group, merges it into the
 * side's groups and, depending on the player's staff support, fits it into the command and its
 * plans. PlaceNow also stands alone for arrivals that need no more than placing.
 */
#include "scenario/events/ScenReinforcementEvent.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/PlaceReinforcementsOnMapFunction.h"
#include "scenario/events/ReinforcementCommand.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenReinforcementEvent, ScenReinforcementEvent::kClassID, ScenEvent::kClassID)

void ScenReinforcementEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_reinforcement);
    archive.SerializeStorable(m_group);
}

void ScenReinforcementEvent::Remove() {
    if (ScenForceGroup* group = GetGroup())
        group->Delete();
    ScenEvent::Remove();
}

void ScenReinforcementEvent::Execute() {
    ScenReinforcement* reinforcement = GetReinforcement();
    if (!reinforcement)
        return;
    const ScenScenario* scenario = ScenScenario::Get();
    // An arrival exactly at the end time already counts as late.
    const bool late = scenario && GetTime() >= scenario->GetEndTime();
    ScenForceGroup* group = GetGroup();
    ScenRealForce* head = group ? group->GetSubject() : nullptr;
    // Without an arrival the reinforcement's event is still cleared, just as after a full arrival.
    if (reinforcement->GetKind() == ScenReinforcement::kKindNoArrival || late || !head) {
        reinforcement->ClearEvent();
        return;
    }
    // Placement comes first, so the side groups, plans and superiors below deal with a force that
    // already has its place on the map.
    PlaceNow();
    JoinSideGroups(*group, *head);
    ScenHumanPlayer* player = head->GetHumanPlayer();
    if (player) {
        if (ScenPlayerPlan* plan = player->GetPlayerPlan())
            plan->Rebuild();
        // Staff support 0 means the player commands alone: the head gets no superior and
        // JoinCommand is skipped. With any other value the player's plan is rebuilt and
        // JoinCommand runs as well; with no player JoinCommand runs alone.
        if (player->GetStaffSupport() == 0)
            head->SetSuperior(nullptr);
    }
    if (!player || player->GetStaffSupport() != 0)
        JoinCommand(*group, *head);
    ReportReinforcementArrived(head);
    reinforcement->ClearEvent();
    NotifyCurrentDocument(kArrivedNotice, nullptr);
}

// The side's top force takes over the whole command afresh; any other arrival comes under its
// nearest superior on the map and into that superior's plans.
void ScenReinforcementEvent::JoinCommand(ScenForceGroup& group, ScenRealForce& head) {
    const ScenSide* side = head.GetSide();
    ScenRealForce* top = side ? side->GetTopForceOfFirstCommand() : nullptr;
    // A match also proves that the side exists, since top is null without one; that is why side is
    // used below without another check.
    if (&head == top) {
        head.SetSuperior(nullptr);
        const ScenForceGroup* command = side->GetFirstCommandForce();
        const ScenOpPlan* opPlan = head.GetOpPlan();
        // The plan's group is overwritten with the side's first command before the orders are
        // applied, so the scheduler plans with the arrivals in it.
        if (ScenForceGroup* planGroup = opPlan ? opPlan->GetForceGroup() : nullptr; planGroup && command)
            command->CopyTo(*planGroup);
        // These orders name no tasks, issuer or player: source 0 is the side, the replan mode is 0
        // and the delay flag 1.
        head.GetPlanScheduling().ApplyOrders(0, nullptr, nullptr, nullptr, 0, 1);
        return;
    }
    ScenRealForce* superior = FindArrivalSuperior(head, top);
    head.SetSuperior(superior);
    if (!superior)
        return;
    // Merging comes before the check below, because it can be what puts the head into the
    // superior's plan.
    if (top)
        MergeReinforcementIntoPlans(group, *top, *superior);
    const ScenOpPlan* opPlan = superior->GetOpPlan();
    const ScenForceGroup* planGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
    if (!planGroup || !planGroup->Contains(&head))
        return;
    // A head that is given a task of its own needs no new plan from the superior; otherwise the
    // superior refreshes its missions and then replans with them.
    if (ShouldGiveReinforcementTask(head, *superior)) {
        GiveReinforcementTask(group, *superior);
        return;
    }
    superior->GetPlanScheduling().RefreshMissions();
    superior->GetPlanScheduling().Replan(0, 1);
}

// The groups of the side's top-level tasks hold its whole force on the map.
void ScenReinforcementEvent::JoinSideGroups(const ScenForceGroup& group, const ScenRealForce& head) {
    const ScenSide* side = head.GetSide();
    if (!side)
        return;
    // Tasks that cannot be loaded or have no group are passed over.
    for (const CKepIDPtr<ScenTask>& entry : side->GetTasks())
        if (const ScenTask* task = entry.Get())
            if (ScenForceGroup* sideGroup = task->GetForceGroup())
                sideGroup->Merge(group);
}

ScenReinforcement* ScenReinforcementEvent::GetReinforcement() const {
    return m_reinforcement.Get();
}

ScenForceGroup* ScenReinforcementEvent::GetGroup() const {
    return m_group.Get();
}

void ScenReinforcementEvent::Initialise(ScenReinforcement* reinforcement) {
    m_reinforcement = reinforcement;
    if (reinforcement) {
        const KSDateTime from = reinforcement->GetArrivalFrom();
        // A window that ends before it starts is the single minute of its start.
        const int32_t window = std::max((reinforcement->GetArrivalUntil() - from).GetMinutes(), 0);
        // A window from 06:00 to 08:00 gives a draw over 120 minutes counted from 06:00; one from
        // 06:00 to 05:00 comes to -60, is raised to 0 and arrives at 06:00.
        SetTime(from + KSDuration(RandomInt(window)));
    }
    CKepPtr<ScenForceGroup> group = new ScenForceGroup;
    // The event must already be in a database here, as its database is used without a check.
    GetDatabase()->Add(group);
    m_group = group.Get();
    // Without a reinforcement the group is built around no force, and Execute stops before it
    // looks at it.
    group->SetAsReinforcement(reinforcement ? reinforcement->GetForce() : nullptr);
    Changed();
}

void ScenReinforcementEvent::PlaceNow() {
    const ScenReinforcement* reinforcement = GetReinforcement();
    ScenForceGroup* group = GetGroup();
    if (!reinforcement || !group)
        return;
    const ScenRealForce* head = group->GetSubject();
    const ScenSide* side = head ? head->GetSide() : nullptr;
    // The placement knows the enemy side, or null when the group has no head or the head no side.
    PlaceReinforcementsOnMapFunction placement(reinforcement->GetArrivalLocation(), reinforcement->GetKind(),
                                               group->GetValues(false),
                                               side ? side->GetEnemySide() : nullptr);
    // The walk takes the placement through the forces of the group.
    ForceGroupWalk(*group, placement, false, nullptr);
}
