#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/PlanTaskTransaction.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// 2 pi in hundredths of a radian: sub-units stand around an objective at bearings set by their ids.
constexpr int64_t kSpreadCircle = 628;
// 0.8 in 20.12.
constexpr int64_t kSpreadRadiusFactor = 3277;
// The head force offers to surrender with less than a fifth of the enemy's strength left.
constexpr CKepFloat kSurrenderStrengthShare = CKepFloat::FromRaw(819);

// A move set beside the plan for a force that the plan's share of the force no longer holds, as an
// arrival's holding order once its superior's missions are shared out anew, is withdrawn before the
// plan starts again: once the list beside the plan is emptied nothing tells that order from the
// plan's own tasks, and kept it would hold the force to this plan beside the mission it now has.
// Other orders beside the plan, as a bridge to deny, are work the force still owes its superior.
void WithdrawOrdersBesideThePlan(const ScenMissionPlan& plan, const ScenRealForce& force) {
    const ScenForceGroup* share = plan.GetTotalForceGroup();
    if (!share)
        return;
    ScenMissionPlan::TaskHandles beside;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetSecondaryTasks())
        if (ScenTask* task = entry.Get())
            beside.emplace_back(task);
    for (const CPtr<ScenTask>& task : beside)
        if (const ScenRealForce* subject = task->GetSubjectForce();
            task->GetTaskType() == kTaskMove && subject && subject != &force && !share->Contains(subject) &&
            task->GetDatabase())
            task->Delete();
}

// Tasks of these types start where the objective is, not at a position chosen near it.
// A crossing is worked only from close by: a position chosen near it, a grid cell's diagonal away,
// left the force that was to prepare a bridge for demolition out of reach of it all day.
bool KeepsObjectiveLocation(int32_t type) {
    return IsAttackOrProbe(type) || type == kTaskMove || type == kTaskAssault || type == kTaskReorg ||
           type == kTaskSecureBridge || type == kTaskDenyBridge;
}

// Way points up to the one the force stands on are behind it; the last point (the last two of an
// attack) is never taken as reached.
void DropReachedWayPoints(ScenTask& task, const KSPoint<int32_t>& location) {
    const int32_t count = task.GetPointCount();
    if (count <= 1)
        return;
    const int32_t tested = count - (IsAttackOrProbe(task.GetTaskType()) ? 2 : 1);
    int32_t reached = -1;
    for (int32_t index = 0; index < tested; ++index)
        if (task.GetPoint(index) == location)
            reached = index;
    for (int32_t index = 0; index <= reached; ++index)
        task.RemovePointAt(0);
}

// A column with no route to lie along (its leader stands on the objective already, or does not
// march by a path) falls in where each sub-unit is on its own way in: that far short of the
// objective, or where the sub-unit stands when that is nearer. Laid out behind the objective's
// facing instead, the rear of a column that came from the other side, or that stood beside the
// objective, was sent kilometres back the way it faces, off the map onto its edge.
KSPoint<int32_t> ColumnPlaceWithoutRoute(const ScenTask& task, const KSPoint<int32_t>& objective,
                                         int32_t distanceBack) {
    const ScenRealForce* subject = task.GetSubjectForce();
    return subject ? PlaceShortOf(objective, subject->GetLocation(), distanceBack) : objective;
}
} // namespace

CKepFloat ScenPlanScheduling::GetSpreadAngle(int32_t firstId, int32_t secondId) {
    int64_t remainder = (static_cast<int64_t>(firstId) * secondId) % kSpreadCircle;
    if (remainder < 0)
        remainder += kSpreadCircle;
    return CKepFloat::FromRaw(static_cast<int32_t>(remainder * CKepFloat::kOne / 100));
}

void ScenPlanScheduling::StartMissions(bool keepAbandoned) {
    m_force->SetReactionStatus(kReactionNone);
    UpdateMissionStatuses(keepAbandoned);
    ResetObjectivePositions();
    if (DropInfeasiblePlans() && !ReviveOrFallBack())
        return;
    StartCurrentPlans();
}

// Two or more current missions share the force out among them; a single one takes the part its
// objective names.
bool ScenPlanScheduling::DropInfeasiblePlans() {
    bool mustFallBack = false;
    for (bool dropped = true; dropped;) {
        dropped = false;
        const PlanHandles plans = TakePlans(ScenMissionPlan::kCurrent);
        if (plans.size() > 1) {
            AllocateForcesToMissions(plans);
        } else {
            for (const CPtr<ScenMissionPlan>& plan : plans)
                SetPlanGroups(*plan);
        }
        for (const CPtr<ScenMissionPlan>& plan : plans) {
            ScenRealForce* force = plan->GetForce();
            if (!force || IsFeasibleWithItsShare(*plan, *force))
                continue;
            if (plans.size() <= 1) {
                EndMission(*plan, kAbandonNotFeasible);
                mustFallBack = true;
                continue;
            }
            const ScenSide* side = m_force->GetSide();
            if (const CPtr<ScenMissionPlan> drop = PickPlanToDrop(side && side->GetStaffPlanChoice() != 0))
                EndMission(*drop, kAbandonNotFeasible);
            dropped = true;
            break;
        }
    }
    return mustFallBack;
}

// The mission task a running plan holds was made for the force the plan had at its last start, and
// the plan starts afresh from the share just given. Weighed on its old task, a division whose last
// share for a bridge was its mauled pioneers judged the bridge beyond it and gave up its attack on
// the town with it, its whole force standing by. An objective that is a task of the plan itself
// is judged by that plan's task, as before.
bool ScenPlanScheduling::IsFeasibleWithItsShare(ScenMissionPlan& plan, ScenRealForce& force) {
    const ScenTask* objective = plan.GetObjectiveTask();
    if (objective && objective->GetMissionPlan() == &plan)
        return CheckMissionFeasible(plan, force, nullptr, nullptr);
    const CPtr<ScenTask> started = plan.GetMissionTask();
    plan.SetMissionTask(nullptr);
    const bool feasible = CheckMissionFeasible(plan, force, nullptr, nullptr);
    plan.SetMissionTask(started);
    return feasible;
}

// A plan read from a damaged file may lack a group: what is there is still set.
void ScenPlanScheduling::SetPlanGroups(ScenMissionPlan& plan) {
    ScenForceGroup* total = plan.GetTotalForceGroup();
    if (!plan.GetObjectiveTask() || !total)
        return;
    AssignPlanForceGroup(plan);
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!core)
        return;
    total->CopyTo(*core);
    if (ScenForceGroup* second = plan.GetForceGroup2())
        core->CopyTo(*second);
}

// An abandoned mission still running may be taken up again; otherwise the force defends, and the
// side's head force may offer to surrender. True when a mission was taken up.
bool ScenPlanScheduling::ReviveOrFallBack() {
    PlanHandles revivable;
    CollectRevivablePlans(revivable);
    CPtr<ScenMissionPlan> best = revivable.empty() ? nullptr : revivable.front();
    if (CountPlansCurrentOrAbandoned() > 1) {
        best = nullptr;
        std::stable_sort(revivable.begin(), revivable.end(),
                         [](const CPtr<ScenMissionPlan>& first, const CPtr<ScenMissionPlan>& second) {
                             return first->GetObjectiveTask()->GetPriority() >
                                    second->GetObjectiveTask()->GetPriority();
                         });
        CKepFloat bestScore;
        // The walk starts at the second entry: the first is left to the fallback's own choice.
        for (size_t index = 1; index < revivable.size(); ++index) {
            ScenMissionPlan& plan = *revivable[index];
            ScenRealForce* force = plan.GetForce();
            if (!force)
                continue;
            SetPlanGroups(plan);
            CKepFloat score(1);
            if (CheckMissionFeasible(plan, *force, &score, nullptr)) {
                plan.SetStatus(ScenMissionPlan::kCurrent);
                TakeBackAbandonReports(plan);
                return true;
            }
            if (score > bestScore) {
                bestScore = score;
                best = &plan;
            }
        }
    }
    const bool surrender = ShouldOfferSurrender();
    FallBackToDefend(best, nullptr, kNullLocation);
    if (surrender)
        m_force->GetSide()->OfferSurrender();
    else
        ReportFallBack(best ? best->GetObjectiveTask() : nullptr, kAbandonNotFeasible);
    return false;
}

int32_t ScenPlanScheduling::CountPlansCurrentOrAbandoned() const {
    return static_cast<int32_t>(TakePlans(ScenMissionPlan::kCurrent).size() +
                                TakePlans(ScenMissionPlan::kAbandoned).size());
}

void ScenPlanScheduling::ReportFallBack(const ScenTask* objective, int32_t reason) {
    const ScenRealForce* superior = m_force->GetSuperiorInCommand();
    if (superior && superior->ReportsToPlayer())
        ReportTaskAbandoned(m_force, objective, reason);
    else
        TaskDoctrine::HastenSuperiorReassessment(*m_force, kHastenedReassessment);
}

void ScenPlanScheduling::StartCurrentPlans() {
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    // A start that fails may drop plans and start the rest again: the walk goes over a snapshot and
    // passes over plans that have left the op plan or are no longer current.
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kCurrent)) {
        if (!opPlan->HasMissionPlan(plan) || plan->GetStatus() != ScenMissionPlan::kCurrent)
            continue;
        if (plan->GetForce() != m_force) {
            RestartPlanForOtherForce(*plan);
            continue;
        }
        WithdrawOrdersBesideThePlan(*plan, *m_force);
        plan->ClearSecondaryTasks();
        const int32_t reason = StartTask(plan, nullptr, 0);
        if (reason == 0)
            continue;
        // A plan for the force's own objective is deleted when it ends: the force falls back
        // without it.
        ScenMissionPlan* kept = opPlan->HasMissionPlan(plan) ? plan.Get() : nullptr;
        FallBackToDefend(kept, kept ? kept->GetTotalForceGroup() : nullptr, kNullLocation);
        ReportFallBack(kept ? kept->GetObjectiveTask() : nullptr, reason);
    }
}

CPtr<ScenMissionPlan> ScenPlanScheduling::PickPlanToDropLowest() {
    return PickPlanToDrop(true);
}

CPtr<ScenMissionPlan> ScenPlanScheduling::PickPlanToDropHighest() {
    return PickPlanToDrop(false);
}

// A plan whose order scores for the side is given up only when every current plan scores.
CPtr<ScenMissionPlan> ScenPlanScheduling::PickPlanToDrop(bool lowest) {
    const ScenSide* side = m_force->GetSide();
    const bool scoring = m_force->IsSideTopForce() && m_force->IsAIControlled() == 1;
    UpdateMissionStatuses(true);
    const PlanHandles plans = TakePlans(ScenMissionPlan::kCurrent);
    if (plans.empty())
        return nullptr;
    auto scores = [&](const ScenMissionPlan& plan) {
        return scoring && plan.GetBossTask() && side && side->HasScoringObjective(plan.GetBossTask());
    };
    auto sortValue = [](const ScenMissionPlan& plan) {
        const ScenTask* objective = plan.GetObjectiveTask();
        return objective ? objective->GetPriority() : CKepFloat();
    };
    auto beats = [&](const ScenMissionPlan& plan, const ScenMissionPlan& candidate) {
        return lowest ? sortValue(plan) < sortValue(candidate) : sortValue(plan) > sortValue(candidate);
    };
    CPtr<ScenMissionPlan> candidate = plans.front();
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        const bool candidateScores = scores(*candidate);
        const bool planScores = scores(*plan);
        if (candidateScores && !planScores)
            candidate = plan;
        else if (candidateScores == planScores && beats(*plan, *candidate))
            candidate = plan;
    }
    return candidate;
}

void ScenPlanScheduling::CollectRevivablePlans(PlanHandles& plans) const {
    plans.clear();
    const KSDateTime now = StaffNow();
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kAbandoned))
        if (const ScenTask* objective = plan->GetObjectiveTask();
            objective && StartsNow(objective->GetStartTime(), now) && objective->GetEndTime() > now)
            plans.push_back(plan);
}

bool ScenPlanScheduling::ShouldOfferSurrender() const {
    const ScenSide* side = m_force->GetSide();
    const ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    if (!enemy || side->GetSurrenderState() != 0 || m_force->IsAIControlled() != 1 ||
        !m_force->IsSideTopForce() || side->GetSecondResultLevel() != kDecisiveDefeat)
        return false;
    const int32_t strength = side->GetStrengthWithReinforcements();
    const int32_t enemyStrength = enemy->GetStrengthWithReinforcements();
    // An enemy without strength left cannot be the reason to give up.
    return enemy->GetLossCount(ScenSide::kLossPersonnel) > strength && enemyStrength > 0 &&
           CKepFloat(strength) / CKepFloat(enemyStrength) < kSurrenderStrengthShare;
}

// The fresh task given for the plan's objective takes the whole group: what was planned before,
// for the force that held the plan then, is over. Kept, its tasks would run beside the new one,
// timed to a mission that is no more.
void ScenPlanScheduling::DropEarlierPlanning(ScenMissionPlan& plan) {
    ScenMissionPlan::TaskHandles tasks;
    ScenMissionPlan::TaskHandles secondary;
    plan.TakeOutTasks(tasks, secondary);
    tasks.insert(tasks.end(), secondary.begin(), secondary.end());
    ScenTask* objective = plan.GetObjectiveTask();
    for (const CPtr<ScenTask>& task : tasks)
        if (task.Get() == objective)
            plan.AddTask(objective);
        else if (task->GetDatabase())
            task->Delete();
}

void ScenPlanScheduling::RestartPlanForOtherForce(ScenMissionPlan& plan) {
    ScenRealForce* force = plan.GetForce();
    ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* total = plan.GetTotalForceGroup();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !objective || !total || !core)
        return;
    plan.SortTasksByStart();
    total->CopyTo(*core);
    if (ScenTask* mission = plan.GetMissionTask(); mission && mission != objective) {
        CPtr<ScenTask> hold(mission);
        plan.SetMissionTask(nullptr);
        plan.RemoveTask(mission);
        mission->Delete();
    }
    DropEarlierPlanning(plan);
    plan.CreateMissionTask();
    if (ScenTask* mission = plan.GetMissionTask(); mission && mission->GetForceGroup())
        total->CopyTo(*mission->GetForceGroup());
    ScenTask* task = CreateTask(force, objective->GetTaskType(), &plan, ScenTask::kClassOwnsFormation);
    if (!task)
        return;
    total->CopyTo(*task->GetForceGroup());
    task->SetLocation(objective->GetLocation());
    task->SetStartMinutes(KSDateTime::Later(objective->GetStartTime(), StaffNow() + kStaffMinute));
    task->SetEndMinutes(objective->GetEndTime());
    task->SetHHourMinutes(KSDateTime::Later(task->GetStartTime(), objective->GetObjectiveTime()));
    task->CopyLimitsFrom(*objective);
    task->SetPriority(objective->GetPriority());
    TakeFormationFrom(*task, *objective);
    task->SetFormationType(kFormationUnspecified);
    task->SetRouteType(objective->GetRouteType());
    if (objective->GetTaskType() == kTaskDelay && objective->HasRoute())
        task->GetRoute().SetPath(objective->GetRoute().GetPath(true));
}

int32_t ScenPlanScheduling::StartTask(ScenMissionPlan* plan, ScenTask* given, int32_t flag) {
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    if (!objective)
        return 0;
    ScenRealForce& force = *m_force;
    force.SetReactionStatus(kReactionNone);
    const CPtr<ScenTask> previous = plan->GetMissionTask();
    const bool hasSecondary = !plan->GetSecondaryTasks().empty();
    const bool created = !given;
    force.ResumeFromHalt();
    if (ScenTask* boss = plan->GetBossTask())
        DropReachedWayPoints(*boss, force.GetLocation());
    DropReachedWayPoints(*objective, force.GetLocation());
    plan->PlaceObjective();
    CPtr<ScenTask> task = given;
    if (given && given->GetPointCount() == 1) {
        KSPoint<int32_t> point = given->GetPoint(0);
        ScenRoute::CheckSegment(force.GetEstabForceType(), objective->GetLocation(), point, true);
        given->SetLocation(point);
    }
    if (created) {
        task = CreateMissionTask(*plan);
        if (!task)
            return 0;
        plan->SetCurrentTask(task);
        if (ScenForceGroup* taskGroup = task->GetForceGroup(); taskGroup && hasSecondary)
            for (const CKepIDPtr<ScenTask>& entry : plan->GetSecondaryTasks())
                if (const ScenForceGroup* group = entry.Get() ? entry.Get()->GetForceGroup() : nullptr)
                    taskGroup->Remove(*group);
        RecordStartStrength(*task);
    }
    // A plan or task read from a damaged file may lack a group: what is there is still copied.
    ScenForceGroup* core = plan->GetCoreForceGroup();
    if (const ScenForceGroup* taskGroup = task->GetForceGroup(); taskGroup && core)
        taskGroup->CopyTo(*core);
    if (ScenForceGroup* second = plan->GetForceGroup2(); core && second)
        core->CopyTo(*second);
    PlanTaskTransaction replan(*plan);
    plan->SetMissionTask(task);
    plan->SetGroupValue(task->GetSituation(false).forceRatioA);
    const ScenRealForce* subject = task->GetSubjectForce();
    // A template naming a task type without a plan doctrine leaves the force unable to plan it.
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(task->GetTaskType(), subject ? subject->GetEstabForce() : nullptr);
    const int32_t reason = doctrine ? doctrine->CheckTiming(*plan) : kAbandonNoCapability;
    if (reason == 0) {
        if (created)
            plan->SetCurrentTask(nullptr);
        replan.Commit();
        return 0;
    }
    replan.Restore();
    if (task != previous && task->GetDatabase()) {
        plan->RemoveTask(task);
        task->Delete();
        plan->SortTasksByStart();
    }
    plan->SetMissionTask(previous);
    if (created) {
        if (!previous)
            plan->CreateMissionTask();
        AbandonMission(*plan, reason, flag);
    }
    return reason;
}

ScenTask* ScenPlanScheduling::CreateMissionTask(ScenMissionPlan& plan) {
    ScenTask& objective = *plan.GetObjectiveTask();
    ScenTask* task = nullptr;
    if (objective.GetSubjectForce() == m_force) {
        task = CreateTask(m_force, objective.GetTaskType(), &plan, ScenTask::kClassMission);
        if (!task)
            return nullptr;
        // The force gives its own task for the objective, whoever gave the objective.
        ScenRealForce* assigner = task->GetAssigner();
        task->CopyFrom(objective);
        task->SetAssigner(assigner);
        task->SetTaskClass(ScenTask::kClassMission);
        task->SetMissionPlan(&plan);
        task->SetPreviousTask(nullptr);
        task->SetNextTask(nullptr);
        plan.GetTotalForceGroup()->CopyTo(*task->GetForceGroup());
        RecordStartStrength(*task);
        PlaceNearObjective(*task, objective);
    } else {
        task = CreateSubordinateTask(plan);
    }
    if (task && task->GetRouteType() == kRouteUnspecified)
        task->SetRouteType(kRouteAvoidance);
    return task;
}

void ScenPlanScheduling::PlaceNearObjective(ScenTask& task, ScenTask& objective) {
    const ScenRealForce* subject = task.GetSubjectForce();
    if (!subject)
        return;
    if (task.GetFormationType() == kFormationInSitu) {
        task.SetLocation(subject->GetLocation());
        return;
    }
    if (subject->ReportsToPlayer() || KeepsObjectiveLocation(task.GetTaskType()))
        return;
    const KSPoint<int32_t> location = task.GetLocation();
    KSPoint<int32_t> position = objective.GetThirdPoint();
    if (position == kNullLocation)
        position = ChoosePositionNear(location, *task.GetForceGroup(), task.GetAreaRadius(), true);
    if (position == location)
        return;
    task.SetSecondPoint(location);
    task.SetLocation(position);
    objective.SetThirdPoint(position);
}

ScenTask* ScenPlanScheduling::CreateSubordinateTask(ScenMissionPlan& plan) {
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenTask* task = CreateTask(m_force, objective.GetTaskType(), &plan, ScenTask::kClassMission);
    if (!task)
        return nullptr;
    plan.GetCoreForceGroup()->CopyTo(*task->GetForceGroup());
    RecordStartStrength(*task);
    task->SetStartMinutes(StaffNow() + kStaffMinute);
    task->SetEndMinutes(objective.GetEndTime());
    task->SetHHourMinutes(KSDateTime::Later(task->GetStartTime(), objective.GetObjectiveTime()));
    task->CopyLimitsFrom(objective);
    task->SetRouteType(objective.GetRouteType());
    task->SetLocation(ChooseSubordinatePosition(plan, *task));
    SetupFormationRole(plan, *task);
    return task;
}

KSPoint<int32_t> ScenPlanScheduling::ChooseSubordinatePosition(const ScenMissionPlan& plan,
                                                               const ScenTask& task) const {
    const ScenTask& objective = *plan.GetObjectiveTask();
    const int32_t type = objective.GetTaskType();
    const KSPoint<int32_t> own = m_force->GetLocation();
    const KSPoint<int32_t> target = objective.GetLocation();
    if (type == kTaskHold)
        return own;
    if (type == kTaskBombard || type == kTaskFire)
        return target;
    KSPoint<int32_t> position;
    bool segment = false;
    if (objective.GetFormationType() == kFormationNone || !plan.GetBossTask()) {
        position = ChooseSpreadPosition(plan, task);
    } else {
        ScenFormationSubGroup* place = objective.GetFormationGroup(m_force);
        if (!place)
            return own;
        position = ChooseFormationPlace(objective, *place, task);
        segment = !IsInSituPlace(objective.GetFormationType(), place->GetRole()) &&
                  HoldsCrossingGround(objective, task);
    }
    ScenRoute::CheckSegment(m_force->GetEstabForceType(), target, position, segment);
    return position;
}

// Forces at a crossing, or defending for one, keep to ground they can stand on, unless the
// objective's force is bunkering down where it is.
bool ScenPlanScheduling::HoldsCrossingGround(const ScenTask& objective, const ScenTask& task) const {
    const int32_t type = objective.GetTaskType();
    const bool crossing = type == kTaskSecureBridge || type == kTaskConstructBridge ||
                          type == kTaskDenyBridge ||
                          (type == kTaskDefend && (m_force->IsUnderTaskType(kTaskDenyBridge, &task) ||
                                                   m_force->IsUnderTaskType(kTaskSecureBridge, &task)));
    const ScenForceGroup* group = objective.GetForceGroup();
    const ScenRealForce* subject = group ? group->GetSubject() : nullptr;
    return crossing && !(subject && subject->GetReactionStatus() == kReactionBunkeringDown);
}

bool ScenPlanScheduling::IsInSituPlace(int32_t formation, int32_t role) {
    return formation == kFormationInSitu || formation == kFormationUnspecified || role == kRoleInSituGuard ||
           role == kRoleInSituFiller;
}

// Sub-units take their places in the objective's formation: in situ where they stand, in a road
// column along the route (each on its own way in without one), otherwise at their sub-group's
// offset turned by the facing.
KSPoint<int32_t> ScenPlanScheduling::ChooseFormationPlace(const ScenTask& objective,
                                                          ScenFormationSubGroup& place,
                                                          const ScenTask& task) {
    const int32_t formation = objective.GetFormationType();
    const int32_t role = place.GetRole();
    if (IsInSituPlace(formation, role)) {
        const ScenRealForce* subject = task.GetSubjectForce();
        return subject ? subject->GetLocation() : kNullLocation;
    }
    const KSPoint<int32_t> target = objective.GetLocation();
    const CKepFloat facing = objective.GetFacing();
    const KSPolarCoord<int32_t>& offset = place.GetOffset();
    if (formation != kFormationRoadColumn)
        return PointAtOffset(target, offset, facing);
    if (offset.GetAngle() == CKepFloat()) {
        int32_t frontage = 0;
        int32_t depth = 0;
        const ForceGroupValues* groupValues = place.GetValues();
        GetFormationFootprint(frontage, depth, kFormationVee, groupValues ? groupValues->personnel : 0,
                              kNullLocation, false);
        const int32_t across = role == kRoleMainGuard ? -frontage / 2 : frontage / 2;
        return PointAtOffset(target, OffsetOf(across, -depth / 2), facing);
    }
    if (!objective.HasRoute())
        return ColumnPlaceWithoutRoute(task, target, offset.GetRadius() / 2);
    const KSRouteOutput& path = objective.GetRoute().GetPath(true);
    const int32_t step = std::max(ScenRoute::GetStepLength(), 1);
    const int32_t index = std::max(path.GetPointCount() - offset.GetRadius() / 2 / step - 1, 0);
    return path.GetWayPoints()[static_cast<size_t>(index)];
}

// Sub-units without places of their own stand around the objective at one radius, each at its own
// bearing.
KSPoint<int32_t> ScenPlanScheduling::ChooseSpreadPosition(const ScenMissionPlan& plan, const ScenTask& task) {
    const ScenTask& objective = *plan.GetObjectiveTask();
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, kFormationVee, GetTaskPersonnel(task), kNullLocation, true);
    const auto radius =
        static_cast<int32_t>((kSpreadRadiusFactor * ((frontage + depth) / 2)) >> CKepFloat::kFractionBits);
    const ScenRealForce* planForce = plan.GetForce();
    const ScenRealForce* objectiveForce = objective.GetSubjectForce();
    const CKepFloat angle = GetSpreadAngle(planForce ? planForce->GetObjectID() : 0,
                                           objectiveForce ? objectiveForce->GetObjectID() : 0);
    return PointAtOffset(objective.GetLocation(), KSPolarCoord<int32_t>(angle, radius), CKepFloat());
}

void ScenPlanScheduling::SetupFormationRole(const ScenMissionPlan& plan, ScenTask& task) const {
    const ScenTask& objective = *plan.GetObjectiveTask();
    const int32_t formation = objective.GetFormationType();
    const int32_t type = objective.GetTaskType();
    TakeFormationFrom(task, objective);
    if (formation == kFormationNone || type == kTaskBombard || type == kTaskFire) {
        task.SetFormationType(type == kTaskHold ? kFormationInSitu : kFormationUnspecified);
        return;
    }
    task.SetRoleInSuperFormation(objective.GetFormationGroup(m_force));
    if (formation == kFormationInSitu || formation == kFormationUnspecified || type == kTaskHold)
        task.SetFormationType(kFormationInSitu);
}
