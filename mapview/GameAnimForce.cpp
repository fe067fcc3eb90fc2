/*
 * Ties one map icon to one force: it follows the force's state, glides between the two ends of its
 * move and draws from the snapshot in m_data. SyncAdvanceGuard sets the ends and restarts the
 * fraction, Step adds to the fraction and refreshes the snapshot, and GetDrawPosition works out
 * the place between the ends when asked. UpdateFromForce is the common way from the force to the
 * snapshot, and it also keeps the task drawings of a selected force. Notices from the force can
 * reset the icon or cut the link, after which m_force is null and the icon is dead.
 */
#include "mapview/GameAnimForce.h"

#include "foundation/KSMapViewOptions.h"
#include "game/GameTime.h"
#include "game/ScenarioDocument.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "mapview/GameAnimFootprint.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimRefreshContext.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The icon is 36 x 33 pixels, drawn from its top-left corner.
constexpr int kIconOffsetX = -18;
// With the horizontal offset this puts the middle of the icon on the force's position.
constexpr int kIconOffsetY = -16;
constexpr int32_t kMilitarySymbolVariant = 1;
constexpr int32_t kOldRecordVariant = 2;
constexpr int32_t kOldAgeState = 1;

// from + t x (to - from), rounded, in 20.12 through 64 bits.
int32_t GlideCoordinate(int32_t from, int32_t to, CKepFloat t) {
    // Going from 0 to 5 at t 0.5 (raw 2048), the difference is 20480 and moved is 10240, which is
    // 2.5; adding half a unit before the last shift gives 3.
    const int64_t difference = static_cast<int64_t>(to - from) << CKepFloat::kFractionBits;
    const int64_t moved = (t.GetRaw() * difference) >> CKepFloat::kFractionBits;
    return from + static_cast<int32_t>((moved + CKepFloat::kOne / 2) >> CKepFloat::kFractionBits);
}
} // namespace

GameAnimForce::GameAnimForce(ScenBaseForce* force, GameAnimManager* manager) : m_force(force), m_data(this) {
    m_force->SetAnimationObject(this);
    if (manager != nullptr)
        manager->Register(*this);
    Reset();
    if (auto* real = dynamic_cast<ScenRealForce*>(m_force))
        m_data.UpdateCommander(real);
    // Attached last, so that a notice finds the snapshot and the glide already set up.
    m_force->Attach(this);
}

GameAnimForce::~GameAnimForce() {
    // Reports on the map and firing lines may name the icon long after the force has gone.
    *m_handle = nullptr;
    // The force is unlinked only if it still names this icon; a link to another icon made since
    // then is left alone. After a deletion notice m_force is null and there is nothing to unlink.
    if (m_force != nullptr && m_force->GetAnimationObject() == this)
        m_force->SetAnimationObject(nullptr);
}

KSPoint<int32_t> GameAnimForce::GetDrawPosition() const {
    return PointAlong(m_from, m_to, GetFraction());
}

KSPoint<int32_t> GameAnimForce::PointAlong(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                                           CKepFloat t) {
    return {GlideCoordinate(from.GetX(), to.GetX(), t), GlideCoordinate(from.GetY(), to.GetY(), t)};
}

CKepFloat GameAnimForce::GetFraction() const {
    return std::min(m_fraction, CKepFloat(1));
}

void GameAnimForce::Step() {
    // The sum may pass 1.0 when no new task event restarts it; GetFraction caps it, so the icon
    // waits at the end of its move.
    if (GameAnimManager* manager = GetManager())
        m_fraction += manager->GetStepFraction();
    if (!m_force->IsOnMap()) {
        m_displayState = kOffMap;
        SetShown(false);
        // The snapshot is not refreshed for a force off the map, so its destruction has to be
        // copied here by hand.
        if (m_force->GetMapStatus() == kMapStatusDestroyed)
            m_data.mapStatus = kMapStatusDestroyed;
        return;
    }
    SetShown(true);
    // This comes before the arrival test below, which reads the map status in the snapshot and
    // would otherwise see the old one.
    UpdateFromForce(m_force, false);
    if (m_data.mapStatus == kMapStatusOnMap && m_displayState == kOffMap) {
        // Just arrived: the icon is placed, not glided in from where it was.
        m_displayState = m_force->GetMovementState();
        m_from = m_to = m_force->GetLocation();
    }
}

void GameAnimForce::SyncAdvanceGuard() {
    m_fraction = CKepFloat();
    // The fraction has restarted even for these icons, but their ends and state stay as they are.
    // A held icon keeps its place, and one that was off the map is left for Step to put down at
    // the force's location.
    if (m_displayState == kHeld || m_displayState == kOffMap || !m_force->IsOnMap())
        return;
    m_displayState = m_force->GetMovementState();
    m_from = m_force->GetMoveStart();
    m_to = m_force->GetMoveEnd();
}

void GameAnimForce::SetDisplayState(int32_t state) {
    if (m_displayState != state)
        m_displayState = state;
}

void GameAnimForce::Reset() {
    UpdateFromForce(m_force, false);
    if (!m_force->IsOnMap()) {
        m_displayState = kOffMap;
        if (m_force->GetMapStatus() == kMapStatusDestroyed)
            m_data.mapStatus = kMapStatusDestroyed;
    } else {
        m_displayState = kStationary;
    }
    // With both ends equal the icon stands at the location whatever the fraction is, until
    // SyncAdvanceGuard gives it a new move.
    m_from = m_to = m_force->GetLocation();
    m_fraction = CKepFloat();
}

void GameAnimForce::PlaceAt(const KSPoint<int32_t>& location) {
    m_from = m_to = location;
    m_fraction = CKepFloat();
}

void GameAnimForce::UpdateFromForce(ScenBaseForce* force, bool always) {
    const bool changed = force->IsDisplayChanged();
    if (changed)
        m_data.Update(force, always);
    // Records are refreshed on the game event thread too; only a real force asks for the selection.
    const auto* real = dynamic_cast<const ScenRealForce*>(force);
    if (real != nullptr && IsSelected() && real->GetCurrentTask() != nullptr) {
        // The drawings are rebuilt on a change, or when the list is empty, as it is just after the
        // force was selected. The threats below are brought up to date on each call while it stays
        // selected.
        if (changed || m_tasks.empty())
            RebuildTaskAnimations(*real);
        m_data.UpdateThreats();
    } else if (!IsSelected()) {
        m_tasks.clear();
    }
    // The change is used up here, so the next call refreshes the snapshot only if the flag has
    // been raised again.
    force->SetDisplayChanged(false);
}

// Brings m_tasks in line with the running tasks of the plan, keeping the drawings of tasks that go
// on. The force must have a current task, which UpdateFromForce checks before it calls. Without a
// plan the running list stays empty and all drawings go.
void GameAnimForce::RebuildTaskAnimations(const ScenRealForce& force) {
    const ScenMissionPlan* plan = force.GetCurrentTask()->GetMissionPlan();
    std::vector<ScenTask*> running;
    const KSDateTime now = CurrentGameTime();
    if (plan != nullptr) {
        for (const auto& entry : plan->GetPlanTasks()) {
            ScenTask* task = entry.Get();
            // Hold tasks get no drawing. A task that ends exactly now still counts as running.
            if (task != nullptr && task->GetTaskType() != kTaskHold && !(task->GetEndTime() < now))
                running.push_back(task);
        }
    }
    std::erase_if(m_tasks, [&running](const GameAnimTask::Ptr& drawing) {
        return std::find(running.begin(), running.end(), drawing->GetScenTask()) == running.end();
    });
    for (ScenTask* task : running) {
        // Only a task without a drawing gets a new one, so no task is drawn twice.
        if (std::none_of(m_tasks.begin(), m_tasks.end(),
                         [task](const GameAnimTask::Ptr& drawing) { return drawing->GetScenTask() == task; }))
            m_tasks.emplace_back(new GameAnimTask(task, GameAnimTask::kForceTaskKind));
    }
    // Each pass covers the whole list before the next begins: the drawings take their tasks'
    // present values before they are sorted by start time, and they are linked in that order
    // before the way points are rebuilt.
    for (const GameAnimTask::Ptr& drawing : m_tasks)
        drawing->RefreshFromTask();
    GameAnimGameTaskHandler::SortByStartTime(m_tasks);
    GameAnimTask::LinkPredecessors(m_tasks);
    for (const GameAnimTask::Ptr& drawing : m_tasks)
        drawing->RebuildWayPoints(true, nullptr);
}

// True when exactly one force is selected and it is this icon's superior or first subordinate.
// Refresh then leaves the icon out while lines of command are shown, except with the line of sight
// tool named here.
bool GameAnimForce::IsDrawnByOverlay() const {
    const auto isSelected = [](const GameAnimForce* icon) { return icon != nullptr && icon->IsSelected(); };
    return ToolState::GetActiveToolId() != kToolUnitToUnitLOS &&
           ToolSelections::Instance().GetForces().size() == 1 &&
           (isSelected(m_data.superior) || isSelected(m_data.firstSubordinate));
}

// The two choices add up: an old record shown with military symbols gets 1 + 2 = 3. The options
// must not be null, which DrawSymbol checks first.
int32_t GameAnimForce::IconVariant(const GameAnimRefreshContext& context) const {
    int32_t variant =
        context.GetOptions()->GetSymbolOptions().militarySymbols != 0 ? kMilitarySymbolVariant : 0;
    if (!m_data.isReal && m_data.ageState == kOldAgeState)
        variant += kOldRecordVariant;
    return variant;
}

void GameAnimForce::Refresh(GameAnimRefreshContext& context) {
    const KSMapViewOptions* options = context.GetOptions();
    if (options == nullptr || !options->ShowsUnits() || IsSelected())
        return;
    if (options->ShowsLinesOfCommand() && IsDrawnByOverlay())
        return;
    DrawSymbol(context);
}

void GameAnimForce::DrawSymbol(GameAnimRefreshContext& context) {
    // Forces off the map are drawn only by the selection overlay (a selected reinforcement) and the
    // eliminated units.
    const bool selectedReinforcement = IsSelected() && m_data.mapStatus == kMapStatusReinforcement;
    if (context.GetOptions() == nullptr || (m_data.mapStatus != kMapStatusOnMap && !selectedReinforcement))
        return;
    GameAnimSetDrawOffset offset(context, kIconOffsetX, kIconOffsetY);
    DrawIcon(context, IconVariant(context), context.GetOptions()->GetSymbolOptions().symbolType, true);
}

void GameAnimForce::DrawFootprint(GameAnimRefreshContext& context) {
    if (m_data.mapStatus != kMapStatusOnMap)
        return;
    const GameAnimFootprint footprint(GetDrawPosition(), m_data.facing, m_data.footprintWidth,
                                      m_data.footprintDepth);
    // Only the outline is skipped for an empty footprint; the ranges below are still drawn around
    // the position.
    if (!footprint.IsEmpty())
        context.DrawCurve(footprint.Outline(), KSColor(255, 255, 255), 2);
    const ToolState* tool = ToolState::GetCurrent();
    if (tool == nullptr || tool->GetToolId() != kToolNewTask || context.GetOptions() == nullptr)
        return;
    for (const GameAnimFootprint::Range& range : GameAnimFootprint::PlacementRanges(
             m_data.estabForce, tool->GetCursor(), context.GetOptions()->GetZoomShift()))
        context.DrawCurve(footprint.RangeOutline(range.distance), range.colour, 0);
}

void GameAnimForce::DrawTaskItems(GameAnimRefreshContext& context) {
    // Two loops, so that the route of a later task cannot cover the way points of an earlier one.
    for (const GameAnimTask::Ptr& task : m_tasks)
        task->DrawRoutes(context);
    for (const GameAnimTask::Ptr& task : m_tasks)
        task->DrawWayPoints(context);
}

void GameAnimForce::DrawGameTasks(GameAnimRefreshContext& context) {
    const ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (GameAnimGameTaskHandler* tasks = document != nullptr ? document->GetGameTaskHandler() : nullptr)
        tasks->DrawTasksForForce(this, context);
}

void GameAnimForce::ReceiveNotification(int32_t code, void*) {
    switch (code) {
    case kForceDeleted:
    case kSubjectGoingAway:
        // The force may be gone by the time a queued notice arrives: the icon never reaches it again,
        // and its handler lets it go at its next pass.
        m_force = nullptr;
        SetDead();
        break;
    case kForceDeselect:
        if (IsSelected())
            ToolSelections::Instance().Deselect(this);
        break;
    case kForceReset:
        Reset();
        break;
    case kForceRedisplay:
        // With the flag down, Reset places the icon without refreshing the snapshot. Raising it
        // afterwards makes the last call do that once, whether or not the force had reported a
        // change.
        m_force->SetDisplayChanged(false);
        Reset();
        m_force->SetDisplayChanged(true);
        UpdateFromForce(m_force, false);
        break;
    default:
        break;
    }
}
