// Game start and the minute: the author's set-up becomes a running game, and each game minute
// ends with the clock moving on and the sides doing their minute.
#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabLoops.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSException.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenDailySupplyEvent.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/events/ScenWeatherEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <vector>

namespace {

template <class T, class Visit>
void ForEachStoredIn(const ScenScenario& scenario, Visit visit) {
    ForEachStored<T>(scenario.GetDatabase(), T::kClassID, visit);
}

// Entries that give no side are skipped, which is why the visitors can take a reference and need
// no null check.
template <class Visit>
void ForEachSide(const ScenScenario& scenario, Visit visit) {
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (ScenSide* loaded = side.Get())
            visit(*loaded);
}

// Whether a parent on its way to the map stands above the force before one on the map does; a
// chain that loops in a damaged file is given up as ending at the top.
bool HasParentArriving(const ScenRealForce& force) {
    const ScenRealForce* parent = force.GetParentForce();
    // Parents that are neither arriving nor on the map are passed over. With an inactive parent
    // under an arriving grandparent the answer is true; with a grandparent on the map it is false.
    for (int32_t step = 0; parent && step < ScenScenario::kChainWalkLimit; ++step) {
        if (parent->GetMapStatus() == kMapStatusReinforcement)
            return true;
        if (parent->IsOnMap())
            return false;
        parent = parent->GetParentForce();
    }
    return false;
}

// The superior a force serves in the game: the first of its superiors, upwards, that stands on
// the map; the top force when none does.
ScenRealForce* FindSuperiorOnMap(const ScenRealForce& force, ScenRealForce* top) {
    ScenRealForce* superior = force.GetCurrentSuperior();
    for (int32_t step = 0; superior && !superior->IsOnMap() && step < ScenScenario::kChainWalkLimit; ++step) {
        ScenRealForce* above = superior->GetCurrentSuperior();
        // The walk stops at the highest superior rather than at null, and the test after the loop
        // decides whether that one is usable. If superior A is off the map and its superior B is
        // on it, B is returned.
        if (!above)
            break;
        superior = above;
    }
    return superior && superior->IsOnMap() ? superior : top;
}

// A hold where the force stands, until its orders say otherwise.
void GiveInitialHoldMission(ScenRealForce& force) {
    ScenPlanScheduling& scheduling = force.GetPlanScheduling();
    // The task is assigned first, as the replanning that follows is what turns it into a plan.
    scheduling.AssignStandingTask(nullptr, KSDateTime::FromMinutes(0), kTaskHold, kNullLocation);
    scheduling.Replan(0, 0);
}

void MakeOpPlanGroupTheForceAlone(ScenRealForce& force) {
    const ScenOpPlan* plan = force.GetOpPlan();
    if (ScenForceGroup* group = plan ? plan->GetForceGroup() : nullptr)
        group->SetForceAlone(&force);
}

bool HoldsMissionPlans(const ScenRealForce& force) {
    const ScenOpPlan* plan = force.GetOpPlan();
    // An operation plan without mission plans counts as no orders, so PrepareSideForce still gives
    // such a force its hold.
    return plan && !plan->GetMissionPlans().empty();
}
} // namespace

bool ScenScenario::StartGame() {
    // The terrain table is tested, not the map pointer: a map set while no current map had a table
    // cannot be played on either.
    if (!m_terrainTable)
        throw KSException("The scenario \"" + GetDisplayName() + "\" has no map, so its game cannot start.");
    // Preparation runs one minute before the start. For a start at 06:00 the clock reads 05:59
    // until every side is ready and is then set to 06:00.
    m_currentTime = m_startTime - kOneMinute;
    ScheduleStartWeather();
    PrepareForcesAndReinforcements();
    ForEachSide(*this, [this](ScenSide& side) { PrepareSide(side); });
    // A loop of its own, so that no ratio is worked out before all the sides have been prepared.
    ForEachSide(*this, [](ScenSide& side) { side.UpdateVictoryRatio(); });
    m_currentTime = m_startTime;
    Changed();
    // Comes after the clock has been set to the start, so that the first supply is not scheduled
    // from the minute before.
    ScheduleNextDailySupply();
    Changed();
    return true;
}

void ScenScenario::AdvanceMinute() {
    if (IsEnded())
        return;
    // The clock moves before the sides act, so their minute runs at the new time. The ratios wait
    // for a second loop, when every side has finished its minute.
    m_currentTime += kOneMinute;
    Changed();
    ForEachSide(*this, [](ScenSide& side) { side.MinuteUpdate(); });
    ForEachSide(*this, [](ScenSide& side) { side.UpdateVictoryRatio(); });
    // The end time itself is still played: with an end at 18:00, the call that moves the clock to
    // 18:01 does the sides' minute and then ends the game. Later calls return at once.
    if (m_currentTime > m_endTime)
        m_ended = 1;
}

bool ScenScenario::RestorePlayerPlans() {
    ForEachSide(*this, [this](ScenSide& side) { PruneLocalGamePlan(side.GetTopForceOfFirstCommand()); });
    return true;
}

void ScenScenario::PruneLocalGamePlan(ScenRealForce* top) const {
    ScenHumanPlayer* player = top ? top->GetHumanPlayer() : nullptr;
    ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    if (!player || !player->IsLocalPlayer() || !document)
        return;
    const ScenPlayerPlan* plan = player->GetPlayerPlan();
    // A local player without a plan still has his game plan pruned, against a null group.
    document->PruneGamePlan(plan ? plan->GetForceGroup() : nullptr);
}

void ScenScenario::ScheduleStartWeather() {
    // Every region gets its weather, not just the one in force. The added minute makes up for the
    // early clock, so the moon phase is that of the start time.
    for (const CKepIDPtr<ScenWeatherRegion>& region : m_weatherRegions) {
        if (ScenWeatherRegion* loaded = region.Get()) {
            loaded->GenerateWeather(m_weatherSetting);
            loaded->UpdateMoonPhase(m_currentTime + kOneMinute);
        }
    }
    CKepPtr<ScenWeatherEvent> event = new ScenWeatherEvent;
    GetDatabase()->Add(event);
    // Counted from the early clock: for a start at 06:00 the first weather event falls at 06:59.
    // Its time must be set before it is queued, because the queue is ordered by it.
    event->SetTime(m_currentTime + kOneHour);
    ScheduleEvent(event);
}

void ScenScenario::PrepareForcesAndReinforcements() {
    // Placeholders go first, so that the steps below deal only with forces that stay.
    // Reinforcements due at the start are placed before InitialiseForces, which then sets them up
    // like any other force on the map.
    DissolveInactiveForces();
    ForEachStoredIn<ScenRealForce>(*this, [](ScenRealForce& force) {
        for (ScenRealForce::TimeStamp stamp : {ScenRealForce::kLastStrike, ScenRealForce::kLastBombard,
                                               ScenRealForce::kLastFireA, ScenRealForce::kLastFireB})
            force.SetTimeStamp(stamp, KSDateTime::FromMinutes(0));
    });
    ForEachSide(*this, [this](ScenSide& side) {
        const ScenReinforcementSchedule* schedule = side.GetCurrentReinforcementSchedule();
        if (!schedule)
            return;
        // Arrivals are scheduled before the start reinforcements are brought in, because that step
        // finds them through their events.
        for (const CKepIDPtr<ScenReinforcement>& reinforcement : schedule->GetReinforcements())
            if (ScenReinforcement* loaded = reinforcement.Get())
                loaded->ScheduleArrival();
        BringInStartReinforcements(side, m_startTime);
    });
    ForEachStoredIn<ScenIntelEnemyForce>(*this, [](ScenIntelEnemyForce& record) {
        const ScenSide* side = record.GetSide();
        // Only an unidentified record on the map gets a template picked by its side; an identified
        // one keeps what it has.
        if (side && record.IsOnMap() && !record.IsIdentified())
            record.SetEstabForce(side->PickIntelEstabForce(record));
    });
    InitialiseForces();
}

// A placeholder formation that is not on its way to the map hands its sub-units to its parent
// and goes. In a damaged file the parent can be the force itself or one of its sub-units: such a
// link is not followed.
void ScenScenario::DissolveInactiveForces() {
    // The forces are listed before the loop because it deletes some of them, which must not happen
    // in the middle of a walk over the database.
    std::vector<CPtr<ScenRealForce>> forces;
    ForEachStoredIn<ScenRealForce>(*this, [&forces](ScenRealForce& force) { forces.emplace_back(&force); });
    for (const CPtr<ScenRealForce>& force : forces) {
        // Read at the force's own turn, since the dissolving of another placeholder may have given
        // it a new parent. A force without a parent stays even when inactive, having nobody to
        // hand its sub-units to.
        ScenRealForce* parent = force->GetParentForce();
        if (force->GetMapStatus() != kMapStatusInactive || !parent || parent == force ||
            HasParentArriving(*force))
            continue;
        // A copy, because the loop detaches these same units from the force.
        const CKepVector<CKepIDPtr<ScenRealForce>> subUnits = force->GetSubUnits();
        for (const CKepIDPtr<ScenRealForce>& entry : subUnits) {
            ScenRealForce* subUnit = entry.Get();
            if (!subUnit)
                continue;
            force->DetachFromSuperior(subUnit);
            // A sub-unit that is also the parent is detached but not handed over, as it would
            // become its own parent.
            if (subUnit == parent)
                continue;
            parent->TransferSubUnit(subUnit, false);
            subUnit->SetSuperior(parent);
        }
        force->Delete();
    }
}

void ScenScenario::BringInStartReinforcements(ScenSide& side, const KSDateTime& startTime) {
    const ScenReinforcementSchedule* schedule = side.GetCurrentReinforcementSchedule();
    if (!schedule)
        return;
    for (const CKepIDPtr<ScenReinforcement>& entry : schedule->GetReinforcements()) {
        ScenReinforcement* reinforcement = entry.Get();
        const CPtr<ScenReinforcementEvent> event = reinforcement ? reinforcement->GetEvent() : nullptr;
        // Only arrivals at exactly the start time are brought in here; later ones keep their
        // events and come in as the game runs.
        if (!event || event->GetTime() != startTime ||
            reinforcement->GetKind() == ScenReinforcement::kKindNoArrival)
            continue;
        // The event is removed once it has done its work, or the same arrival could happen twice.
        // The local pointer keeps it at hand after the reinforcement has let go of it.
        event->PlaceNow();
        reinforcement->ClearEvent();
        event->Remove();
    }
}

void ScenScenario::InitialiseForces() {
    // Three passes over all the forces: every footprint is set before any force checks its enemy
    // intelligence, and the intelligence grids are stamped when all the forces are ready.
    ForEachStoredIn<ScenRealForce>(*this, [](ScenRealForce& force) {
        if (!force.IsOnMap())
            return;
        force.SetFormation(kFormationVee);
        force.UpdateFootprint(kFormationVee, true);
    });
    ForEachStoredIn<ScenRealForce>(*this, [this](ScenRealForce& force) {
        force.SetTimeStamp(ScenRealForce::kLastTaskEvent, m_startTime);
        if (force.IsOnMap())
            InitialiseForceOnMap(force);
    });
    ForEachStoredIn<ScenRealForce>(*this, [](ScenRealForce& force) { force.StampIntoIntelGrids(); });
}

void ScenScenario::InitialiseForceOnMap(ScenRealForce& force) {
    force.SetTimeStamp(ScenRealForce::kArrival, m_startTime);
    force.SetFormation(kFormationVee);
    force.UpdateFootprint(kFormationVee, true);
    force.GetPlanScheduling().CheckEnemyIntel();
    // The cell keeps the highest level among its forces: postures 2 and then 1 in the same cell
    // leave 2.
    RaiseCellDigInLevel(GridLoc(force.GetLocation()), force.GetDeployment());
    // Static forces get their group and hold here because PrepareSide passes them over. The others
    // get a first reassessment unless one is already waiting.
    if (force.IsStatic()) {
        MakeOpPlanGroupTheForceAlone(force);
        GiveInitialHoldMission(force);
    } else if (!force.FindReassessTaskEvent()) {
        ScheduleFirstReassessment(force);
    }
}

void ScenScenario::ScheduleFirstReassessment(ScenRealForce& force) {
    ScenReassessTaskEvent::ScheduleFirst(force);
}

void ScenScenario::PrepareSide(ScenSide& side) {
    side.ResetLossCounts();
    {
        // One group is filled from the side and copied into the group of each task, so all the
        // tasks start from the same forces. The block lets go of it as soon as the copying is
        // done.
        const CPtr<ScenForceGroup> onMap = new ScenForceGroup;
        onMap->SetSubjectFromForce(side);
        for (const CKepIDPtr<ScenTask>& task : side.GetTasks())
            if (ScenForceGroup* group = task.Get() ? task->GetForceGroup() : nullptr)
                onMap->CopyTo(*group);
    }
    ScenRealForce* top = side.GetTopForceOfFirstCommand();
    for (const CKepIDPtr<ScenRealForce>& entry : side.GetForces()) {
        ScenRealForce* force = entry.Get();
        if (force && force->IsOnMap() && !force->IsStatic())
            PrepareSideForce(*force, top);
    }
    // The side's first minute runs after its forces have superiors and orders, with the clock
    // still one minute before the start.
    side.MinuteUpdate();
    ScenHumanPlayer* player = top ? top->GetHumanPlayer() : nullptr;
    if (player) {
        if (ScenPlayerPlan* plan = player->GetPlayerPlan())
            plan->SetStandingTasks(ScenPlayerPlan::kSideTasks, nullptr, 0, 0, nullptr);
        PruneLocalGamePlan(top);
    } else if (top) {
        // Without a human player the top force's own scheduling applies the orders; a side without
        // a top force gets neither treatment.
        top->GetPlanScheduling().ApplyOrders(0, nullptr, nullptr, nullptr, 0, 1);
    }
}

void ScenScenario::PrepareSideForce(ScenRealForce& force, ScenRealForce* top) {
    MakeOpPlanGroupTheForceAlone(force);
    // The top force is left out because the search falls back on it, which would make it its own
    // superior.
    if (&force != top)
        force.SetSuperior(FindSuperiorOnMap(force, top));
    // The hold is for forces without mission plans; giving it to the others would put it in place
    // of the author's orders.
    if (!HoldsMissionPlans(force))
        GiveInitialHoldMission(force);
}
