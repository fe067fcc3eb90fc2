/*
 * Finds the planning doctrine for a task and supplies the defaults and building blocks that the
 * doctrines share. A lookup goes from the task's subject force to its estab's capability, which
 * may name another doctrine type, and ends in one table filled on first use. CheckTiming stands
 * before MakePlan and can let a force rest instead of planning. New tasks pass through
 * CreatePlanTask, which gives each its own copy of a force group and a start in the next minute.
 * Fixed-point values hold 4096 for 1.0.
 */
#include "ai/plans/PlanDoctrine.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanAssault.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanBombard.h"
#include "ai/plans/PlanCrossRiverAssault.h"
#include "ai/plans/PlanDefend.h"
#include "ai/plans/PlanDelay.h"
#include "ai/plans/PlanDenyCrossing.h"
#include "ai/plans/PlanDestroy.h"
#include "ai/plans/PlanFire.h"
#include "ai/plans/PlanHold.h"
#include "ai/plans/PlanOnCallSupport.h"
#include "ai/plans/PlanReorg.h"
#include "ai/plans/PlanRest.h"
#include "ai/plans/PlanSecure.h"
#include "ai/plans/PlanSecureCrossing.h"
#include "ai/plans/PlanWithdraw.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// The target of each formation criterion unless a doctrine sets its own: 0.67.
constexpr CKepFloat kDefaultCriterionTarget = CKepFloat::FromRaw(2744);
// A formation's parts stand at least this far apart before the half again is added.
constexpr int32_t kMinimumSpacing = 300;
// Near a location means within 0.71 of a grid cell, about half its diagonal.
constexpr CKepFloat kNearCellShare = CKepFloat::FromRaw(2908);

const ScenWeatherRegion* CurrentWeatherRegion() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetWeatherRegion() : nullptr;
}

KSDateTime ScenarioEnd() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : KSDateTime();
}

// A time of -1 minutes counts as no time at all; PeriodEnd falls back to its limit for such a
// change.
bool IsSet(const KSDateTime& time) {
    return time.GetMinutes() != -1;
}

// The end of the weather period that holds the cursor: the change when it lies after now and not
// after the limit, else the limit.
KSDateTime PeriodEnd(const KSDateTime& change, const KSDateTime& now, const KSDateTime& limit) {
    // With now at 10:00 and the limit at 18:00, a change at 12:00 ends the period at 12:00, while
    // one at 10:00 or 19:00 gives 18:00.
    return IsSet(change) && change > now && change <= limit ? change : limit;
}
} // namespace

namespace {
// The doctrine that plans each task type; null for the types without one.
const PlanDoctrine* OwnPlanDoctrine(int32_t taskType) {
    switch (taskType) {
    case kTaskMove:
        return PlanAdvance::Instance();
    case kTaskProbe:
    case kTaskAttack:
        return PlanAttack::Instance();
    case kTaskSecure:
        return PlanSecure::Instance();
    case kTaskSecureBridge:
        return PlanSecureCrossing::Instance();
    case kTaskDestroy:
        return PlanDestroy::Instance();
    case kTaskAssault:
        return PlanAssault::Instance();
    case kTaskCrossRiverAssault:
        return PlanCrossRiverAssault::Instance();
    case kTaskBombard:
        return PlanBombard::Instance();
    case kTaskOnCallSupport:
        return PlanOnCallSupport::Instance();
    case kTaskFire:
        return PlanFire::Instance();
    case kTaskHold:
        return PlanHold::Instance();
    case kTaskDefend:
    case kTaskConstructBridge:
        return PlanDefend::Instance();
    case kTaskDelay:
        return PlanDelay::Instance();
    case kTaskWithdraw:
        return PlanWithdraw::Instance();
    case kTaskRest:
        return PlanRest::Instance();
    case kTaskReorg:
        return PlanReorg::Instance();
    case kTaskDenyBridge:
        return PlanDenyCrossing::Instance();
    default:
        return nullptr;
    }
}
} // namespace

PlanDoctrine::DoctrineTable& PlanDoctrine::Doctrines() {
    // Filled once, on the first call, and shared from then on. The reference handed out is
    // writable, so a changed entry counts for every later lookup.
    static DoctrineTable table = [] {
        DoctrineTable own{};
        for (int32_t type = 0; type < kTaskTypeCount; ++type)
            own[static_cast<size_t>(type)] = OwnPlanDoctrine(type);
        return own;
    }();
    return table;
}

const PlanDoctrine* PlanDoctrine::ForTaskType(int32_t taskType) {
    // Null has two sources: a type outside the table, and a type inside it that has no doctrine.
    // Callers must be ready for both.
    return taskType >= 0 && taskType < kTaskTypeCount ? Doctrines()[static_cast<size_t>(taskType)] : nullptr;
}

const PlanDoctrine* PlanDoctrine::ForTaskTypeAlt(int32_t doctrineType) {
    // Here Destroy is planned as a delay, unlike in ForTaskType, where it has a doctrine of its
    // own.
    if (doctrineType == kTaskDestroy || doctrineType == kTaskDelay)
        return ForTaskType(kTaskDelay);
    // The range test relies on the dummy construct types standing together in the enumeration,
    // from the ferry to the heavy road bridge; a type inserted between them would be planned as a
    // defence too.
    if (doctrineType == kTaskDefend ||
        (doctrineType >= kTaskDummyConstructFerry && doctrineType <= kTaskDummyConstructHeavyRoadBridge))
        return ForTaskType(kTaskDefend);
    return ForTaskType(doctrineType);
}

const PlanDoctrine* PlanDoctrine::ForEstabTaskType(int32_t taskType, const EstabForce* estab) {
    const EstabCapability* capability = estab ? estab->GetCapability(taskType) : nullptr;
    // A capability decides by its own doctrine type, not by the task type: one that names Destroy
    // leads to PlanDelay, whereas a Destroy task without a capability gets PlanDestroy.
    return capability ? ForTaskTypeAlt(capability->planDoctrineType) : ForTaskType(taskType);
}

const PlanDoctrine* PlanDoctrine::ForTask(const ScenTask& task) {
    const ScenRealForce* subject = task.GetSubjectForce();
    // A task without a subject force has no estab to ask, so its type alone decides.
    return subject ? ForEstabTaskType(task.GetTaskType(), subject->GetEstabForce())
                   : ForTaskType(task.GetTaskType());
}

void PlanDoctrine::GetCriterionWeights(const ScenTask&, CriterionValues& weights) const {
    weights.fill(kDefaultCriterionTarget);
}

void PlanDoctrine::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 0;
    // Each key gets the same share by default: weight 1.0 over divisor 4 gives 0.25 for all of
    // them.
    const CKepFloat share = (weights.weight / divisor) * CKepFloat(1);
    ProportionShares shares;
    shares.fill(share);
    SetProportions(weights, shares);
}

void PlanDoctrine::SetProportions(FormationWeights& weights, const ProportionShares& shares) {
    // A share's place in the array is its key, so the lists the doctrines pass in must keep key
    // order.
    for (int32_t key = 0; key < kFormationKeyCount; ++key)
        weights.proportions[static_cast<size_t>(key)] = {key, shares[static_cast<size_t>(key)]};
}

CKepFloat PlanDoctrine::ScaledShare(CKepFloat share, CKepFloat factor) {
    // No share may exceed 1.0: 0.9 raised by 1.15 would be 1.035 and is held to 1.0.
    return std::min(share * factor, CKepFloat(1));
}

CKepFloat PlanDoctrine::RaisedShare(CKepFloat share) {
    return ScaledShare(share, CKepFloat::FromRaw(4710));
}

KSDuration PlanDoctrine::WithPreparation(const ScenTask& task, const ForceGroupValues* values,
                                         KSDuration duration, CKepFloat factor) {
    const ScenForceGroup* group = task.GetForceGroup();
    const ScenRealForce* subject = task.GetSubjectForce();
    // Preparation is added only to a phase that takes time at all, and only for a group with
    // direct subunits. A duration of 0 stays 0, so an absent phase does not gain length through
    // its preparation.
    if (duration > KSDuration(0) && values && subject && group && !group->GetDirectSubUnits().empty())
        return duration + EstimateTaskDuration(*subject, *values, factor);
    return duration;
}

// A force in clear daylight with the light lasting over an hour may rest it out instead of
// planning, unless it attacks or is to rest anyway.
int32_t PlanDoctrine::CheckTiming(ScenMissionPlan& plan) const {
    ScenTask* mission = plan.GetMissionTask();
    ScenRealForce* force = plan.GetForce();
    if (!mission || !force || !plan.GetObjectiveTask())
        return kAbandonLackOfTime;
    const int32_t type = mission->GetTaskType();
    const KSDateTime now = ScenScenario::Now();
    const ScenWeatherRegion* region = CurrentWeatherRegion();
    const bool clearNow = region && region->IsClearDaylightNow();
    // The horizon is the next weather change if one lies ahead, otherwise the end of the scenario.
    KSDateTime horizon = ScenarioEnd();
    if (region) {
        const KSDateTime change = region->FindWeatherChange(now);
        if (IsSet(change) && change > now)
            horizon = change;
    }
    // A force that is under an attack or probe task counts as attacking even when this mission is
    // of another type.
    const bool attacking = IsAttackOrProbe(type) || force->IsUnderTaskType(kTaskAttack, nullptr) ||
                           force->IsUnderTaskType(kTaskProbe, nullptr);
    // The last minute is counted in: at 12:00 a change at 13:00 leaves 61 minutes and qualifies,
    // one at 12:59 leaves 60 and does not. The rest check comes last, so it is asked only once the
    // other tests have passed; when it answers with a replan, 0 is returned and MakePlan is not
    // called.
    if (!attacking && type != kTaskRest && clearNow && (horizon + KSDuration(1)) - now > KSDuration(60) &&
        TaskDoctrine::CheckRestOpportunity(*mission, &plan) == kReassessReplan)
        return 0;
    return MakePlan(plan);
}

ScenTask* PlanDoctrine::MakeWholeForceTask(ScenMissionPlan& plan, int32_t taskType) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenForceGroup* second = plan.GetForceGroup2();
    if (!force || !mission || !objective || !second)
        return nullptr;
    // kMissionTaskType is a request for the mission's own type, not a type to create.
    const int32_t type = taskType == kMissionTaskType ? mission->GetTaskType() : taskType;
    ScenTask* task = CreatePlanTask(plan, *force, type, ScenTask::kClassOwnsFormation, *second);
    if (!task)
        return nullptr;
    // The new task takes its place, times, limits and priority from the mission, so it fills the
    // mission's whole frame rather than one phase of it.
    task->SetLocation(mission->GetLocation());
    task->SetEndTime(mission->GetEndTime());
    task->ShiftTimes(*mission);
    task->CopyLimitsFrom(*mission);
    task->SetPriority(mission->GetPriority());
    // The force has a role in the objective's formation only if the core group check passes.
    // Without one the role stays null, and SetFormationFrom is told so.
    ScenFormationSubGroup* role = plan.CheckCoreGroup() ? objective->GetFormationGroup(force) : nullptr;
    if (role)
        task->SetRoleInSuperFormation(role);
    task->SetFormationFrom(*mission, true, role);
    return task;
}

int32_t PlanDoctrine::GetFormationSpacing(const ScenMissionPlan& plan, int32_t formationType) const {
    int32_t type = formationType;
    // Types from in situ to none have no footprint of their own here and are measured as a Vee;
    // those beyond none are measured as a road column, and those below in situ as themselves.
    if (type >= kFormationInSitu && type <= kFormationNone)
        type = kFormationVee;
    else if (type > kFormationNone)
        type = kFormationRoadColumn;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(type) : nullptr;
    ScenForceGroup* core = plan.GetCoreForceGroup();
    const ForceGroupValues* values = core ? core->GetValues() : nullptr;
    const int32_t personnel = values ? values->personnel : 0;
    int32_t extent = kMinimumSpacing;
    if (effects) {
        // The shift by 12 bits drops the fraction and leaves whole metres. The larger of frontage
        // and depth counts, and never less than the minimum.
        extent = std::max(extent, effects->GetTotalFrontage(personnel, true).GetRaw() >> 12);
        extent = std::max(extent, effects->GetTotalDepth(personnel, true).GetRaw() >> 12);
    }
    // A frontage of 500 m and a depth of 700 m give 700 + 350 = 1050 m; without formation effects
    // the result is 300 + 150 = 450 m.
    return extent + extent / 2;
}

KSDuration PlanDoctrine::GetPhaseDurationA(const ScenTask&, const ScenMissionPlan*, bool, int32_t,
                                           ForceGroupValues*, const ScenTask*) const {
    // Unless a doctrine overrides these two, phase A lasts a single minute and phase B takes no
    // time.
    return KSDuration(1);
}

KSDuration PlanDoctrine::GetPhaseDurationB(const ScenTask&, const ScenMissionPlan*, bool, int32_t,
                                           ForceGroupValues*, CKepFloat, const ScenTask*) const {
    return KSDuration(0);
}

int32_t PlanDoctrine::WeatherWorkTime(int32_t work, CKepFloat rate) {
    // A rate of 0 or less cannot be divided by, so the work is returned unchanged.
    if (rate.GetRaw() <= 0)
        return work;
    // Work of 60 minutes at rate 0.5 takes 60 x 4096 / 2048 = 120 minutes. The product is formed
    // in 64 bits because 32 would overflow from 524288 minutes of work on.
    return static_cast<int32_t>(static_cast<int64_t>(work) * CKepFloat::kOne / rate.GetRaw());
}

// Work goes on through alternating periods of clear daylight and other light; a period starts at
// its change minute, so that minute counts in both.
KSDuration PlanDoctrine::GetWeatherDelay(int32_t work, const KSDateTime& start, KSDateTime& end,
                                         CKepFloat rate, bool skipClearDaylight) const {
    // Without a weather region no time counts as clear daylight, so the work runs through in one
    // stretch: 90 minutes from 10:00 end at 11:29, and 90 is returned.
    const ScenWeatherRegion* region = CurrentWeatherRegion();
    const KSDateTime now = ScenScenario::Now();
    const KSDateTime limit = ScenarioEnd();
    int32_t remaining = work;
    KSDateTime cursor = start;
    end = start + KSDuration(1);
    bool stopped = false;
    while (remaining > 0 && !stopped) {
        if (region && region->IsClearDaylightAt(cursor)) {
            const KSDateTime periodEnd = PeriodEnd(region->FindWeatherChange(cursor), now, limit);
            // With daylight skipped the cursor jumps to the end of the period and no work is done;
            // a period that lasts to the limit ends the search.
            if (skipClearDaylight) {
                stopped = periodEnd == limit;
                cursor = periodEnd;
                continue;
            }
            // Daylight from 10:00 with a change at 10:59 offers 60 minutes, which at rate 0.5 do
            // 30 minutes of work. If 90 were needed, 60 remain for the next period. That one
            // starts at 10:59 again, so the work ends at 11:58 and 119 minutes are returned.
            const KSDuration available = (periodEnd + KSDuration(1)) - cursor;
            const int32_t worked = ToInt(CKepFloat(available.GetMinutes()) * rate);
            if (worked >= remaining) {
                // The cursor's own minute is the first one worked, hence the step back by one: 30
                // minutes of work at rate 0.5 from 10:00 take 60 minutes and end at 10:59.
                end = (cursor - KSDuration(1)) + KSDuration(WeatherWorkTime(remaining, rate));
                remaining = 0;
            } else if (periodEnd == limit) {
                stopped = true;
            } else {
                remaining -= worked;
                cursor = periodEnd;
            }
            continue;
        }
        // Outside clear daylight each minute does a full minute of work, whatever the rate. When
        // no change is found the limit closes the period.
        const KSDateTime next = region ? region->FindWeatherChange2(cursor) : KSDateTime();
        const KSDateTime periodEnd = PeriodEnd(next, now, limit);
        const int32_t available = ((periodEnd + KSDuration(1)) - cursor).GetMinutes();
        if (available >= remaining) {
            end = (cursor - KSDuration(1)) + KSDuration(remaining);
            remaining = 0;
        } else if (periodEnd == limit) {
            stopped = true;
        } else {
            remaining -= available;
            // The period did not end at the limit, so its end is the change itself.
            cursor = next;
        }
    }
    // Work that does not fit before the scenario ends is cut off there, so the duration returned
    // then covers only the time up to the limit, not the time the work would need.
    if (stopped)
        end = limit;
    return (end + KSDuration(1)) - start;
}

ScenTask* PlanDoctrine::CreatePlanTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType,
                                       int32_t taskClass, const ScenForceGroup& group) {
    ScenTask* task = force.GetPlanScheduling().CreateTask(&force, taskType, &plan, taskClass);
    if (!task)
        return nullptr;
    // The group must be copied in before its values are read, because the start strength is taken
    // from the task's own group and not from the one passed in.
    group.CopyTo(*task->GetForceGroup());
    if (const ForceGroupValues* values = task->GetForceGroupValues(true))
        task->SetStartStrength(values->personnel);
    // The current minute is already running, so the task starts with the next one.
    task->SetStartTime(ScenScenario::Now() + KSDuration(1));
    return task;
}

int32_t PlanDoctrine::StartPlanTask(ScenMissionPlan& plan, ScenTask& task) {
    ScenRealForce* force = plan.GetForce();
    // The result of the force's scheduling is passed on as it is; a plan without a force is
    // abandoned for lack of time.
    return force ? force->GetPlanScheduling().StartTask(&plan, &task, 1) : kAbandonLackOfTime;
}

int32_t PlanDoctrine::MakeSinglePhasePlan(ScenMissionPlan& plan) {
    ScenTask* mission = plan.GetMissionTask();
    // The mission task itself serves as the only phase. The test keeps it from being added twice
    // when the plan is made again.
    if (mission && !plan.ContainsTask(mission))
        plan.AddTask(mission);
    return 0;
}

int32_t PlanDoctrine::PlanInPlace(ScenMissionPlan& plan, int32_t taskType) const {
    // Noted before the new task is made, so that the answer describes the plan as it was. If the
    // mission task was the current one, it is released afterwards and the plan has no current
    // task. The result is 0 whether or not a task could be made.
    const bool wasCurrent = plan.GetMissionTask() && plan.GetCurrentTask() == plan.GetMissionTask();
    MakeWholeForceTask(plan, taskType);
    if (wasCurrent)
        plan.SetCurrentTask(nullptr);
    return 0;
}

void PlanDoctrine::SetFootprintWeights(const ScenTask& task, CriterionValues& weights, CKepFloat direction,
                                       CKepFloat directionClass, int32_t formationType) {
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects = scenario ? scenario->GetFormationEffects(formationType) : nullptr;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const int32_t personnel = values ? values->personnel : 0;
    // Only entries 0 to 4 are written, and entry 1 is always 0. The last two are the frontage and
    // depth the given formation would have for the task's personnel; without formation effects
    // both are 0, and without group values the personnel count as 0.
    weights[0] = direction;
    weights[1] = CKepFloat();
    weights[2] = directionClass;
    weights[3] = effects ? effects->GetFrontage(personnel, task.GetFullDepth()) : CKepFloat();
    weights[4] = effects ? effects->GetDepth(personnel, task.GetFullDepth()) : CKepFloat();
}

void PlanDoctrine::SetFireSupportWeights(const ScenTask& task, CriterionValues& weights) {
    // The raw value 3072 is 0.75, so fire support asks for 0.75 in entry 0 and 1.0 in entry 2,
    // with the footprint of a Vee.
    SetFootprintWeights(task, weights, CKepFloat::FromRaw(3072), CKepFloat(1), kFormationVee);
}

bool PlanDoctrine::IsAtTaskLocation(const ScenRealForce& force, const KSPoint<int32_t>& location,
                                    int32_t personnel) {
    const KSPoint<int32_t> at = force.GetLocation();
    // In a 100 m grid cell near means about 71 m. The squares are formed in 64 bits, since a
    // difference above 46340 m would overflow 32.
    const int64_t near = ToInt(CKepFloat(GetGridCellSize()) * kNearCellShare);
    const int64_t dx = location.GetX() - at.GetX();
    const int64_t dy = location.GetY() - at.GetY();
    if (dx * dx + dy * dy < near * near)
        return true;
    const ScenSideIntel* intel = force.GetSideIntel();
    // The wider arrival tolerance applies only when the side's intel shows nothing around the
    // location. With an enemy there the force must be within the near distance to count as
    // arrived; a force without side intel is treated as seeing none.
    const bool enemyThere = intel && intel->SumAround(GridLoc(location)) != 0;
    return !enemyThere && IsWithinArrivalTolerance(at, location, personnel);
}

int32_t PlanDoctrine::GetRouteStep() {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t cell = terrain ? terrain->GetCellSize() : 0;
    // The step is the mean of a straight and a diagonal move, with 11/8 standing in for the square
    // root of 2: a 100 m cell gives (100 + 137) / 2 = 118 m in whole numbers. Without a terrain
    // table the step is 0, which callers must not divide by.
    return (cell + 11 * cell / 8) / 2;
}

KSDateTime PlanDoctrine::GetNow() {
    return ScenScenario::Now();
}
