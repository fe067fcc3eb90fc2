#include "ai/planning/ForceRating.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
const KSDuration kQuietAfterFire(60);
// In daylight the chance grows as the task's end draws near within these minutes.
constexpr int32_t kDayWindow = 120;
constexpr CKepFloat kLeastDayShare = FixedRaw(410);
constexpr CKepFloat kMostDayShare = FixedRaw(3686);
// The night's share runs from 0.01 at daybreak to 0.9 at nightfall.
constexpr int32_t kLeastNightShare = 41;
constexpr int32_t kNightShareSpan = 3645;
constexpr int32_t kUnknownNightMinutes = 600;
constexpr int32_t kHoursPerDay = 24;
// Getting ready for the H-hour is judged at this working rate outside clear daylight.
constexpr CKepFloat kPreparationRate = FixedRaw(1638);
constexpr int32_t kPreparationRouteOption = 2;
constexpr int32_t kFullSlackMinutes = 240;
constexpr CKepFloat kLeastSlackShare = FixedRaw(3072);
constexpr CKepFloat kSuperiorDriven = FixedRaw(1024);
constexpr CKepFloat kMostRestChance = FixedRaw(4055);
// The commander stretches the rest by up to an hour either way.
constexpr CKepFloat kShortestStretch = FixedRaw(-245759);
constexpr CKepFloat kLongestStretch = CKepFloat(60);
const KSDuration kShortestRest(30);
constexpr int32_t kAbandonedToRest = 18;
constexpr int32_t kPrefersNoRest = 3;
constexpr int32_t kRestsOnlyUnreported = 2;

int32_t WholeTowardZero(CKepFloat value) {
    return value < CKepFloat() ? -ToInt(-value) : ToInt(value);
}

bool IsSet(const KSDateTime& time) {
    return time.GetMinutes() != -1;
}

// The human player's standing order keeps his own forces from resting unasked.
bool IsHeldFromRestByPlayer(const ScenRealForce& force) {
    const int32_t preference = GetUnstaffedPreference(force, &ScenHumanPlayer::GetPreferenceB);
    return preference == kPrefersNoRest || (preference == kRestsOnlyUnreported && force.ReportsToPlayer());
}

bool IsQuiet(const ScenRealForce& force, const ForceGroupValues& values, const KSDateTime& now) {
    const int32_t rout = force.GetRoutStatus();
    return (rout == kRoutNormal || rout == kRoutHalted) && values.casualties <= CKepFloat() &&
           values.lastFiredAt <= now - kQuietAfterFire;
}

bool IsEnemyNear(const ScenRealForce& force, const ScenTask& task, int32_t personnel) {
    const ScenSide* side = force.GetSide();
    const int32_t reach =
        GetFormationFootprintAt(personnel, task.GetLocation(), task.GetFormationType(), task.GetFullDepth()) +
        GetGridCellSize();
    return side && side->GetNearestKnownEnemyDistance(task.GetLocation(), reach) < reach;
}

// A task without an H-hour is due at once, so a force still on its way to the task's place has no
// time in hand to rest: resting there held a field company short of the bridge it was to prepare,
// and a division short of the town it was to defend, from morning until nightfall. At the place
// the force may rest as before; a fire-support task's place is its target, never reached. A
// reorganisation stands wherever the force halted, so the place it is due at is its objective's:
// arrivals that halted to reorganise by their own map edge rested there until their move was over.
bool IsDueAndNotThere(const ScenRealForce& force, const ScenTask& task, const ScenMissionPlan& plan,
                      int32_t personnel) {
    const ScenTask* objective = plan.GetObjectiveTask();
    if (IsFireSupport(task.GetTaskType()) ||
        TaskDoctrine::FindFirstTimed({&task, plan.GetMissionTask(), objective}))
        return false;
    const ScenTask& due = task.GetTaskType() == kTaskReorg && objective ? *objective : task;
    const KSPoint<int32_t> place = due.GetLocation();
    // A move brings the whole group: a formation whose headquarters has arrived while a sub-unit is
    // still on the road is not there yet.
    const ScenForceGroup* group = task.GetForceGroup();
    return !PlanDoctrine::IsAtTaskLocation(force, place, personnel) ||
           (due.GetTaskType() == kTaskMove && group &&
            !AreSubUnitsNear(*group, place, GetArrivalTolerance(place, personnel)));
}

bool HoldsOnOwnOrder(const ScenTask& mission) {
    return mission.GetTaskType() == kTaskHold && mission.GetAssigner() &&
           mission.GetAssigner() == mission.GetSubjectForce();
}

// The daylight share: the whole chance while the task's end is over two hours off (or long past),
// else more the nearer the end.
CKepFloat GetDayRestFactor(int32_t minutesLeft) {
    if (minutesLeft > kDayWindow || minutesLeft < 0)
        return kFixedOne;
    const CKepFloat share = CKepFloat(kDayWindow - minutesLeft) / CKepFloat(kDayWindow);
    return std::clamp(share, kLeastDayShare, kMostDayShare);
}

// How the time before the H-hour bears on resting: 1.0 without an H-hour or preparation, 0 when
// the H-hour falls before the weather changes or before the force could be ready, else 0.75 to 1.0
// by the slack in minutes left after getting ready, which it also gives.
CKepFloat GetHHourFactor(const ScenTask& task, ScenMissionPlan& plan, ForceGroupValues& values,
                         const ScenRealForce& force, const KSDateTime& horizon, int32_t& slack) {
    const ScenTask* timed =
        TaskDoctrine::FindFirstTimed({&task, plan.GetMissionTask(), plan.GetObjectiveTask()});
    if (!timed)
        return kFixedOne;
    const KSDateTime hHour = timed->GetObjectiveTime();
    if (hHour <= horizon)
        return CKepFloat();
    const PlanDoctrine* doctrine = PlanDoctrine::ForEstabTaskType(task.GetTaskType(), force.GetEstabForce());
    const KSDuration preparation =
        doctrine ? doctrine->GetPhaseDurationB(task, &plan, false, kPreparationRouteOption, &values,
                                               kFixedOne, nullptr)
                 : KSDuration();
    if (preparation == KSDuration())
        return kFixedOne;
    const KSDateTime now = StaffNow();
    KSDateTime ready = now;
    doctrine->GetWeatherDelay(preparation.GetMinutes(), now, ready, kPreparationRate, true);
    if (ready > hHour)
        return CKepFloat();
    slack = std::max(((hHour + kStaffMinute) - ready).GetMinutes(), 1);
    const CKepFloat share = std::min(CKepFloat(slack) / CKepFloat(kFullSlackMinutes), kFixedOne);
    return FixedInterpolate(share, kLeastSlackShare, kFixedOne);
}

// A superior that drives the operation and is not resting itself leaves little room for a rest.
CKepFloat GetSuperiorFactor(const ScenTask& objective, const ScenRealForce& force) {
    const ScenRealForce* assigner = objective.GetAssigner();
    return assigner && assigner != &force && !assigner->IsResting() ? kSuperiorDriven : kFixedOne;
}

// When the rest ends: when the force must start getting ready, or when the weather changes,
// stretched by the commander; the scenario end when the weather holds.
KSDateTime GetRestEnd(const KSDateTime& change, int32_t slack, int32_t stretch) {
    const KSDateTime now = StaffNow();
    if (!IsSet(change) || change <= now)
        return StaffEndTime();
    if (slack > 0)
        return now + kStaffMinute + KSDuration(slack + stretch);
    return stretch >= 0 ? change + KSDuration(stretch) : change + kStaffMinute + KSDuration(stretch);
}

ScenTask* CreateRestOpportunityTask(ScenMissionPlan& plan, const ScenTask& task, const KSDateTime& end) {
    ScenTask* rest = TaskDoctrine::CreateStandingTask(plan, kTaskRest);
    if (!rest)
        return nullptr;
    rest->CopyLimitsFrom(task);
    rest->SetFormationFrom(*plan.GetObjectiveTask(), true, nullptr);
    rest->SetFormationType(kFormationInSitu);
    rest->SetEndMinutes(end - kStaffMinute);
    rest->ShiftTimes(task);
    rest->SetLocation(plan.GetForce()->GetLocation());
    return rest;
}

// The force's other plans that would start before the rest is over are given up.
void AbandonOverlappedPlans(ScenRealForce& force, const ScenMissionPlan& kept, const KSDateTime& restEnd) {
    ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return;
    std::vector<CPtr<ScenMissionPlan>> plans;
    for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (ScenMissionPlan* plan = entry.Get())
            plans.emplace_back(plan);
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        if (!opPlan->HasMissionPlan(plan))
            continue;
        const int32_t status = plan->GetStatus();
        const ScenTask* objective = plan->GetObjectiveTask();
        if (plan->GetForce() == &force && plan.Get() != &kept && status != ScenMissionPlan::kCompleted &&
            status != ScenMissionPlan::kAbandoned && objective && objective->GetStartTime() < restEnd)
            force.GetPlanScheduling().AbandonMission(*plan, kAbandonedToRest, 1);
    }
}
} // namespace

const ScenTask* TaskDoctrine::FindFirstTimed(std::initializer_list<const ScenTask*> tasks) {
    for (const ScenTask* task : tasks)
        if (task && task->IsHHourAfterStart())
            return task;
    return nullptr;
}

CKepFloat TaskDoctrine::GetNightRestFactor(const ScenDailyWeather* day, int32_t minutesToDaybreak) {
    const int32_t nightfall = day ? day->GetDarknessHour() : 0;
    const int32_t daybreak = day ? day->GetDaybreakHour() : 0;
    int32_t night = ((daybreak - nightfall + kHoursPerDay) % kHoursPerDay) * 60;
    if (night == 0)
        night = kUnknownNightMinutes;
    const int64_t left = std::max<int64_t>(minutesToDaybreak, 0) * CKepFloat::kOne / night;
    const int32_t share = static_cast<int32_t>(std::min<int64_t>(left, CKepFloat::kOne));
    return FixedRaw(kLeastNightShare + ((kNightShareSpan * share) >> CKepFloat::kFractionBits));
}

int32_t TaskDoctrine::CheckRestOpportunity(ScenTask& task, ScenMissionPlan* given) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = given ? given : task.GetMissionPlan();
    ForceGroupValues* values = task.GetForceGroupValues(false);
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenWeatherRegion* region = scenario ? scenario->GetWeatherRegion() : nullptr;
    if (!force || !values || !objective || !mission || !region || IsHeldFromRestByPlayer(*force))
        return kReassessContinue;
    const KSDateTime now = StaffNow();
    if (!IsQuiet(*force, *values, now) || plan->IsBossTaskOwn() ||
        IsEnemyNear(*force, task, values->personnel) ||
        IsDueAndNotThere(*force, task, *plan, values->personnel))
        return kReassessContinue;
    // A region without days has no light of its own to rest by.
    const bool day = !region->GetDays().empty() && region->IsClearDaylightNow();
    const bool night = !region->GetDays().empty() && region->IsDarkNow(now);
    if ((!day && !night) || HoldsOnOwnOrder(*mission))
        return kReassessContinue;
    const KSDateTime change = region->FindWeatherChange(now);
    const KSDateTime horizon = IsSet(change) && change > now ? change : StaffEndTime();
    CKepFloat weather;
    if (day) {
        weather = GetDayRestFactor((task.GetEndTime() - now).GetMinutes() + 1);
    } else {
        const KSDateTime sunrise = region->FindNextSunrise(now);
        const KSDateTime daybreak = IsSet(sunrise) && sunrise >= now ? sunrise : StaffEndTime();
        if (task.GetEndTime() <= daybreak)
            return kReassessContinue;
        weather = GetNightRestFactor(region->GetDayRecord(now), (daybreak - now).GetMinutes());
    }
    int32_t slack = 0;
    const CKepFloat hHour = GetHHourFactor(task, *plan, *values, *force, horizon, slack);
    const CKepFloat commander = ScaleByCommander(*force, *values);
    const CKepFloat chance = std::clamp(commander * hHour * GetSuperiorFactor(*objective, *force) * weather,
                                        CKepFloat(), kMostRestChance);
    if (KSRandom::Next() > chance)
        return kReassessContinue;
    const int32_t stretch =
        WholeTowardZero(FixedInterpolate(commander - kFixedHalf, kShortestStretch, kLongestStretch));
    const KSDateTime restEnd = GetRestEnd(change, slack, stretch);
    const KSDateTime end = std::min(restEnd, objective->GetEndTime() + kStaffMinute);
    if (end < now + kShortestRest)
        return kReassessContinue;
    ScenTask* rest = CreateRestOpportunityTask(*plan, task, end);
    if (!rest)
        return kReassessContinue;
    force->GetPlanScheduling().StartTask(plan, rest, 1);
    AbandonOverlappedPlans(*force, *plan, restEnd);
    force->SetReactionStatus(kReactionResting);
    return kReassessReplan;
}
