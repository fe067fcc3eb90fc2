/*
 * Turns a human player's tasks into orders for the forces of his side. The standing tasks decide,
 * through Rebuild, which forces the plan's group holds and therefore which force is its head. The
 * player's own tasks come in through ApplyGamePlan, which only edits the list; Update sends them
 * out as receive-orders events. The list of ordered forces carries over from one Update to the
 * next, so that forces no longer tasked can be handed back to their schedulers. Staff support
 * decides whether new standing tasks go to the head force's scheduler or lead to an Update.
 */
#include "scenario/core/ScenPlayerPlan.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenGamePlanView.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/IssueOrders.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenPlayerPlan, ScenPlayerPlan::kClassID, kKepDirectPersistentParent)

namespace {
// The order source and scheduler intake of the player's plan.
constexpr int32_t kOrdersFromPlayer = 1;

template <class List, class Item>
bool Holds(const List& list, const Item* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A missing player, command or side all give null, so callers need a single test.
const ScenSide* GetPlayersSide(const ScenHumanPlayer* player) {
    const ScenCommand* command = player ? player->GetCommand() : nullptr;
    return command ? command->GetSide() : nullptr;
}
} // namespace

void ScenPlayerPlan::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_player);
    archive.SerializeStorable(m_forceGroup);
    archive.SerializeStorable(m_standingTasks);
    archive.SerializeStorable(m_playerTasks);
    archive.SerializeStorable(m_orderedForces);
}

void ScenPlayerPlan::Delete() {
    if (ScenForceGroup* group = GetForceGroup())
        group->Delete();
    // The loop runs over a copy because a task being deleted may leave the list through
    // RemoveTask. The standing tasks are only referred to here and are not deleted.
    for (const CKepIDPtr<ScenTask>& entry : TaskList(m_playerTasks))
        if (ScenTask* task = entry.Get())
            task->Delete();
    DeleteFromDatabase();
}

void ScenPlayerPlan::Initialise(ScenHumanPlayer* player) {
    m_player = player;
    auto* group = new ScenForceGroup;
    // The plan must already be in a database, as the new group joins the same one.
    GetDatabase()->Add(group);
    m_forceGroup = group;
    Changed();
}

ScenHumanPlayer* ScenPlayerPlan::GetPlayer() const {
    return m_player.Get();
}

ScenForceGroup* ScenPlayerPlan::GetForceGroup() const {
    return m_forceGroup.Get();
}

void ScenPlayerPlan::SetForceGroup(ScenForceGroup* group) {
    StoreField(m_forceGroup, group);
}

// The head force is not stored: it is whatever subject the group has now, so it can change with
// each Rebuild.
ScenRealForce* ScenPlayerPlan::GetHeadForce() const {
    const ScenForceGroup* group = GetForceGroup();
    return group ? group->GetSubject() : nullptr;
}

ScenTask* ScenPlayerPlan::FindTaskByGameTaskId(int32_t id) const {
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks)
        if (ScenTask* task = entry.Get(); task && task->GetGameTaskId() == id)
            return task;
    return nullptr;
}

bool ScenPlayerPlan::IsTaskFor(const ScenTask& task, const ScenRealForce* force) const {
    return task.GetSubjectForce() == force;
}

void ScenPlayerPlan::CollectTasksForForce(const ScenRealForce* force,
                                          std::vector<CPtr<ScenTask>>& out) const {
    const KSDateTime now = ScenScenario::Now();
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks) {
        ScenTask* task = entry.Get();
        // A task that ends exactly now still counts: at 10:00 an end of 10:00 is kept and one of
        // 09:59 is left out. The start is not tested, so future tasks are included.
        if (task && IsTaskFor(*task, force) && !(task->GetEndTime() < now) &&
            task->GetStatus() != kTaskCompleted)
            out.emplace_back(task);
    }
}

// Only the entry goes; the task itself is not deleted. The plan counts as changed even when the
// task was not listed.
void ScenPlayerPlan::RemoveTask(const ScenTask* task) {
    if (const auto found = std::find(m_playerTasks.begin(), m_playerTasks.end(), task);
        found != m_playerTasks.end())
        m_playerTasks.erase(found);
    Changed();
}

// Each task that loads gets a fresh id in list order, replacing the one it had, so an id noted
// earlier no longer leads to it.
void ScenPlayerPlan::AssignGameTaskIds() {
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks)
        if (ScenTask* task = entry.Get())
            task->SetGameTaskId(NextCurrentGameTaskId());
    Changed();
}

void ScenPlayerPlan::Rebuild() {
    ScenForceGroup* group = GetForceGroup();
    if (!group)
        return;
    // The old head must be read before the group is cleared and filled again, or the comparison at
    // the end would have nothing to go by.
    ScenRealForce* oldHead = group->GetSubject();
    group->Clear();
    const ScenScenario* scenario = ScenScenario::Get();
    KSDateTime when = ScenScenario::Now();
    // Before the scenario starts, its start time is used instead of now. With now at 05:00 and a
    // start at 06:00, a task beginning at 06:00 already contributes its forces.
    if (scenario && scenario->GetStartTime() > when)
        when = scenario->GetStartTime();
    for (const CKepIDPtr<ScenTask>& entry : m_standingTasks) {
        const ScenTask* task = entry.Get();
        const ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr;
        // Both ends are included: at 10:00 a task from 08:00 to 10:00 and one that begins at 10:00
        // are both merged.
        if (taskGroup && !(task->GetStartTime() > when) && !(task->GetEndTime() < when))
            group->Merge(*taskGroup);
    }
    // The former head joins the ordered forces so that the next Update hands it back to its
    // scheduler, provided it is on the map and the player has not tasked it.
    if (oldHead && oldHead != group->GetSubject())
        m_orderedForces.push_back(oldHead);
    Changed();
}

ScenPlayerPlan::TaskList ScenPlayerPlan::CollectStandingTasks(int32_t kind, ScenHumanPlayer* other) const {
    // The list stays empty when the kind is unknown or its source is missing, and SetStandingTasks
    // then leaves the plan with no standing tasks.
    TaskList collected;
    ScenRealForce* head = GetHeadForce();
    switch (kind) {
    case kSideTasks:
        if (const ScenSide* side = GetPlayersSide(GetPlayer()))
            collected = side->GetTasks();
        break;
    case kOtherPlayersTasks:
        if (const ScenPlayerPlan* plan = other ? other->GetPlayerPlan() : nullptr) {
            std::vector<CPtr<ScenTask>> tasks;
            plan->CollectTasksForForce(head, tasks);
            for (const CPtr<ScenTask>& task : tasks)
                collected.emplace_back(task.Get());
        }
        break;
    case kKeptTasks:
        if (head)
            collected = head->GetPlanScheduling().FilterStandingTasks(head, m_standingTasks);
        break;
    default:
        break;
    }
    return collected;
}

void ScenPlayerPlan::SetStandingTasks(int32_t kind, ScenRealForce* source, int32_t value1, int32_t value2,
                                      ScenHumanPlayer* other) {
    // Collecting comes first because it depends on the old state: the kept tasks are filtered from
    // the present list, and the head force is still the one from before Rebuild.
    m_standingTasks = CollectStandingTasks(kind, other);
    Rebuild();
    NotifyCurrentDocument(kStandingTasksReplaced, nullptr);
    // This must follow Rebuild, so that the orders reach the new head force.
    OrderHeadForce(kind, source, value1, value2);
    Changed();
}

void ScenPlayerPlan::OrderHeadForce(int32_t kind, ScenRealForce* source, int32_t value1, int32_t value2) {
    const ScenHumanPlayer* player = GetPlayer();
    if (!player)
        return;
    // Under staff management the kind, source and values go to the head force's scheduler. With no
    // staff support they are not used, and the player's own tasks are sent instead. Any other
    // setting sends nothing.
    if (player->GetStaffSupport() == ScenHumanPlayer::kTotalStaffManagement) {
        if (ScenRealForce* head = GetHeadForce())
            head->GetPlanScheduling().ApplyOrders(kind, nullptr, source, nullptr, value1, value2);
    } else if (player->GetStaffSupport() == ScenHumanPlayer::kNoStaffSupport) {
        Update();
    }
}

void ScenPlayerPlan::ApplyGamePlan(const ScenGamePlanView& plan) {
    for (int32_t index = 0; index < plan.GetGameTaskCount(); ++index)
        ApplyGameTask(index, plan);
    // The plan carries the changed tasks only, so a task absent from the loop above may still
    // exist. Deletion therefore goes by the full list of ids.
    DeleteTasksMissingFrom(plan.GetTaskIds());
    TakeTaskedForcesFromHeadsOpPlan();
    Changed();
}

// Only the player's own forces on the map take orders: a game task for another side's force would
// let one player command the other.
ScenTask* ScenPlayerPlan::ApplyGameTask(int32_t index, const ScenGamePlanView& plan) {
    const ScenGameTaskView& gameTask = plan.GetGameTask(index);
    ScenRealForce* force = gameTask.GetForce();
    const ScenSide* side = GetPlayersSide(GetPlayer());
    // A refused game task leaves an existing task with the same id as it was.
    if (!force || !force->IsOnMap() || !side || force->GetSide() != side)
        return nullptr;
    ScenTask* task = FindTaskByGameTaskId(gameTask.GetTaskId());
    if (!task) {
        task =
            force->GetPlanScheduling().CreateTask(force, gameTask.GetType(), nullptr, ScenTask::kClassPlayer);
        if (!task)
            return nullptr;
        // The id ties later sends to this task. Without it the next send would create a second
        // task, and DeleteTasksMissingFrom would take this one for a deleted order.
        m_playerTasks.push_back(task);
        task->SetGameTaskId(gameTask.GetTaskId());
    }
    if (gameTask.IsModified()) {
        gameTask.CopyToTask(*task);
        // The strength is read after the copy, which brings in the group it is counted from; a
        // task without group values starts at 0.
        const ForceGroupValues* values = task->GetForceGroupValues(false);
        task->SetStartStrength(values ? values->personnel : 0);
    }
    return task;
}

void ScenPlayerPlan::DeleteTasksMissingFrom(const std::vector<int32_t>& ids) {
    for (auto entry = m_playerTasks.begin(); entry != m_playerTasks.end();) {
        ScenTask* task = entry->Get();
        // An entry stays only if its task loads and its id is listed, so entries that cannot be
        // loaded are dropped as well.
        if (task && std::find(ids.begin(), ids.end(), task->GetGameTaskId()) != ids.end()) {
            ++entry;
            continue;
        }
        if (task)
            task->Delete();
        entry = m_playerTasks.erase(entry);
    }
}

// Forces the player tasked directly leave their head force's own plan, unless the head force
// itself was tasked and so carries them along.
void ScenPlayerPlan::TakeTaskedForcesFromHeadsOpPlan() {
    const ScenRealForce* head = GetHeadForce();
    if (!head)
        return;
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks)
        if (entry.Get() && IsTaskFor(*entry.Get(), head))
            return;
    const ScenOpPlan* opPlan = head->GetOpPlan();
    ScenForceGroup* opGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
    if (!opGroup)
        return;
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks)
        if (const ScenForceGroup* group = entry.Get() ? entry->GetForceGroup() : nullptr)
            opGroup->Remove(*group);
}

// Each force appears once, in the order of its first task, so Update handles a force with several
// tasks a single time.
std::vector<ScenRealForce*> ScenPlayerPlan::ListTaskedForces() const {
    std::vector<ScenRealForce*> forces;
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks) {
        ScenRealForce* force = entry.Get() ? entry->GetSubjectForce() : nullptr;
        if (force && !Holds(forces, force))
            forces.push_back(force);
    }
    return forces;
}

ScenTask* ScenPlayerPlan::FindFirstChangedTaskFor(const ScenRealForce* force) const {
    for (const CKepIDPtr<ScenTask>& entry : m_playerTasks)
        if (ScenTask* task = entry.Get();
            task && IsTaskFor(*task, force) && task->GetChangeState() != ScenTask::kChangeNone)
            return task;
    return nullptr;
}

bool ScenPlayerPlan::HasPendingOrdersFromPlayer(const ScenRealForce& force) const {
    const ScenHumanPlayer* player = GetPlayer();
    for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents()) {
        const auto* orders = dynamic_cast<const ScenReceiveOrdersEvent*>(entry.Get());
        // Only orders addressed to this force and sent by this plan's player count; those from the
        // staff or another player do not hold back new ones.
        if (orders && orders->GetReceiver() == &force && orders->GetPlayer() == player)
            return true;
    }
    return false;
}

// Without a head force the force passes the player's orders to itself.
void ScenPlayerPlan::IssueOrdersTo(ScenRealForce& force, ScenTask& firstTask, bool changed) {
    // The flag is set even when no orders event results, and it stays until ReturnUntaskedForces
    // or ReleaseForces clears it.
    force.SetReportsToPlayer(true);
    ScenRealForce* head = GetHeadForce();
    ScenReceiveOrdersEvent* orders = IssueOrdersFromPlayer(
        kOrdersFromPlayer, GetPlayer(), head ? *head : force, force, 0, changed ? 1 : 0, &firstTask);
    if (!orders)
        return;
    // The orders carry all the force's unfinished tasks, not just the changed one. If A is
    // completed, B unchanged and C changed but unfinished, B and C are sent.
    for (const CKepIDPtr<ScenTask>& entry : TaskList(m_playerTasks))
        if (ScenTask* task = entry.Get();
            task && IsTaskFor(*task, &force) && task->GetStatus() != kTaskCompleted)
            orders->AddTask(task);
}

void ScenPlayerPlan::Update() {
    const std::vector<ScenRealForce*> tasked = ListTaskedForces();
    for (ScenRealForce* force : tasked) {
        ScenTask* first = FindFirstChangedTaskFor(force);
        if (!first)
            continue;
        // The first changed task alone decides. In the state kChangeOrder it sends orders even
        // while earlier ones are pending; in another changed state it sends them only when none
        // from this player are pending.
        const bool changed = first->GetChangeState() == ScenTask::kChangeOrder;
        if (changed || !HasPendingOrdersFromPlayer(*force))
            IssueOrdersTo(*force, *first, changed);
    }
    // This compares the forces of the previous Update with the present ones, so it must run before
    // the list is replaced. With A and B ordered before and B and C tasked now, A is handed back
    // and the list becomes B and C.
    ReturnUntaskedForces(tasked);
    m_orderedForces.assign(tasked.begin(), tasked.end());
    if (ScenHumanPlayer* player = GetPlayer())
        player->ProcessStrikeRequests();
    Changed();
}

// Forces off the map are left alone: they keep their flag and are not handed back.
void ScenPlayerPlan::ReturnUntaskedForces(const std::vector<ScenRealForce*>& tasked) {
    // The loop uses a copy, so orders applied to a scheduler may change the member list without
    // disturbing it.
    for (const CKepIDPtr<ScenRealForce>& entry : ForceList(m_orderedForces)) {
        ScenRealForce* force = entry.Get();
        if (!force || !force->IsOnMap() || Holds(tasked, force))
            continue;
        force->SetReportsToPlayer(false);
        force->GetPlanScheduling().ApplyOrders(kOrdersFromPlayer, nullptr, nullptr, GetPlayer(), 0, 1);
    }
}

void ScenPlayerPlan::ReleaseForces() {
    // Only the flag is cleared; unlike ReturnUntaskedForces, this gives the schedulers no orders.
    // When the staff takes over, HandTopForceToStaff orders the head force afterwards.
    for (const CKepIDPtr<ScenRealForce>& entry : m_orderedForces)
        if (ScenRealForce* force = entry.Get())
            force->SetReportsToPlayer(false);
    for (const CKepIDPtr<ScenTask>& entry : TaskList(m_playerTasks))
        if (ScenTask* task = entry.Get())
            task->Delete();
    m_playerTasks.clear();
    m_orderedForces.clear();
    const ScenHumanPlayer* player = GetPlayer();
    ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    // The document's game plan belongs to the player at this machine, so releasing another
    // player's forces must not clear it.
    if (player && player->IsLocalPlayer() && document)
        document->ClearGamePlan();
    Changed();
}
