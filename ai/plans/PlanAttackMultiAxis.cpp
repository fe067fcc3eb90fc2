/*
 * Plans an attack along several axes, from counting the assault tasks to timing the options chosen
 * for them. The forces are split between assault and reserve, weighted tasks are created and
 * manned, and then either the planning stops there or attack options are worked out, scored and
 * given the tasks. The tasks of an option are laid out on the ground before the H-hour and the end
 * times are written. Weights must be settled before the forces are allocated, and tasks must be in
 * their options before layout and timing, since both work through the options. Several choices are
 * random draws, so the same situation can give different plans.
 */
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
// A full attack is worth this total weight, shared out over its assault tasks.
constexpr CKepFloat kFullAttackWeight = CKepFloat(5);
// Keeps the fire base below an assault task that it would otherwise outweigh.
constexpr CKepFloat kFireBaseWeightFactor = CKepFloat::FromRaw(3277);
constexpr CKepFloat kSupportingShare = CKepFloat::FromRaw(1352);
constexpr CKepFloat kSecondOptionChance = CKepFloat::FromRaw(1229);
constexpr CKepFloat kOverwhelmingOdds = CKepFloat(5);
// The odds at which an attack without comparison of options gets likelier.
constexpr CKepFloat kOddsBase = CKepFloat(3);
constexpr CKepFloat kOddsSpan = CKepFloat(15);
constexpr CKepFloat kLeastDirectChance = CKepFloat::FromRaw(205);
constexpr CKepFloat kMostDirectChance = CKepFloat::FromRaw(3891);
// The odds alone make a direct attack at most this likely.
constexpr CKepFloat kOddsDirectChance = CKepFloat::FromRaw(2048);
constexpr CKepFloat kBoldestCommander = CKepFloat::FromRaw(6144);
constexpr CKepFloat kCloseForceChance = CKepFloat::FromRaw(1024);
constexpr CKepFloat kMaxRateBoldness = CKepFloat::FromRaw(6144);
constexpr int32_t kCloseToObjective = 2000;
constexpr int32_t kGeneratedOptions = 3;

CKepFloat ForceRatio(ScenTask& mission) {
    return mission.GetSituation(false).forceRatioA;
}

// The strength a task's group brings to the assault, for the strongest-first order.
int32_t AssaultStrength(const CKepPtr<ScenTask>& task) {
    // A null task or one without group values counts as zero and so sorts behind those with
    // strength.
    const ForceGroupValues* values = task ? task->GetForceGroupValues(false) : nullptr;
    return values ? values->GetRangeValueA(0, 0) : 0;
}
} // namespace

// Returns 0 on success, and otherwise the code of the step that failed. The plan must have a
// mission task and a force, and there must be at least one force in the list, because the list's
// front is read and its size is a divisor.
int32_t PlanAttack::PlanMultiAxisAttack(ScenMissionPlan& plan, TaskVector& tasks, ScenForceGroup& manoeuvre,
                                        ScenTask*& reorg, ScenTask*& fireBase, const ForceVector& forces,
                                        bool& inPlace, const ScenForceGroup& fire) const {
    ScenTask& mission = *plan.GetMissionTask();
    ScenRealForce& hq = *plan.GetForce();
    const int32_t missionType = mission.GetTaskType();
    const KSPoint<int32_t> formingUp = GetGivenFormingUpPoint(mission, hq);
    const bool reports = hq.ReportsToPlayer();
    const bool given = formingUp != kNullLocation && !reports;
    const int32_t n = static_cast<int32_t>(forces.size());
    const AssaultCount count =
        CountAssaults(fireBase ? fireBase->GetPriority() : CKepFloat(), n, given || reports);
    // With a single assault there is nothing to divide or compare, so the task gets the full
    // weight and the lone force at the front of the list or the first of several. No option is
    // built and no H-hour is set on this path.
    if (count.assaults == 1) {
        ScenTask* task = CreateAxisAttackTask(plan, *forces.front(), missionType);
        if (task) {
            task->SetPriority(kFullAttackWeight);
            if (formingUp != kNullLocation)
                task->SetFirstPoint(formingUp);
            tasks.emplace_back(task);
        }
        AllocateAttackForces(plan, tasks, manoeuvre, true);
        return 0;
    }
    // A forming-up point settles the matter at once, and the random draw in ShouldConsiderOptions
    // is then not made.
    const bool wantOptions = formingUp != kNullLocation || ShouldConsiderOptions(plan, forces);
    const CKepFloat weight = kFullAttackWeight / CKepFloat(count.assaults);
    for (int32_t i = 0; i < count.assaults; ++i)
        if (ScenTask* task = CreateAxisAttackTask(plan, hq, missionType)) {
            task->SetPriority(weight);
            tasks.emplace_back(task);
        }
    ScenTask* supporting = nullptr;
    if (!given && !reports) {
        const KSPoint<int32_t> point = PlaceSupportPosition(plan);
        if (point != kNullLocation)
            supporting = MakeSupportingAttack(tasks, fireBase, weight, count.assaults, point);
    }
    // Done only when no force is held in reserve, and before the allocation so that the lowered
    // weight is in place for it.
    if (fireBase && count.reserve == 0)
        LowerFireBaseWeight(tasks, *fireBase);
    AllocateAttackForces(plan, tasks, manoeuvre, true);
    RemoveUnmannedTasks(plan, tasks, fireBase, fire, supporting);
    if (!wantOptions)
        return 0;

    std::vector<AttackOption> options(formingUp == kNullLocation ? kGeneratedOptions : 1);
    const CKepFloat share = kCommittedShare / CKepFloat(count.assaults);
    const KSDateTime earliest = GetNow() + KSDuration(1);
    // The assault must be over a minute before reorganisation starts or, without a reorganisation
    // task, a minute before the mission ends.
    const KSDateTime latest = (reorg ? reorg->GetStartTime() : mission.GetEndTime()) - KSDuration(1);
    const int32_t result = formingUp != kNullLocation
                               ? PlanAssaultFromGivenPoint(plan, options.front(), earliest, latest, share)
                               : PlanGeneratedOptions(plan, options, inPlace, earliest, latest, share);
    if (result != 0)
        return result;
    // Read after the planning step, which can shrink the list to one option or drop rejected ones.
    const bool compared = options.size() > 1;
    DistributeTasksToOptions(plan, options, tasks, fireBase, supporting);
    if (options.empty() || (options.front().GetTaskCount() == 0 && options.size() < 2))
        return kOptionFailure;
    // The random split can hand every task to the second option. That option then becomes the
    // primary and there is no secondary; otherwise the second counts only if it received tasks.
    AttackOption& primary = options.front().GetTaskCount() != 0 ? options[0] : options[1];
    AttackOption* secondary =
        &primary == &options[0] && compared && options[1].GetTaskCount() != 0 ? &options[1] : nullptr;
    LayOutOptionTasks(plan, primary, secondary);
    return TimeChosenOptions(plan, primary, secondary, reorg, supporting);
}

// The reserve share is the fire base's part of the combined weight. A fire base of 5 against the
// attack's 5 gives 0.5, so of six forces three stay back and three assault. When halved, the share
// is 0.25 and the reserve comes to 1.5 before rounding.
PlanAttack::AssaultCount PlanAttack::CountAssaults(CKepFloat fireBaseWeight, int32_t forces, bool halved) {
    CKepFloat share = fireBaseWeight / (kFullAttackWeight + fireBaseWeight);
    if (halved)
        share = share / CKepFloat(2);
    AssaultCount count;
    // One or two forces set no reserve here, and the cap at one less than the total leaves at
    // least one force to assault.
    if (forces > 2)
        count.reserve = std::min(RandomRound(CKepFloat(forces) * share), forces - 1);
    // If a single force is already more than the reserve share, all of them assault. With four
    // forces and a share of 0.2, one force is 0.25, so the count is four.
    count.assaults = CKepFloat(1) / CKepFloat(forces) > share ? forces : forces - count.reserve;
    return count;
}

int32_t PlanAttack::PlanGeneratedOptions(ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                         bool& inPlace, const KSDateTime& earliest, const KSDateTime& latest,
                                         CKepFloat share) const {
    const ScenTask& mission = *plan.GetMissionTask();
    const ScenRealForce& hq = *plan.GetForce();
    const ForceGroupValues* values = mission.GetForceGroupValues(false);
    if (!values)
        return kOptionFailure;
    const KSPoint<int32_t> location = mission.GetLocation();
    const int32_t reach = GetAssaultDistance(hq, location, *values);
    // When the objective is within assault reach of the force's present position, an assault from
    // there is tried first. Success cuts the list to that one option; failure falls through to the
    // generated ones.
    if (reach >= (location - hq.GetLocation()).GetLength()) {
        inPlace = PlanAssaultInPlace(plan, options.front(), earliest, latest, share) == 0;
        if (inPlace) {
            options.resize(1);
            return 0;
        }
    }
    const int32_t result = GenerateAttackOptions(plan, options, reach, earliest, latest, share);
    if (result != 0)
        return result;
    // This can empty the list and still return 0; the caller checks for that after distributing
    // the tasks.
    std::erase_if(options, [](const AttackOption& option) { return option.IsRejected(); });
    return 0;
}

// The chance worked out here is that of attacking directly, so a high value makes a comparison
// less likely. A mission with an H-hour window goes straight to comparing.
bool PlanAttack::ShouldConsiderOptions(ScenMissionPlan& plan, const ForceVector& forces) const {
    ScenTask& mission = *plan.GetMissionTask();
    if (mission.HasHHourWindow())
        return true;
    const ScenRealForce& hq = *plan.GetForce();
    const ScenCommander* commander = hq.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating2() : CKepFloat();
    const CKepFloat boldness = FixedInterpolate(rating, kFixedHalf, kBoldestCommander);
    const CKepFloat rate = mission.GetMoveRate() == kMoveRateMax ? kMaxRateBoldness : CKepFloat(1);
    // Boldness and the maximum move rate multiply the force ratio. Adjusted odds of 3 put the
    // fraction at zero, and odds of 9 put it at 6/15, or 0.4.
    const CKepFloat odds = ForceRatio(mission) * (boldness * rate);
    CKepFloat chance =
        FixedInterpolate((odds - kOddsBase) / kOddsSpan, kLeastDirectChance, kOddsDirectChance);
    const KSPoint<int32_t> location = mission.GetLocation();
    const int32_t distance = (location - hq.GetLocation()).GetLength();
    for (const CKepPtr<ScenRealForce>& force : forces) {
        const int32_t away = force ? (location - force->GetLocation()).GetLength() : distance;
        // Each close force raises the chance of a direct attack. With the headquarters 6000 away,
        // a force at 2500 counts because it is under half that distance; with the headquarters
        // 3000 away, one at 1900 counts by the fixed limit. A null force is given the
        // headquarters' own distance.
        if (away < kCloseToObjective || away < distance / 2)
            chance += kCloseForceChance;
    }
    chance = std::clamp(chance, kLeastDirectChance, kMostDirectChance);
    return !(KSRandom::Next() <= chance);
}

// Turns the first task that is not the fire base into the supporting attack and gives the rest
// their new weight. Returns null if there is no such task.
ScenTask* PlanAttack::MakeSupportingAttack(const TaskVector& tasks, const ScenTask* fireBase,
                                           CKepFloat weight, int32_t assaults,
                                           const KSPoint<int32_t>& point) {
    const CKepFloat share = weight * kSupportingShare;
    // The others give up a little too. With a weight of 2.5, two assaults and a share of 0.8, the
    // rest get 2.5 - 0.4 = 2.1.
    const CKepFloat rest = weight - share / CKepFloat(assaults);
    ScenTask* supporting = nullptr;
    for (const CKepPtr<ScenTask>& handle : tasks) {
        ScenTask* task = handle.Get();
        if (!task || task == fireBase)
            continue;
        if (supporting) {
            task->SetPriority(rest);
            continue;
        }
        supporting = task;
        task->SetTaskType(kTaskProbe);
        task->SetPlanTaskType(kSupportingAttackTask);
        task->SetLocation(point);
        task->SetPriority(share);
    }
    return supporting;
}

void PlanAttack::LowerFireBaseWeight(const TaskVector& tasks, ScenTask& fireBase) {
    CKepFloat lowest = fireBase.GetPriority();
    for (const CKepPtr<ScenTask>& handle : tasks) {
        const ScenTask* task = handle.Get();
        // The comparison is with the already reduced value, so a second task of equal weight does
        // not reduce it again. A fire base lighter than the assault tasks keeps its weight.
        if (task && task != &fireBase && task->GetPriority() < lowest)
            lowest = task->GetPriority() * kFireBaseWeightFactor;
    }
    if (lowest < fireBase.GetPriority())
        fireBase.SetPriority(lowest);
}

void PlanAttack::DistributeTasksToOptions(ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                          const TaskVector& tasks, const ScenTask* fireBase,
                                          const ScenTask* supporting) const {
    if (options.empty())
        return;
    ScenTask& mission = *plan.GetMissionTask();
    const auto live = std::count_if(options.begin(), options.end(),
                                    [](const AttackOption& option) { return !option.IsRejected(); });
    AttackOption* second = nullptr;
    if (live >= 2) {
        if (const ForceGroupValues* values = mission.GetForceGroupValues(false))
            ScoreOptions(plan, options, *values);
        std::stable_sort(options.begin(), options.end(), CompareAttackOptions);
        // Taken after the sort, because sorting moves the options about within the vector.
        second = &options[1];
    }
    // The attack is split over two options only when the force ratio is above 5 and the mission is
    // not at the maximum move rate.
    const bool mayDivide =
        second && mission.GetMoveRate() != kMoveRateMax && ForceRatio(mission) > kOverwhelmingOdds;
    for (const CKepPtr<ScenTask>& handle : tasks) {
        ScenTask* task = handle.Get();
        // The fire base and the supporting attack stay outside the options, so layout and
        // option-wide timing do not reach them.
        if (!task || task == fireBase || task == supporting)
            continue;
        AttackOption& chosen =
            mayDivide && KSRandom::Next() <= kSecondOptionChance ? *second : options.front();
        chosen.AddTask(task);
        // An option with a single task skips the layout, so this point stands; for two or more the
        // layout replaces it.
        task->SetFirstPoint(chosen.GetFormingUpPoint());
    }
}

void PlanAttack::LayOutOptionTasks(ScenMissionPlan& plan, AttackOption& primary,
                                   AttackOption* secondary) const {
    for (AttackOption* option : {&primary, secondary}) {
        if (!option || option->GetTaskCount() < 2)
            continue;
        // The layouts place tasks in list order, so this puts the strongest in the lead. Equal
        // strengths keep their order.
        std::stable_sort(option->GetTasks().begin(), option->GetTasks().end(),
                         [](const CKepPtr<ScenTask>& a, const CKepPtr<ScenTask>& b) {
                             return AssaultStrength(a) > AssaultStrength(b);
                         });
        if (ChooseAttackInDepth(plan, option->GetTaskCount()))
            LayOutInDepth(plan, *option);
        else
            LayOutLineAbreast(plan, *option);
    }
}

bool PlanAttack::ChooseAttackInDepth(ScenMissionPlan& plan, int32_t count) const {
    const CKepFloat ratio = ForceRatio(*plan.GetMissionTask());
    // More than two tasks or overwhelming odds go line abreast. Below that the chance of depth
    // rises with the ratio: 1 gives a fraction of zero and 3 gives 0.5.
    if (count > 2 || ratio >= kOverwhelmingOdds)
        return false;
    const CKepFloat chance =
        FixedInterpolate((ratio - CKepFloat(1)) / CKepFloat(4), CKepFloat(), CKepFloat(1), 1);
    return KSRandom::Next() <= chance;
}

int32_t PlanAttack::TimeChosenOptions(ScenMissionPlan& plan, const AttackOption& primary,
                                      const AttackOption* secondary, ScenTask* reorg,
                                      ScenTask* supporting) const {
    ScenTask& mission = *plan.GetMissionTask();
    KSDateTime hHour = mission.GetObjectiveTime();
    // If the mission has no H-hour after its start, the later of the two options' earliest hours
    // is taken, so that both can be ready for it.
    if (!mission.IsHHourAfterStart()) {
        hHour = primary.GetEarliestHHour();
        if (secondary)
            hHour = KSDateTime::Later(hHour, secondary->GetEarliestHHour());
        mission.SetHHourMinutes(hHour);
    }
    primary.SetTasksHHour(hHour);
    KSDateTime assaultEnd = primary.GetAssaultEnd(hHour) + KSDuration(1);
    if (secondary) {
        secondary->SetTasksHHour(hHour);
        assaultEnd = KSDateTime::Later(assaultEnd, secondary->GetAssaultEnd(hHour) + KSDuration(1));
    }
    if (!reorg)
        return 0;
    // By now the H-hour has already been written to the mission and the option tasks, and
    // returning kNoPlan does not undo that.
    if (assaultEnd > reorg->GetEndTime())
        return kNoPlan;
    // End minutes are inclusive, hence the added minute: 10:00 to 10:29 is 30 minutes. It must be
    // worked out before the start is overwritten below.
    const KSDuration reorgDuration = (reorg->GetEndTime() + KSDuration(1)) - reorg->GetStartTime();
    reorg->SetStartMinutes(assaultEnd);
    reorg->SetHHourMinutes(assaultEnd);
    const KSDateTime end = assaultEnd + reorgDuration - KSDuration(1);
    // Ends only move earlier. With that 30-minute task, an assault over at 09:40 brings the end to
    // 10:09 for mission, reorganisation and assault tasks alike. One over at 10:05 would give
    // 10:34, so 10:29 stays and the reorganisation is shortened.
    if (!(end < reorg->GetEndTime()))
        return 0;
    mission.SetEndMinutes(end);
    reorg->SetEndMinutes(end);
    primary.SetTasksEnd(end);
    if (secondary)
        secondary->SetTasksEnd(end);
    // Set separately because the supporting attack belongs to neither option.
    if (supporting)
        supporting->SetEndMinutes(end);
    return 0;
}
