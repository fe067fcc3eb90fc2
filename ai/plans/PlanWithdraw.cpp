/*
 * Builds the tasks of a withdrawal for one force. When the force already stands on its withdrawal
 * location, MakePlan first tries a plain defence; otherwise it finds a route, makes the main
 * body's move and asks NeedsRearguard whether a second task is wanted. That call also hands back
 * the radius by which AllocateForces limits the rearguard's units, so it has to run first.
 * Follow-on tasks come last, because they take over the force groups and end times that the
 * earlier steps have settled. The class holds no state: everything passes through the plan, its
 * tasks and the route.
 */
#include "ai/plans/PlanWithdraw.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/plans/PlanAdvance.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <array>

namespace {
// Bands of the task aggression table: "Wimp" for the main body, "Fanatic" for the rearguard.
constexpr int32_t kWimpBand = 4;
constexpr int32_t kFanaticBand = 0;
constexpr int32_t kRapidFire = 2;
// At this ratio the chance worked out in NeedsRearguard has just fallen to 0, as 1 - (5 - 1) / 4,
// so this value and the divisor there belong together.
constexpr CKepFloat kNoRearguardRatio = CKepFloat(5);
constexpr CKepFloat kRadiusFactor = CKepFloat::FromRaw(6144); // 1.5
constexpr int32_t kUnsetRadius = 99999;
constexpr int32_t kRearguardReachFormation = 8;
// The main body is filled first and should take the larger share of the force.
constexpr CKepFloat kMainBodyWeight = CKepFloat(5);
constexpr CKepFloat kRearguardWeight = CKepFloat::FromRaw(9216); // 2.25

void TakeMissionSettings(ScenTask& task, const ScenTask& mission) {
    task.ShiftTimes(mission);
    task.CopyLimitsFrom(mission);
    task.SetPriority(mission.GetPriority());
    task.SetFormationFrom(mission, true, nullptr);
}

bool CanFormRearguard(const ScenRealForce* unit) {
    const int32_t combatClass = GetCombatClassOf(unit);
    return combatClass == kCombatLine || combatClass == kCombatHQ;
}

// The nearest sub-unit of the group that could stand as a rearguard within the radius; null when
// none.
ScenRealForce* NearestRearguardUnit(const ScenForceGroup& group, const ScenRealForce& subject,
                                    int32_t radius) {
    ScenRealForce* nearest = nullptr;
    // Widened before the multiplication, since the square of a radius above 46340 does not fit 32
    // bits. The comparison below is strict, so a unit exactly at the radius is left out.
    int64_t best = static_cast<int64_t>(radius) * radius;
    for (const auto& unit : group.GetDirectSubUnits()) {
        ScenRealForce* candidate = unit.Get();
        if (!candidate || !CanFormRearguard(candidate))
            continue;
        const int64_t distance = SquaredDistanceBetween(candidate->GetLocation(), subject.GetLocation());
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

// Tells whether there is room for a follow-on task, which starts a minute after the part ends: a
// part ending at 10:00 qualifies if the mission ends at 10:01 or later.
bool EndsAMinuteBefore(const ScenTask& part, const ScenTask& mission) {
    return part.GetEndTime() + KSDuration(1) <= mission.GetEndTime();
}
} // namespace

void PlanWithdraw::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    // The raw weights are 0.25 and 0.5, as 4096 stands for 1.0.
    SetFootprintWeights(task, weights, CKepFloat::FromRaw(1024), CKepFloat::FromRaw(2048),
                        kFormationRoadColumn);
    // Set after the call above, so that this criterion ends at 1.0 whatever the call stored there.
    weights[1] = CKepFloat(1);
}

int32_t PlanWithdraw::MakePlan(ScenMissionPlan& plan) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    // The helpers below use the force, the mission task and the core group without testing them
    // again, so they depend on this check.
    if (!force || !mission || !core || !plan.GetObjectiveTask())
        return kNoPlan;
    const MissionRelease finish(plan);
    // A force standing on its withdrawal location defends there; when that defence cannot start it
    // withdraws all the same, and the withdrawal's tasks, once made, are the plan's answer: the
    // defence's refusal would have the scheduler undo the plan and orphan them.
    if (force->GetLocation() == mission->GetLocation() &&
        StartDefendTask(plan, nullptr, kNullLocation, KSDuration(0)) == 0)
        return 0;
    KSRouteOutput route;
    // A route copied from the mission spares the planning. Only a planned route is tested for
    // points; a planner answer of 0 or an empty route abandons the mission.
    if (!CopyMissionRouteFrom(*mission, force->GetLocation(), route) &&
        (PlanAdvance::PlanForceMoveRoute(route, plan, nullptr) == 0 || route.GetPointCount() == 0))
        return finish(kAbandonNoValidRoute);
    ScenTask* mainBody = MakeMainBodyTask(plan, route);
    if (!mainBody)
        return finish(kNoPlan);
    int32_t radius = kUnsetRadius;
    // The test for sub-units comes first, so an empty group costs no random draw. Without a
    // rearguard the main body takes the whole core group and nothing is shared out.
    if (core->GetDirectSubUnits().empty() || !NeedsRearguard(*mission, route, radius)) {
        core->CopyTo(*mainBody->GetForceGroup());
        return finish(0);
    }
    ScenTask* rearguard = MakeRearguardTask(plan);
    if (!rearguard)
        return finish(0);
    // Must precede the follow-on tasks: MakeFollowOnTask creates them from each part's force
    // group, which has to hold its final units by then.
    AllocateForces(plan, radius, *mainBody, *rearguard);
    if (EndsAMinuteBefore(*mainBody, *mission))
        MakeFollowOnTask(plan, *mainBody, kTaskDefend, kMainBodyDefence);
    // The allocation may leave the rearguard without a subject, for instance when no unit suits
    // it. The task is then taken out of the plan before it is deleted, so the plan keeps no
    // pointer to it.
    if (!rearguard->GetForceGroup()->GetSubject()) {
        plan.RemoveTask(rearguard);
        rearguard->Delete();
    } else if (EndsAMinuteBefore(*rearguard, *mission)) {
        MakeFollowOnTask(plan, *rearguard, kTaskWithdraw, kRearguardWithdrawal);
    }
    return finish(0);
}

ScenTask* PlanWithdraw::CreatePart(ScenMissionPlan& plan, int32_t taskType, int32_t planTaskType,
                                   const ScenForceGroup& group, const KSPoint<int32_t>& location) {
    // The times, aggression and other settings are left to the caller. A null result means that
    // the task could not be created.
    ScenTask* task = CreatePlanTask(plan, *plan.GetForce(), taskType, ScenTask::kClassOwnsFormation, group);
    if (!task)
        return nullptr;
    task->SetPlanTaskType(planTaskType);
    task->SetLocation(location);
    return task;
}

void PlanWithdraw::TimePart(ScenTask& task, const ScenTask& mission, KSDuration duration) {
    // With a start at 08:00 and a duration of 60 minutes the part ends at 08:59, so a follow-on
    // task begins at 09:00 sharp. A mission ending at 08:30 cuts the part off there.
    const KSDateTime start = KSDateTime::Later(GetNow() + KSDuration(1), mission.GetStartTime());
    task.SetStartTime(start);
    task.SetEndTime(KSDateTime::Earlier(start + duration - KSDuration(1), mission.GetEndTime()));
    TakeMissionSettings(task, mission);
}

ScenTask* PlanWithdraw::MakeMainBodyTask(ScenMissionPlan& plan, const KSRouteOutput& route) {
    const ScenTask& mission = *plan.GetMissionTask();
    ScenForceGroup& core = *plan.GetCoreForceGroup();
    ScenTask* task = CreatePart(plan, kTaskMove, kMainBodyMove, core, mission.GetLocation());
    if (!task)
        return nullptr;
    KSDuration duration(0);
    if (const ForceGroupValues* values = core.GetValues()) {
        // Any mission rate other than the maximum is timed at the normal rate. The slowest rate in
        // the group sets the pace, scaled for its personnel in road column.
        const int32_t rate = mission.GetMoveRate() == kMoveRateMax ? kMoveRateMax : kMoveRateNormal;
        const CKepFloat speed =
            values->slowestMoveRate[rate] * GetEchelonScaledValue(values->personnel, kFormationRoadColumn);
        // Time on the road is added to the preparation estimates, so the end covers the whole move
        // and not just the march.
        duration = EstimateTaskDuration(*plan.GetForce(), *values, CKepFloat(1)) +
                   EstimateEchelonDuration(*values, CKepFloat(1)) + route.GetDuration(speed);
    }
    TimePart(*task, mission, duration);
    task->SetAggression(kTaskAggressionBands.GetMidValue(kWimpBand));
    task->SetRouteType(mission.GetRouteType());
    task->GetRoute().SetPath(route);
    return task;
}

ScenTask* PlanWithdraw::MakeRearguardTask(ScenMissionPlan& plan) {
    const ScenTask& mission = *plan.GetMissionTask();
    ScenForceGroup& core = *plan.GetCoreForceGroup();
    // The stand is sited near where the force is now, using the whole core group, because the
    // rearguard's own units are not chosen until AllocateForces runs.
    const KSPoint<int32_t> position = ChoosePositionNear(plan.GetForce()->GetLocation(), core, 0, true);
    ScenTask* task = CreatePart(plan, kTaskDefend, kRearguardStand, core, position);
    if (!task)
        return nullptr;
    KSDuration duration(0);
    if (const ForceGroupValues* values = core.GetValues()) {
        const KSDuration orders = EstimateEchelonDuration(*values, CKepFloat(1));
        // The echelon estimate counts twice: with 30 minutes for it and 60 for the task, the
        // rearguard stands for 120 minutes.
        duration = orders + orders + EstimateTaskDuration(*plan.GetForce(), *values, CKepFloat(1));
    }
    TimePart(*task, mission, duration);
    task->SetAggression(kTaskAggressionBands.GetMidValue(kFanaticBand));
    task->SetRateOfFire(kRapidFire);
    return task;
}

bool PlanWithdraw::NeedsRearguard(ScenTask& mission, const KSRouteOutput& route, int32_t& radius) {
    // Stays at this value on each early return; only a call that gets as far as the footprint step
    // gives a usable radius.
    radius = kUnsetRadius;
    const CKepFloat ratio = mission.GetSituation(false).forceRatioA;
    if (ratio >= kNoRearguardRatio)
        return false;
    const ForceGroupValues* values = mission.GetForceGroupValues(false);
    const ScenRealForce* subject = mission.GetSubjectForce();
    const ScenForceGroup* group = mission.GetForceGroup();
    if (!values || !subject || !group)
        return false;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* column =
        scenario ? scenario->GetFormationEffects(kFormationRoadColumn) : nullptr;
    // Without formation effects the depth is 0 and the length test rules nothing out. Otherwise a
    // route shorter than half the column gets no rearguard: a column 2000 deep needs a route of at
    // least 1000.
    const CKepFloat depth = column ? column->GetTotalDepth(values->personnel, false) : CKepFloat();
    if (CKepFloat(route.GetLength()) < depth / CKepFloat(2))
        return false;
    if (ratio > CKepFloat(1)) {
        // The chance falls evenly from 1 at a ratio of 1 to 0 at 5: a ratio of 2 gives 0.75 and a
        // ratio of 3 gives 0.5. At 1 or below, the rearguard is not left to chance and no number
        // is drawn.
        const CKepFloat chance = CKepFloat(1) - (ratio - CKepFloat(1)) / CKepFloat(4);
        if (KSRandom::Next() > chance)
            return false;
    }
    radius =
        ToInt(kRadiusFactor * CKepFloat(GetFormationFootprintAt(values->personnel, subject->GetLocation(),
                                                                kRearguardReachFormation, true)));
    // A rearguard is pointless if no suitable unit is near enough, since AllocateForces applies
    // this same radius as the maximum distance.
    return NearestRearguardUnit(*group, *subject, radius) != nullptr;
}

void PlanWithdraw::AllocateForces(ScenMissionPlan& plan, int32_t radius, ScenTask& mainBody,
                                  ScenTask& rearguard) {
    ScenForceGroup& core = *plan.GetCoreForceGroup();
    TaskAllocation whole;
    whole.InitFromGroup(&core);
    std::array<TaskAllocation, 2> parts;
    for (ScenTask* task : {&mainBody, &rearguard}) {
        TaskAllocation& part = parts[task == &mainBody ? 0 : 1];
        part.InitForTask(*task, plan.GetForce());
        // The parts are told apart by task type, so the rearguard must remain a defend task and
        // the main body must not become one, or they would get each other's weight and limits.
        if (task->GetTaskType() == kTaskDefend) {
            part.weight = kRearguardWeight;
            part.facingEnemy = true;
            part.maximumDistance = radius;
        } else {
            part.weight = kMainBodyWeight;
            // Reads the cell state after InitForTask has prepared the part. The main body faces
            // the enemy only from EnemySeenNow upwards, while the rearguard always does.
            part.facingEnemy = part.cellState >= static_cast<int32_t>(ControlCellState::EnemySeenNow);
        }
    }
    AllocateByWeight(parts, whole, kTaskWithdraw, false);
}

void PlanWithdraw::MakeFollowOnTask(ScenMissionPlan& plan, const ScenTask& part, int32_t taskType,
                                    int32_t planTaskType) {
    const ScenTask& mission = *plan.GetMissionTask();
    ScenTask* task = CreatePart(plan, taskType, planTaskType, *part.GetForceGroup(), mission.GetLocation());
    // A follow-on task that cannot be created is left out and the plan stands without it.
    if (!task)
        return;
    task->SetStartTime(part.GetEndTime() + KSDuration(1));
    task->SetEndTime(mission.GetEndTime());
    TakeMissionSettings(*task, mission);
}
