/*
 * Keeps the state of one crossing over a map line: its kind, the mission plans attached to it and
 * the event that examines it. The kind decides whether the map line is enabled, so changes of kind
 * update the line, and ResetToKind also has the scenario apply its crossings again.
 * ResolveDemolition is the longest path: it first makes this a plain crossing point, so that the
 * later steps work on the changed ground, then moves tasks, strikes the forces near by and goes
 * through the sides to mend tasks, units and orders. Plans and crossing point to each other.
 */
#include "scenario/core/ScenCrossingPoint.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabLoops.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapObj.h"
#include "foundation/FixedMath.h"
#include "foundation/KSAnimation.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenCrossingEvent.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

KEP_IMPLEMENT_PERSISTENT(ScenCrossingPoint, ScenCrossingPoint::kClassID, kKepDirectPersistentParent)

namespace {
// Halves the distance and adds it to the smaller value, so the order of the arguments does not
// matter and an odd distance rounds towards the smaller one: 3 and 8 give 3 + 5 / 2 = 5.
int32_t Middle(int32_t a, int32_t b) {
    return std::min(a, b) + std::abs(a - b) / 2;
}

// Indexed by kind, so the entries must stay in the order of the kinds.
constexpr std::array<int32_t, ScenCrossingPoint::kKindCount> kDemolitionWork = {0,    1200, 2400,
                                                                                4800, 9600, 9600};
constexpr int32_t kStandingKindWeight = 10;
// Ground and routes are checked for the foot soldier.
constexpr int32_t kFootClass = kMovementFoot;
// The player's tasks within this distance of a blown crossing are looked at again.
constexpr int32_t kPlayerTaskReach = 500;
// A side's own demolition: ApplyBombardmentResult tells it from shell fire by this mode, and the
// pattern sets no bombardment time stamp.
constexpr int32_t kDemolitionMode = 1;
constexpr int32_t kBlastAnimationSize = 2;
constexpr int32_t kBlastAnimationKind = 10;

// Works on a copy of the point, so callers can compare the result with the original to learn
// whether it had to move.
KSPoint<int32_t> OnPassableGround(int32_t movementClass, KSPoint<int32_t> point) {
    ScenRoute::MovePointToPassableCell(movementClass, point);
    return point;
}

// A grid value of 0 marks ground that cannot be passed. Only the route's stored points are tested,
// not the stretches between them.
bool CrossesImpassableGround(const ScenRoute& route, const MapMovementTable& grid) {
    return std::any_of(
        route.GetPoints().begin(), route.GetPoints().end(),
        [&grid](const KSPoint<int32_t>& point) { return grid.GetAtPoint(point.GetX(), point.GetY()) == 0; });
}

bool IsBridgeTask(const ScenTask& task) {
    return task.GetTaskType() == kTaskDenyBridge || task.GetTaskType() == kTaskSecureBridge;
}

// Compares identity, not position: the crossing the scenario finds for the point must be this very
// object. Without a scenario the answer is false.
bool IsNearestCrossing(const ScenCrossingPoint& crossing, const KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && scenario->FindCrossingPointAt(point) == &crossing;
}

void ApplyCrossingPointsToScenario() {
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ApplyCrossingPoints();
}
} // namespace

// Every unit of a side's command finds its feet again after a crossing is blown: off ground it can
// no longer stand on, and a unit in flight makes for a fallback point on its own side of the water.
class DetermineCrossingDemolitionEffectFunction : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce* /*parent*/, ScenRealForce* unit, int32_t /*depth*/) override {
        const int32_t movementClass = unit->GetEstabForceType();
        // The unit's own movement class is used here, not the foot soldier's, as units differ in
        // the ground they can stand on. The unit is moved first because its fallback point is then
        // cut back as seen from the new location.
        const KSPoint<int32_t> location = OnPassableGround(movementClass, unit->GetLocation());
        unit->SetLocation(location);
        const int32_t rout = unit->GetRoutStatus();
        if (rout == kRoutRetreating || rout == kRoutRouting) {
            KSPoint<int32_t> fallback = unit->GetFallbackPoint();
            ScenRoute::CutBackToPassable(movementClass, location, fallback, false);
            // The fallback point is written only when the cut changed it.
            if (fallback != unit->GetFallbackPoint())
                unit->SetFallbackPoint(fallback);
        }
        return false;
    }
};

// The line belongs to the map's database and not to the one that holds the crossing, so its
// pointer is set to resolve there before anything is loaded into it.
ScenCrossingPoint::ScenCrossingPoint() {
    ResolveInCurrentMap(m_line);
}

ScenCrossingPoint::~ScenCrossingPoint() = default;

void ScenCrossingPoint::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(m_kind);
    // A kind outside the table becomes a plain crossing point, which keeps later lookups by kind
    // within their arrays.
    if (m_kind < 0 || m_kind >= kKindCount)
        m_kind = kKindCrossingPoint;
    archive.SerializeLong(m_preparation);
    archive.SerializeLong(m_spare);
    archive.SerializeStorable(m_line);
    for (MissionPlanList& plans : m_planLists)
        archive.SerializeStorable(plans);
    archive.SerializeStorable(m_crossingEvent);
    // A line the map has lost is looked for once more as the first line object of the map; as a
    // rule there is none and the crossing is dropped at the next fit to the map.
    if (m_line.IsDangling()) {
        CKepDatabase* map = m_line.CKepDatabaseSource::GetDatabase();
        const CKepObjectRef found = map ? map->FindInKind(MapLine::kClassID, 0, false) : CKepObjectRef();
        // The object found must be live, and the cast must confirm that it is a line; otherwise
        // the pointer stays as it was.
        if (auto* line = dynamic_cast<MapLine*>(found.IsLive() ? map->Load(found) : nullptr))
            m_line = line;
        return;
    }
    // The line's enabled state follows from the kind, so it is set again here once both are known.
    EnableLineForKind();
}

// The plans hold a pointer back to the crossing, which must be cleared before the crossing leaves
// the database.
void ScenCrossingPoint::Delete() {
    for (const MissionPlanList& plans : m_planLists)
        for (const CKepIDPtr<ScenMissionPlan>& entry : plans)
            if (ScenMissionPlan* plan = entry.Get())
                plan->SetCrossingPoint(nullptr);
    // An event that is executing at this moment is not removed, as the deletion may come from
    // within its own run.
    if (ScenEvent* event = GetCrossingEvent(); event && !event->IsExecuting())
        event->Remove();
    DeleteFromDatabase();
}

// Changes the kind alone: unlike ResetToKind it keeps preparation and spare and does not have the
// scenario apply its crossings.
void ScenCrossingPoint::SetKind(int32_t kind) {
    m_kind = kind;
    EnableLineForKind();
    Changed();
}

void ScenCrossingPoint::SetPreparation(int32_t preparation) {
    StoreField(m_preparation, preparation);
}

void ScenCrossingPoint::SetSpare(int32_t spare) {
    StoreField(m_spare, spare);
}

// A kind outside the table needs no work rather than reading past the array.
int32_t ScenCrossingPoint::GetDemolitionWork() const {
    return m_kind >= 0 && m_kind < kKindCount ? kDemolitionWork[static_cast<size_t>(m_kind)] : 0;
}

int32_t ScenCrossingPoint::GetKindWeight() const {
    return m_kind >= kKindFerry && m_kind <= kKindRailBridge ? kStandingKindWeight : 0;
}

// Reads what the map itself says the line is, from the layer that holds it, whatever the
// crossing's present kind. Heavy and rail bridges both count as kKindHeavyRoadBridge; no line, no
// layer or another layer gives 0.
int32_t ScenCrossingPoint::GetLineClass() const {
    const MapLine* line = GetLine();
    const MapObj* layer = line ? line->GetParent() : nullptr;
    switch (layer ? layer->GetLayerID() : 0) {
    case MapLayerID::kFerry:
        return kKindFerry;
    case MapLayerID::kLightBridge:
        return kKindLightRoadBridge;
    case MapLayerID::kMediumBridge:
        return kKindMediumRoadBridge;
    case MapLayerID::kHeavyBridge:
    case MapLayerID::kRailBridge:
        return kKindHeavyRoadBridge;
    default:
        return 0;
    }
}

// Tells whether the crossing is now less than its map line once was. A ferry on a medium bridge's
// line is reduced, a medium bridge on a medium line is not. A plain crossing point is reduced
// wherever the map layer names a ferry or bridge; heavy and rail bridges are never reduced.
bool ScenCrossingPoint::IsReduced() const {
    const int32_t lineClass = GetLineClass();
    if (m_kind == kKindCrossingPoint)
        return lineClass != 0;
    if (m_kind >= kKindFerry && m_kind <= kKindMediumRoadBridge)
        return lineClass > m_kind;
    return false;
}

// With wrap the kinds go round: crossing point, ferry, light, medium, then heavy, or rail on a
// rail layer, and back to crossing point. Without wrap a crossing point skips the ferry, and the
// last kinds stay as they are. ResetToKind runs in either case, so preparation and spare are
// cleared even when the kind does not change.
void ScenCrossingPoint::CycleKind(bool wrap) {
    int32_t kind = m_kind;
    switch (m_kind) {
    case kKindCrossingPoint:
        kind = wrap ? kKindFerry : kKindLightRoadBridge;
        break;
    case kKindFerry:
    case kKindLightRoadBridge:
        // Adds one to the kind, so the ferry, light and medium kinds have to stay consecutive.
        kind = m_kind + 1;
        break;
    case kKindMediumRoadBridge: {
        const MapObj* layer = GetLine() ? GetLine()->GetParent() : nullptr;
        const bool rail = layer && layer->GetLayerID() == MapLayerID::kRailBridge;
        kind = wrap && rail ? kKindRailBridge : kKindHeavyRoadBridge;
        break;
    }
    default:
        if (wrap)
            kind = kKindCrossingPoint;
        break;
    }
    ResetToKind(kind);
}

// Kind and line are updated before the scenario applies its crossings, so that it works from the
// new state.
void ScenCrossingPoint::ResetToKind(int32_t kind) {
    m_kind = kind;
    m_preparation = 0;
    m_spare = 0;
    EnableLineForKind();
    ApplyCrossingPointsToScenario();
    Changed();
}

void ScenCrossingPoint::ResolveDemolition() {
    // Kept because the reset overwrites m_kind, while the size of the blast depends on what stood
    // here before.
    const int32_t oldKind = m_kind;
    ResetToKind(kKindCrossingPoint);
    // Nothing is left to deny or secure. Plans to construct stay, since a plain crossing point is
    // what they can work on.
    m_planLists[kDenyPlans].clear();
    m_planLists[kSecurePlans].clear();
    MoveTasksOffBlownGround();
    ApplyBlast(oldKind);
    if (const ScenScenario* scenario = ScenScenario::Get())
        for (const CKepIDPtr<ScenSide>& entry : scenario->GetSides())
            if (ScenSide* side = entry.Get()) {
                FixSideTasks(*side);
                // The units are moved before the side is told, so new orders start from where the
                // forces now stand.
                if (ScenForceGroup* command = side->GetFirstCommandForce()) {
                    DetermineCrossingDemolitionEffectFunction visitor;
                    ForceGroupWalk(*command, visitor, false, nullptr);
                }
                TellSide(*side);
            }
    KSAnimation::Instance().AddBombardment(GetMidPoint(), kBlastAnimationSize, kBlastAnimationKind);
    Changed();
}

// Points of a task may stand where the crossing was; a route over it no longer leads anywhere.
void ScenCrossingPoint::MoveTasksOffBlownGround() const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    // Without a grid the points are still moved, but no route is cleared.
    const MapMovementTable* grid = scenario->GetMovementTable(kFootClass);
    ForEachStored<ScenTask>(scenario->GetDatabase(), ScenTask::kClassID, [grid](ScenTask& task) {
        for (int32_t index = 0; index < task.GetPointCount(); ++index)
            task.SetPointAt(OnPassableGround(kFootClass, task.GetPoint(index)), index);
        // Tested after the points have moved; a route with even one point on impassable ground is
        // dropped whole.
        if (grid && CrossesImpassableGround(task.GetRoute(), *grid))
            task.ClearRoute();
    });
}

void ScenCrossingPoint::ApplyBlast(int32_t oldKind) const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    const DemolitionBlast blast = MakeDemolitionBlast(oldKind);
    const KSRect<int32_t> square = PatternSquare(GetMidPoint(), blast.effect.effectRadius);
    std::vector<ForceInArea> struck;
    scenario->FindForcesInArea(square, struck);
    // The blast keeps the forces' bombardment time: it is no bombardment.
    ScenBombardEvent::ApplyPattern(struck, blast.effect, square, blast.chargeValue, true);
    // A second pass: the pattern is worked out for all struck forces first, and the results are
    // then applied to them one by one.
    for (ForceInArea& record : struck)
        record.force->ApplyBombardmentResult(record, kDemolitionMode);
}

// A side left with one task makes its bridge task a plain securing task; a side with more gives up
// its bridge tasks here and moves its other tasks off the water.
void ScenCrossingPoint::FixSideTasks(ScenSide& side) const {
    const auto& tasks = side.GetTasks();
    // Entries that cannot be loaded or are no longer open do not count. With no open task the loop
    // further down finds nothing to do.
    const int64_t open = std::count_if(tasks.begin(), tasks.end(), [](const CKepIDPtr<ScenTask>& entry) {
        const ScenTask* task = entry.Get();
        return task && task->IsOpen();
    });
    if (open == 1) {
        ScenTask* first = tasks.empty() ? nullptr : tasks.front().Get();
        if (first && IsBridgeTask(*first)) {
            first->SetTaskType(kTaskSecure);
            first->MarkOrderChanged();
        }
        return;
    }
    for (const CKepIDPtr<ScenTask>& entry : tasks) {
        ScenTask* task = entry.Get();
        if (!task || !task->IsOpen())
            continue;
        const KSPoint<int32_t> location = task->GetLocation();
        if (IsBridgeTask(*task)) {
            // A bridge task is given up only if this crossing is the one nearest to it. One that
            // aims at another crossing is left as it is, and its location is not moved either.
            if (IsNearestCrossing(*this, location)) {
                task->SetStatus(kTaskAbandoned);
                task->MarkOrderChanged();
            }
            continue;
        }
        const KSPoint<int32_t> moved = OnPassableGround(kFootClass, location);
        // The order is marked as changed only if the task really moved, so sides with tasks away
        // from the water are not disturbed.
        if (moved != location) {
            task->SetLocation(moved);
            task->MarkOrderChanged();
        }
    }
}

// The player who commands the side himself hears of it and his plan is mended; otherwise the staff
// takes its orders again.
void ScenCrossingPoint::TellSide(ScenSide& side) const {
    ScenRealForce* top = side.GetTopForceOfFirstCommand();
    if (!top)
        return;
    ScenHumanPlayer* player = top->GetHumanPlayer();
    // Having a player is not enough: a top force under AI control takes the other path and gets
    // its orders applied again.
    if (player && top->IsAIControlled() == 0) {
        ReportCrossingBlown(top, this);
        if (ScenPlayerPlan* plan = player->GetPlayerPlan()) {
            // The player's own tasks are mended before the plan sets its standing tasks, so these
            // are built on what remains.
            FixPlayerPlanTasks(*plan);
            plan->SetStandingTasks(0, nullptr, 0, 1, nullptr);
        }
        return;
    }
    top->GetPlanScheduling().ApplyOrders(0, nullptr, nullptr, nullptr, 0, 1);
}

void ScenCrossingPoint::FixPlayerPlanTasks(ScenPlayerPlan& plan) const {
    const KSPoint<int32_t> middle = GetMidPoint();
    size_t index = 0;
    // The size is read again on each round because tasks may be removed. After a removal the index
    // stays, as the next task has moved into the same place: with index 2 removed, the old 3 is
    // looked at next.
    while (index < plan.GetPlayerTasks().size()) {
        ScenTask* task = plan.GetPlayerTasks()[index].Get();
        const KSPoint<int32_t> location = task ? task->GetLocation() : kNullLocation;
        if (!task || !(location - middle).IsShorterThan(kPlayerTaskReach)) {
            ++index;
            continue;
        }
        ScenRealForce* force = task->GetSubjectForce();
        if (IsBridgeTask(*task) && IsNearestCrossing(*this, location)) {
            const ScenOpPlan* opPlan = force ? force->GetOpPlan() : nullptr;
            // Reported before the task is deleted, because the mission plan is looked up by it.
            // Without a force or a matching plan the report is silently dropped, but the task
            // still goes.
            ReportMissionAbandoned(force, opPlan ? opPlan->FindMissionPlanByTask(task) : nullptr,
                                   kAbandonBridgeBlown);
            plan.RemoveTask(task);
            task->Delete();
            continue;
        }
        // A task without a force is fitted to ground for the foot soldier.
        const int32_t movementClass = force ? force->GetEstabForceType() : kFootClass;
        if (const KSPoint<int32_t> moved = OnPassableGround(movementClass, location); moved != location)
            task->SetLocation(moved);
        ++index;
    }
}

MapLine* ScenCrossingPoint::GetLine() const {
    return m_line.Get();
}

void ScenCrossingPoint::SetLine(MapLine* line) {
    StoreField(m_line, line);
}

bool ScenCrossingPoint::HasLine() const {
    return !m_line.IsDangling();
}

// Takes the two ends of the line only; points between them have no influence. Ends at (10, 40) and
// (25, 20) give (17, 30). Without a line or points the result is kNullLocation, which callers have
// to expect.
KSPoint<int32_t> ScenCrossingPoint::GetMidPoint() const {
    const MapLine* line = GetLine();
    if (!line || line->GetPointCount() == 0)
        return kNullLocation;
    const KSPoint<int32_t> first = line->GetPoint(0);
    const KSPoint<int32_t> last = line->GetPoint(line->GetPointCount() - 1);
    return {Middle(first.GetX(), last.GetX()), Middle(first.GetY(), last.GetY())};
}

bool ScenCrossingPoint::HasMissionPlan(PlanList list, const ScenMissionPlan* plan) const {
    return HoldsReference(m_planLists[list], plan);
}

bool ScenCrossingPoint::HasAnyMissionPlan() const {
    return std::any_of(m_planLists.begin(), m_planLists.end(),
                       [](const MissionPlanList& plans) { return !plans.empty(); });
}

// The first plan starts the crossing event that examines the crossing every minute from then on.
void ScenCrossingPoint::AddMissionPlan(PlanList list, ScenMissionPlan* plan) {
    // A plain crossing point has nothing to deny or secure, so only plans to construct are
    // accepted there; the others are ignored without notice.
    if (list != kConstructPlans && m_kind == kKindCrossingPoint)
        return;
    // Must be asked before the plan is added, or the lists would never look empty and no event
    // would start.
    if (!HasAnyMissionPlan())
        ScheduleCrossingEvent(ScenScenario::Now() + KSDuration(1));
    m_planLists[list].emplace_back(plan);
    plan->SetCrossingPoint(this);
    Changed();
}

// Undoes only the crossing's side of the link: the plan keeps its pointer to the crossing, and a
// scheduled event stays.
void ScenCrossingPoint::DetachMissionPlan(PlanList list, const ScenMissionPlan* plan) {
    EraseFirstReference(m_planLists[list], plan);
    Changed();
}

void ScenCrossingPoint::ShuffleDenyPlans() {
    MissionPlanList& plans = m_planLists[kDenyPlans];
    const int32_t count = static_cast<int32_t>(plans.size());
    if (count < 2)
        return;
    // Swaps each place with one at or after it. For 4 plans and index 1 the bound is 2, and 1 + 2
    // = 3 is the last place. An offset of 0 leaves the plan where it is.
    for (int32_t index = 0; index < count; ++index)
        if (const int32_t offset = RandomInt(count - index - 1); offset != 0)
            std::swap(plans[static_cast<size_t>(index)], plans[static_cast<size_t>(index + offset)]);
    Changed();
}

ScenEvent* ScenCrossingPoint::GetCrossingEvent() const {
    return m_crossingEvent.Get();
}

void ScenCrossingPoint::SetCrossingEvent(ScenEvent* event) {
    StoreField(m_crossingEvent, event);
}

void ScenCrossingPoint::ScheduleCrossingEvent(const KSDateTime& time) {
    // A waiting event is kept with its old time, so the crossing has one at most. One that is
    // executing does not block, which lets it be followed by a new event during its own run.
    if (const ScenEvent* pending = GetCrossingEvent(); pending && !pending->IsExecuting())
        return;
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = GetDatabase();
    if (!scenario || !database) {
        SetCrossingEvent(nullptr);
        return;
    }
    CKepPtr<ScenCrossingEvent> event = new ScenCrossingEvent;
    database->Add(event);
    // Crossing and time are set before the event is scheduled, so the scenario receives it
    // complete.
    event->SetCrossingPoint(this);
    event->SetTime(time);
    scenario->ScheduleEvent(event);
    SetCrossingEvent(event);
}

void ScenCrossingPoint::EnableLineForKind() {
    if (MapLine* line = GetLine())
        line->SetEnabled(m_kind != kKindCrossingPoint);
}
