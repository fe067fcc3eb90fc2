/*
 * Keeps a player's orders as a list of game tasks beside a master group of the forces that may be
 * ordered, and moves forces between the tasks' groups as orders are given. A new order picks a
 * commander from the selection, reuses or replaces his task, cuts his forces out of the master
 * group and settles them against the other tasks; a task left without a force is then deleted.
 * Tasks come in from scenario tasks or an archive and go out through ApplyToSide or as a copy of
 * the changed ones. Functions that delete tasks alter the list, so no loop over it may call them
 * directly. The drawing handler hears of changes only when the plan is the current document's.
 */
#include "game/GamePlan.h"

#include "game/GameTask.h"
#include "game/GameTime.h"
#include "game/ScenarioDocument.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimTask.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <string>

namespace {

// Added to the current time for a new fire order. A task is overdue only once its end lies before
// now, so one ordered at minute 100 ends at 114, is left alone at 114 and is overdue from 115.
constexpr int32_t kShortTaskMinutes = 14;

KSDateTime ScenarioEnd() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : KSDateTime::FromMinutes(0);
}

bool IsShortFireTask(int32_t type) {
    return type == kTaskBombard || type == kTaskFire;
}

// The bands of aggression and accepted losses a new order of the type starts in.
std::pair<int, int> LevelBands(int32_t type) {
    // Each pair is an aggression band, then a losses band; CreateTaskForSide turns them into
    // levels with GetMidValue. An Attack thus starts in the middle of aggression band 1 and of
    // losses band 2.
    switch (type) {
    case kTaskProbe:
        return {3, 3};
    case kTaskAttack:
        return {1, 2};
    case kTaskAssault:
        return {1, 1};
    default:
        return {2, 2};
    }
}

// Dividing the bytes left avoids the overflow that multiplying a damaged count could cause. With
// 10 bytes left and 4 for each entry, 10 / 4 gives 2, so a count of 3 throws. A negative number of
// bytes left skips this bound, but a negative count still throws.
void CheckCount(const CKepArchive& archive, int32_t count, uint32_t bytesEach, const char* what) {
    const int64_t bytesLeft = archive.GetBytesRemaining();
    if (count < 0 || (bytesLeft >= 0 && count > bytesLeft / bytesEach)) {
        throw CKepBadDataException(std::string("A sent plan holds an invalid number of ") + what + ": " +
                                   std::to_string(count));
    }
    archive.CheckCount(count, bytesEach);
}

} // namespace

// This group object stays for the plan's whole life: other groups are copied into it, and it is
// never replaced, so the code uses it without a null test. Its subject may still be null.
GamePlan::GamePlan() : m_masterGroup(new ScenForceGroup) {}

GamePlan::~GamePlan() {
    DeleteAll();
}

// Matches only the force a task names, not the others in its group; FindTaskContaining looks at
// the whole group. A null force matches a task that has no force.
GameTask* GamePlan::FindTaskForForce(const ScenRealForce* force) const {
    for (const auto& task : m_tasks) {
        if (task->GetForce() == force) {
            return task.get();
        }
    }
    return nullptr;
}

bool GamePlan::IsForceTasked(const ScenRealForce* force) const {
    return FindTaskContaining(force) != nullptr;
}

bool GamePlan::FindTasksForForce(const ScenRealForce* force, GameTask*& own, GameTask*& parent) const {
    own = nullptr;
    parent = nullptr;
    if (force == nullptr || force == m_masterGroup->GetSubject()) {
        return false;
    }
    for (const auto& task : m_tasks) {
        // This test comes before the group test, so a task that names the force counts as its own
        // rather than as one that merely holds it.
        if (task->GetForce() == force) {
            own = task.get();
            break;
        }
        if (task->GetForceGroup().Contains(force)) {
            return false;
        }
    }
    // The result depends on the superior alone: for an untasked force below a tasked superior it
    // is true while own stays null.
    parent = FindTaskContaining(FindOnMapSuperior(*force));
    return parent != nullptr;
}

GameTask* GamePlan::FindTaskContaining(const ScenRealForce* force) const {
    for (const auto& task : m_tasks) {
        if (task->GetForceGroup().Contains(force)) {
            return task.get();
        }
    }
    return nullptr;
}

// Superiors that are off the map are passed over. The step limit ends the walk even if the parent
// links form a loop.
ScenRealForce* GamePlan::FindOnMapSuperior(const ScenRealForce& force) const {
    ScenRealForce* superior = force.GetParentForce();
    for (int32_t step = 0; superior != nullptr && step < ScenRealForce::kParentWalkLimit; ++step) {
        if (superior->IsOnMap()) {
            return superior;
        }
        superior = superior->GetParentForce();
    }
    return m_masterGroup->GetSubject();
}

GameTask* GamePlan::FindTaskForScenTask(const ScenTask& scenTask) const {
    for (const auto& task : m_tasks) {
        if (task->GetTaskId() == scenTask.GetGameTaskId()) {
            return task.get();
        }
    }
    return nullptr;
}

// A snapshot of pointers that the plan still owns; each is valid only until its task is deleted.
std::vector<GameTask*> GamePlan::CollectTasks() const {
    std::vector<GameTask*> tasks;
    for (const auto& task : m_tasks) {
        tasks.push_back(task.get());
    }
    return tasks;
}

// Assigns no forces. A task that still has none when AssignForces next runs for another order is
// deleted there.
GameTask* GamePlan::NewTask(int32_t type, const KSPoint<int32_t>& point) {
    return ShowTask(&CreateTaskForSide(type, point));
}

GameTask& GamePlan::CreateTaskForSide(int32_t type, const KSPoint<int32_t>& point) {
    auto task = std::make_unique<GameTask>(this, GameTask::kNewId);
    task->SetType(type);
    task->SetLocation(point);
    if (type == kTaskAssault) {
        task->SetRouteType(kRouteShortest);
        task->SetFlagB(false);
    }
    task->SetFormationType(type == kTaskRest || type == kTaskReorg ? kFormationInSitu
                                                                   : kFormationUnspecified);
    const auto [aggressionBand, casualtyBand] = LevelBands(type);
    task->SetAggressionLevel(kTaskAggressionBands.GetMidValue(aggressionBand));
    task->SetCasualtyLevel(kTaskLossesBands.GetMidValue(casualtyBand));
    if (type == kTaskProbe || type == kTaskAttack) {
        task->SetFlagC(true);
    }
    task->SetStartTime(CurrentGameTime());
    task->SetEndTime(ScenarioEnd());
    task->SetHHour(task->GetStartTime());
    // The list holds pointers, so the reference returned stays valid when the vector grows.
    // Telling the handler is left to the caller, which may first have to assign forces.
    m_tasks.push_back(std::move(task));
    return *m_tasks.back();
}

// Replaces the end that CreateTaskForSide gave, which is the scenario's end whatever the type, so
// that a Bombard or Fire order to a force gets its short span.
void GamePlan::SetTimesFromNow(GameTask& task) const {
    task.SetStartTime(CurrentGameTime());
    task.SetEndTime(IsShortFireTask(task.GetType()) ? CurrentGameTime() + KSDuration(kShortTaskMinutes)
                                                    : ScenarioEnd());
}

GameTask* GamePlan::CreateTaskForForce(ScenRealForce* commander, int32_t type, const KSPoint<int32_t>& point,
                                       int32_t wayPointIndex) {
    GameTask* existing = FindTaskForForce(commander);
    // The old task's forces are copied out first, because DeleteTask below destroys that task
    // together with its group.
    CKepPtr<ScenForceGroup> keep = new ScenForceGroup;
    if (existing != nullptr) {
        existing->GetForceGroup().CopyTo(*keep);
    }
    // A fire task is never carried on into another order, nor another order into a fire task.
    const bool change = existing != nullptr && wayPointIndex != -1 && !IsShortFireTask(existing->GetType()) &&
                        !IsShortFireTask(type);
    GameTask* task = existing;
    // With way point 2 of a Defend task selected, an Attack order changes that task and inserts
    // the point with index 2, unless that way point already lies there. With no way point
    // selected, or a fire task on either side, the old task is deleted and a new one made.
    if (change) {
        existing->SetType(type);
        if (existing->GetWayPoint(wayPointIndex) != point) {
            existing->InsertWayPoint(point, wayPointIndex);
        }
    } else {
        if (existing != nullptr) {
            DeleteTask(existing);
        }
        task = &CreateTaskForSide(type, point);
        SetTimesFromNow(*task);
    }
    task->SetStatus(2);
    // A null subject means that the commander had no forces from an earlier task; the group then
    // stays empty and GiveCommanderGroup fills it from the master group.
    if (keep->GetSubject() != nullptr) {
        keep->CopyTo(task->GetForceGroup());
    }
    return task;
}

GameTask* GamePlan::NewTaskForForces(int32_t type, const KSPoint<int32_t>& point,
                                     const std::vector<ScenRealForce*>& selection, int32_t wayPointIndex) {
    // Must come before the commander's task is looked at: a Fire task that has run out becomes a
    // Defend task here, and can then be changed in place instead of being replaced.
    RefreshOverdueTasks();
    std::vector<ScenRealForce*> forces;
    std::copy_if(selection.begin(), selection.end(), std::back_inserter(forces),
                 [this](ScenRealForce* force) { return force != nullptr && m_masterGroup->Contains(force); });
    if (forces.empty()) {
        return nullptr;
    }
    ScenRealForce* commander = m_masterGroup->GetSubject();
    if (std::find(forces.begin(), forces.end(), commander) == forces.end()) {
        // Seniority serves as the ordering, so the smallest element is the most senior force;
        // among equals the first selected wins.
        commander =
            *std::min_element(forces.begin(), forces.end(), [](ScenRealForce* first, ScenRealForce* second) {
                return first->IsSeniorTo(*second);
            });
    }
    GameTask* task = CreateTaskForForce(commander, type, point, wayPointIndex);
    AssignForces(*task, commander, forces);
    // The handler is told only once the forces are settled, and also when an existing task was
    // changed in place.
    return ShowTask(task);
}

// Settles the commander's group against each other task. If another task holds the commander, his
// forces leave that task; otherwise the other task keeps its forces and they leave his group. When
// a battalion is ordered out of its brigade's task, the brigade's task shrinks, while a company of
// the battalion with its own order keeps it. The head of the master group takes nothing from
// others.
void GamePlan::GiveCommanderGroup(GameTask& task, ScenRealForce* commander, bool& changed) {
    ScenForceGroup& group = task.GetForceGroup();
    if (group.GetSubject() == nullptr) {
        m_masterGroup->ExtractSubGroup(commander, group);
    }
    const bool isHead = commander == m_masterGroup->GetSubject();
    for (const auto& other : m_tasks) {
        if (other.get() == &task || other->GetForce() == nullptr) {
            continue;
        }
        if (isHead || !other->GetForceGroup().Contains(commander)) {
            group.Remove(other->GetForceGroup());
        } else if (other->GetForceGroup().Remove(group) != 0) {
            // The other order has lost forces, so it is marked too and goes out with the next copy
            // of changes.
            other->SetModified(GameTask::kOrder);
        }
    }
    changed = true;
}

// Does for a further selected force what GiveCommanderGroup does for the commander, then merges
// what remains of the group into the task. The group passed in is used up as scratch.
void GamePlan::TakeForceFromOthers(GameTask& task, ScenForceGroup& group, const ScenRealForce* force,
                                   bool& changed) {
    for (const auto& other : m_tasks) {
        if (other.get() == &task) {
            continue;
        }
        if (!other->GetForceGroup().Contains(force)) {
            group.Remove(other->GetForceGroup());
        } else if (other->GetForceGroup().Remove(group) != 0) {
            other->SetModified(GameTask::kOrder);
        }
    }
    if (task.GetForceGroup().Merge(group) != 0) {
        changed = true;
    }
}

void GamePlan::AssignForces(GameTask& task, ScenRealForce* commander,
                            const std::vector<ScenRealForce*>& forces) {
    bool changed = false;
    // With several forces selected, the tasks that name one of them are emptied and deleted first,
    // so that their forces are free to join the new order. The new task is spared, as it may have
    // no force yet.
    if (forces.size() > 1) {
        for (const auto& other : m_tasks) {
            if (other.get() != &task &&
                std::find(forces.begin(), forces.end(), other->GetForce()) != forces.end()) {
                other->GetForceGroup().Clear();
            }
        }
        DeleteTasksWithoutForce(&task);
    }
    GiveCommanderGroup(task, commander, changed);
    for (ScenRealForce* force : forces) {
        // A selected force that came in with the commander's group needs no further work.
        if (forces.size() > 1 && !task.GetForceGroup().Contains(force)) {
            CKepPtr<ScenForceGroup> part = new ScenForceGroup;
            m_masterGroup->ExtractSubGroup(force, *part);
            TakeForceFromOthers(task, *part, force, changed);
        }
    }
    // A second sweep, for tasks that lost their last force to this order. It waits until here
    // because the loops above walk the list.
    DeleteTasksWithoutForce(&task);
    // The commander's units that no order names join the new one.
    CKepPtr<ScenForceGroup> untasked = new ScenForceGroup;
    m_masterGroup->ExtractSubGroup(commander, *untasked);
    bool emptied = false;
    for (const auto& other : m_tasks) {
        // A result of 2 means that nothing is left, so the search can stop. If the commander's
        // part is A, B and C, this task holds A and another holds B, then A and C remain and the
        // merge adds C.
        if (other->GetForce() != nullptr && untasked->Remove(other->GetForceGroup()) == 2) {
            emptied = true;
            break;
        }
    }
    const bool merged =
        !emptied && untasked->GetSubject() != nullptr && task.GetForceGroup().Merge(*untasked) != 0;
    if (merged || changed) {
        task.SetModified(GameTask::kOrder);
    }
}

// Collects first and deletes afterwards, because DeleteTask erases from the list being walked. The
// condition runs once for each task before any deletion, which DropTasksOfForcesNotOnMap relies on
// to gather forces.
void GamePlan::DeleteTasksIf(const std::function<bool(const GameTask&)>& condition) {
    std::vector<GameTask*> doomed;
    for (const auto& task : m_tasks) {
        if (condition(*task)) {
            doomed.push_back(task.get());
        }
    }
    for (GameTask* task : doomed) {
        DeleteTask(task);
    }
}

void GamePlan::DeleteTasksWithoutForce(const GameTask* keep) {
    DeleteTasksIf([keep](const GameTask& task) { return &task != keep && task.GetForce() == nullptr; });
}

// A pointer that is not in the list is only compared, and nothing happens. The handler is told
// while the task still exists and is still listed.
void GamePlan::DeleteTask(GameTask* task) {
    const auto found =
        std::find_if(m_tasks.begin(), m_tasks.end(), [task](const auto& own) { return own.get() == task; });
    if (found != m_tasks.end()) {
        if (GameAnimGameTaskHandler* handler = GetTaskHandler()) {
            handler->OnTaskRemoved(task);
        }
        // Out of the list first: the task's going-away notice may reach observers that walk it.
        std::unique_ptr<GameTask> doomed = std::move(*found);
        m_tasks.erase(found);
    }
}

void GamePlan::RemoveWayPointOrTask(GameTask* task, int32_t index, bool inGame) {
    // The last way point is never taken away: in a game the task turns into a hold, otherwise the
    // whole task goes.
    if (task->GetWayPointCount() != 1) {
        task->RemoveWayPoint(index);
        if (GameAnimGameTaskHandler* handler = GetTaskHandler()) {
            handler->OnTaskChanged(task);
        }
    } else if (inGame) {
        MakeHoldNow(*task);
    } else {
        DeleteTask(task);
    }
}

void GamePlan::HoldForce(const ScenRealForce* force) {
    if (GameTask* task = FindTaskForForce(force)) {
        MakeHoldNow(*task);
    }
}

// Acts only on a task that names the force; a superior's task that merely includes it stays as it
// is.
void GamePlan::DeleteTaskOfForce(const ScenRealForce* force) {
    if (CurrentDocumentIsGame()) {
        HoldForce(force);
    } else if (GameTask* task = FindTaskForForce(force)) {
        DeleteTask(task);
    }
}

void GamePlan::DeleteTasksOfForceTree(const ScenRealForce* force) {
    if (force == nullptr) {
        return;
    }
    for (const CKepIDPtr<ScenRealForce>& subUnit : force->GetSubUnits()) {
        DeleteTasksOfForceTree(subUnit.Get());
    }
    if (GameTask* task = FindTaskForForce(force)) {
        DeleteTask(task);
    }
}

void GamePlan::MakeHoldNow(GameTask& task) {
    task.SetType(kTaskHold);
    // An end equal to now is not yet overdue. The first refresh at a later minute moves it to the
    // scenario's end and sets the location to where the force then stands.
    task.SetEndTime(CurrentGameTime());
    task.SetFormationType(kFormationInSitu);
}

void GamePlan::DeleteAll() {
    while (!m_tasks.empty()) {
        DeleteTask(m_tasks.back().get());
    }
}

// After this, CopyChangesTo copies no tasks, only their ids, until one is modified again.
void GamePlan::ClearAllModified() {
    for (const auto& task : m_tasks) {
        task->ClearModified();
    }
}

void GamePlan::LoadFromTasks(ScenForceGroup* group, const std::vector<ScenTask*>& tasks) {
    DeleteAll();
    PruneTasks(group);
    for (const ScenTask* task : tasks) {
        ShowTask(AddTaskFromScenTask(*task));
    }
}

void GamePlan::PruneTasks(ScenForceGroup* group) {
    if (group == nullptr || group == m_masterGroup.Get()) {
        return;
    }
    group->CopyTo(*m_masterGroup);
    DeleteTasksIf([this](const GameTask& task) {
        // Remove alters the group it is called on, so the test works on a copy. A task stays only
        // if taking away the master group leaves nothing: one with A and B goes when the master
        // group holds only A.
        CKepPtr<ScenForceGroup> scratch = new ScenForceGroup;
        task.GetForceGroup().CopyTo(*scratch);
        return scratch->Remove(*m_masterGroup) != 2;
    });
}

GameTask* GamePlan::AddTaskFromScenTask(const ScenTask& scenTask) {
    // The scenario task's id is carried over, so that FindTaskForScenTask and ApplyToSide can pair
    // the two again.
    auto task = std::make_unique<GameTask>(this, scenTask.GetGameTaskId());
    task->LoadFromScenTask(scenTask);
    m_tasks.push_back(std::move(task));
    return m_tasks.back().get();
}

void GamePlan::RebuildFromTasks(const std::vector<ScenTask*>& tasks) {
    DeleteAll();
    for (ScenTask* task : tasks) {
        // Id 0 stands for none yet. The new id is written back to the scenario task, so both sides
        // share it. Unlike LoadFromTasks, this leaves the master group alone.
        if (task->GetGameTaskId() == 0) {
            task->SetGameTaskId(GameTask::NextGameTaskId());
        }
        ShowTask(AddTaskFromScenTask(*task));
    }
}

void GamePlan::ApplyToSide(ScenSide& side) {
    std::vector<int32_t> taken;
    for (const auto& task : m_tasks) {
        // A task that has not started is not noted as taken either, so a side's task with its id
        // is deleted below.
        if (!task->HasStarted()) {
            continue;
        }
        ScenTask* scenTask = side.FindTaskByGameTaskId(task->GetTaskId());
        const bool created = scenTask == nullptr;
        if (created) {
            scenTask = side.CreateTask(task->GetType());
            if (scenTask == nullptr) {
                continue;
            }
            scenTask->SetGameTaskId(task->GetTaskId());
        }
        task->CopyToTask(*scenTask);
        task->ClearModified();
        // A new task is listed only after its values are copied in, so the side never lists a
        // blank one.
        if (created) {
            side.AddTask(scenTask);
        }
        taken.push_back(task->GetTaskId());
    }
    // Off the side's list first, so that no task of any class stays listed once deleted.
    for (const CKepIDPtr<ScenTask>& entry : CKepVector<CKepIDPtr<ScenTask>>(side.GetTasks())) {
        // The loop walks a copy of the side's list, since RemoveTask changes the list itself.
        ScenTask* scenTask = entry.Get();
        if (scenTask != nullptr &&
            std::find(taken.begin(), taken.end(), scenTask->GetGameTaskId()) == taken.end()) {
            side.RemoveTask(scenTask);
            scenTask->Delete();
        }
    }
}

// Ids of unchanged tasks go along, so that a task missing from the copy can be told from a deleted
// one. With tasks 4, 5 and 6 and only 5 modified, the copy holds task 5 and the ids 4, 5 and 6.
// The marks in this plan are not cleared here.
void GamePlan::CopyChangesTo(GamePlan& copy) const {
    m_masterGroup->CopyTo(*copy.m_masterGroup);
    copy.DeleteAll();
    copy.m_taskIds.clear();
    for (const auto& task : m_tasks) {
        if (task->IsModified()) {
            copy.m_tasks.push_back(std::make_unique<GameTask>(&copy, *task));
        }
        copy.m_taskIds.push_back(task->GetTaskId());
    }
}

void GamePlan::DropTasksOfForcesNotOnMap() {
    std::vector<ScenRealForce*> gone;
    DeleteTasksIf([&gone](const GameTask& task) {
        ScenRealForce* force = task.GetForce();
        if (force != nullptr && !force->IsOnMap()) {
            gone.push_back(force);
        }
        return force == nullptr || !force->IsOnMap();
    });
    // Only forces named by a deleted task leave the master group; one that is off the map without
    // a task of its own stays in it.
    for (ScenRealForce* force : gone) {
        CKepPtr<ScenForceGroup> alone = new ScenForceGroup;
        alone->SetForceAlone(force);
        m_masterGroup->Remove(*alone);
    }
}

bool GamePlan::RefreshOverdueTasks() {
    bool changed = false;
    const KSDateTime now = CurrentGameTime();
    for (const auto& task : m_tasks) {
        ScenRealForce* force = task->GetForce();
        if (force == nullptr || !(task->GetEndTime() < now)) {
            continue;
        }
        // The new end also keeps the task from counting as overdue at the next minute, which would
        // send the orders again each minute.
        task->SetEndTime(ScenarioEnd());
        task->SetFormationType(kFormationInSitu);
        task->SetLocation(force->GetLocation());
        if (task->GetType() == kTaskFire) {
            task->SetType(kTaskDefend);
        } else if (task->GetType() == kTaskBombard) {
            task->SetType(m_restAfterBombard ? kTaskRest : kTaskDefend);
        }
        if (GameAnimTask* drawing = task->GetAnimation()) {
            drawing->RefreshFromTask();
        }
        changed = true;
    }
    return changed;
}

GameAnimGameTaskHandler* GamePlan::GetTaskHandler() const {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    return document != nullptr && &document->GetGamePlan() == this ? document->GetGameTaskHandler() : nullptr;
}

GameTask* GamePlan::ShowTask(GameTask* task) const {
    if (GameAnimGameTaskHandler* handler = GetTaskHandler()) {
        handler->OnTaskAdded(task);
    }
    return task;
}

// One routine stores and reads, so the order of the fields is the format: task count, tasks, id
// count, ids. The master group is not part of it. Reading deletes the old tasks before the count
// is checked, so a failed read does not bring them back.
void GamePlan::Serialize(CKepArchive& archive) {
    int32_t count = static_cast<int32_t>(m_tasks.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        DeleteAll();
        // A task takes far more than a byte; the bound only keeps a damaged count from allocating.
        CheckCount(archive, count, 1, "tasks");
        for (int32_t i = 0; i < count; ++i) {
            // Blank tasks only make room; the loop below reads each one's content into it.
            m_tasks.push_back(std::make_unique<GameTask>(this, 0));
        }
    }
    for (const auto& task : m_tasks) {
        task->Serialize(archive);
    }
    int32_t idCount = static_cast<int32_t>(m_taskIds.size());
    archive.SerializeLong(idCount);
    if (!archive.IsStoring()) {
        CheckCount(archive, idCount, 4, "task ids");
        m_taskIds.assign(static_cast<size_t>(idCount), 0);
    }
    for (int32_t& id : m_taskIds) {
        archive.SerializeLong(id);
    }
}

const ScenGameTaskView& GamePlan::GetGameTask(int32_t index) const {
    // An index outside the list throws std::out_of_range.
    return *m_tasks.at(static_cast<size_t>(index));
}

bool GamePlan::TakesQueued(int32_t code) const {
    return code == kMinuteDone;
}

// The code taken here is 9003, which GameEventThread calls kAfterMinute; its own kMinuteDone is
// 9001. The refresh runs even when no sender is set, and orders go out only if it changed a task.
void GamePlan::ReceiveNotification(int32_t code, void*) {
    if (code == kMinuteDone && RefreshOverdueTasks() && m_sendOrders) {
        m_sendOrders();
    }
}
