/*
 * Fills a task's situation record from its force group, the group's summed values, the subject,
 * the formation, the mission and the side's knowledge of the enemy. Update runs the helpers in a
 * set order, because some read what earlier ones wrote: the reaction search looks in the attackers
 * list, and the enemy comparison uses the force rating. The helpers write straight into the
 * record, so a step skipped for want of a group, subject or values leaves the defaults from Reset.
 * The pressure tests and the comparison draw random numbers, so two runs on the same state can
 * differ.
 */
#include "ai/planning/ForceRating.h"
#include "ai/planning/ForceRatios.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// How the rating and a fresh draw colour the force ratios the task's staff perceives.
constexpr CKepFloat kLeastConfidence = CKepFloat::FromRaw(2867);
constexpr CKepFloat kMostConfidence = CKepFloat::FromRaw(5325);
constexpr CKepFloat kLeastChance = CKepFloat::FromRaw(3686);
constexpr CKepFloat kMostChance = CKepFloat::FromRaw(4506);
// A force that moved within this long still counts as moving.
const KSDuration kRecentMove(5);

// Before the battle starts nobody attacks or reacts.
bool HasStarted() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario && ScenScenario::NowOrStart() >= scenario->GetStartTime();
}

// Times compared as an unsigned count of minutes: a time in the future counts as long ago.
bool IsWithin(const KSDateTime& later, const KSDateTime& earlier, const KSDuration& span) {
    // If the earlier time is really 3 minutes ahead, the difference of -3 becomes 4294967293 and
    // fails against any ordinary span.
    return static_cast<uint32_t>((later - earlier).GetMinutes()) <= static_cast<uint32_t>(span.GetMinutes());
}

// Any rout status but normal is enough, a halt included, while reorganising or resting alone is
// not a reaction here, though CountGuard counts both.
bool IsReacting(const ScenRealForce& force) {
    const int32_t reaction = force.GetReactionStatus();
    return force.GetRoutStatus() != kRoutNormal || reaction == kReactionBunkeringDown ||
           reaction == kReactionWithdrawing;
}

// Null when the task, its plan or the plan's mission task is missing, so callers can pass a unit's
// current task unchecked and test only the result.
const ScenTask* MissionTaskOf(const ScenTask* task) {
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    return plan ? plan->GetMissionTask() : nullptr;
}

bool IsAttacking(const ScenRealForce& force) {
    return force.IsMissionTaskType(kTaskAttack) || force.IsMissionTaskType(kTaskProbe);
}

bool IsSupportClass(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    // A force without an establishment entry is taken as line, so it never answers as support.
    const int32_t combatClass = estab ? estab->GetFigures().combatClass : kCombatLine;
    return combatClass == kCombatLineSupport || combatClass == kCombatSupport || combatClass == kCombatBase;
}

// Leaves attackerCount alone: the caller raises that for direct sub-units only, so the attackers
// list can be longer than the count.
void TakeAttacker(ScenForceSituation& situation, ScenRealForce& force, const ScenTask& mission) {
    situation.attackers.emplace_back(&force);
    situation.latestAttackEnd = std::max(situation.latestAttackEnd, mission.GetEndTime());
}

// The group's direct sub-units that attack or probe, and the units of their missions' groups in
// this group that do.
bool FindAttackers(ScenForceSituation& situation, const ScenForceGroup& group, const ScenRealForce* subject) {
    bool found = false;
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        const ScenTask* mission = unit ? MissionTaskOf(unit->GetCurrentTask()) : nullptr;
        if (!mission)
            continue;
        if (IsAttacking(*unit)) {
            ++situation.attackerCount;
            TakeAttacker(situation, *unit, *mission);
            found = true;
            continue;
        }
        // Reached only when the direct sub-unit is not itself attacking; its mission's group is
        // then searched one level down, through that group's own direct sub-units.
        const ScenForceGroup* missionGroup = mission->GetForceGroup();
        if (!missionGroup)
            continue;
        for (const CKepIDPtr<ScenRealForce>& inner : missionGroup->GetDirectSubUnits()) {
            ScenRealForce* member = inner.Get();
            const ScenTask* memberMission = member ? MissionTaskOf(member->GetCurrentTask()) : nullptr;
            // A mission's group may hold forces from outside this group, so membership is checked
            // again, and the subject is left out so that its own attack does not count as one by
            // its units.
            if (memberMission && member != subject && group.Contains(member) && IsAttacking(*member)) {
                TakeAttacker(situation, *member, *memberMission);
                found = true;
            }
        }
    }
    return found;
}

bool IsAttacker(const ScenForceSituation& situation, const ScenRealForce* force) {
    return std::any_of(situation.attackers.begin(), situation.attackers.end(),
                       [force](const CPtr<ScenRealForce>& attacker) { return attacker.Get() == force; });
}

// A reacting direct sub-unit ends the search; a reacting unit of a sub-unit's task group in this
// group answers too, but the search goes on.
bool FindReactingUnit(ScenForceSituation& situation, const ScenForceGroup& group,
                      const ScenRealForce* subject) {
    bool found = false;
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        const ScenRealForce* unit = entry.Get();
        const ScenTask* task = unit ? unit->GetCurrentTask() : nullptr;
        if (!task)
            continue;
        if (IsReacting(*unit)) {
            // Relies on FindAttackers having filled the list first. As the search ends here,
            // attackerReacting speaks only for the first reacting direct sub-unit, and a reacting
            // inner member never sets it.
            if (IsAttacker(situation, unit))
                situation.attackerReacting = true;
            return true;
        }
        const ScenForceGroup* taskGroup = task->GetForceGroup();
        if (!taskGroup)
            continue;
        for (const CKepIDPtr<ScenRealForce>& inner : taskGroup->GetDirectSubUnits()) {
            const ScenRealForce* member = inner.Get();
            if (member && member != subject && group.Contains(member) && member->GetCurrentTask() &&
                IsReacting(*member))
                found = true;
        }
    }
    return found;
}

void CountFormation(ScenForceSituation& situation, const ScenTask& task) {
    if (const ScenForceFormation* formation = task.GetFormation())
        for (const auto& entry : formation->GetSubGroups()) {
            const ScenFormationSubGroup* guard = entry.Get();
            const ScenRealForce* subject = guard ? guard->GetSubject() : nullptr;
            // Roles from kRoleLineFiller upward are left out of guardCount too, so they do not
            // dilute the disorder ratio.
            if (subject && guard->GetRole() < kRoleLineFiller)
                situation.CountGuard(*subject);
        }
    situation.FinishDisorder();
}

void TestGroup(ScenForceSituation& situation, const ForceGroupValues& values, bool assault) {
    // Without fire in the last minute the three flags stay false and nothing is drawn. Otherwise
    // each pressure gets its own draw, even when an earlier one has passed, so one kind of fire
    // can register while another does not.
    if (IsWithin(ScenScenario::NowOrStart(), values.lastFiredAt, kOneMinute)) {
        situation.groupUnderFireA = ScenForceSituation::TestFirePressure(values.meanFirePressure, assault);
        situation.groupUnderFireB = ScenForceSituation::TestFirePressure(values.meanBombardPressure, assault);
        situation.groupUnderFireC = ScenForceSituation::TestFirePressure(values.meanAirPressure, assault);
    }
    // Losses and strength are judged whether or not the group was fired on lately; the contact
    // queries need them together with a fire flag.
    situation.groupTakingLosses = ScenForceSituation::IsTakingLosses(values.casualties, values.personnel);
    situation.groupHasCombatPower = ScenForceSituation::HasCombatPower(values.combatPower, values.personnel);
}

void TestSubject(ScenForceSituation& situation, const ScenRealForce& subject, bool assault) {
    situation.subjectTakingLosses =
        ScenForceSituation::IsTakingLosses(subject.GetRecentCasualties(), subject.GetCount());
    const auto power = static_cast<uint16_t>(EstimateCombatPowerAt(subject.GetLocation(), subject));
    situation.subjectHasCombatPower = ScenForceSituation::HasCombatPower(power, subject.GetCount());
    if (WasRecentlyUnderIndirectFire(subject)) {
        situation.subjectUnderFireA =
            ScenForceSituation::TestFirePressure(subject.GetFirePressure(), assault);
        situation.subjectUnderFireB =
            ScenForceSituation::TestFirePressure(subject.GetBombardPressure(), assault);
        situation.subjectUnderFireC = ScenForceSituation::TestFirePressure(subject.GetAirPressure(), assault);
    }
    // A subject without a current task does not count as reacting, whatever its rout status, the
    // same rule the unit search applies.
    situation.subjectReacting = HasStarted() && subject.GetCurrentTask() && IsReacting(subject);
    // The added minute makes the unsigned difference zero, not huge, for a move stamped one minute
    // ahead of now, so that move still counts as recent. It also shortens the look back by a
    // minute.
    situation.subjectMovedRecently = IsWithin(ScenScenario::NowOrStart() + kOneMinute,
                                              subject.GetTimeStamp(ScenRealForce::kLastMove), kRecentMove);
    situation.subjectIsSupportClass = IsSupportClass(subject);
}
// The enemy the side knows of in the cells the task targets; cells gathered along a way share
// their blocks, which count once.
IntelStrengthSummary SumTargetedEnemy(ScenTask& task) {
    IntelStrengthSummary enemy;
    const ScenRealForce* subject = task.GetSubjectForce();
    const ScenSideIntel* grid = subject ? subject->GetSideIntel() : nullptr;
    // Without a subject or side intelligence the summary stays as constructed, and the ratios are
    // still worked out against it.
    if (!grid)
        return enemy;
    const TargetedSuperGridCache& targeted = task.GetTargetedSuperGrids(false);
    grid->SumAlongPoints(targeted.GetCells(), enemy, targeted.IsAlongRoute());
    return enemy;
}

void RateForce(ScenForceSituation& situation, const ScenTask& task) {
    situation.forceRating = GetForceRatingInSituation(task);
    // The limit is tested on the mission task, not on the task itself, and with the rating just
    // stored above. Without a mission the flag stays false.
    if (const ScenTask* mission = MissionTaskOf(&task))
        situation.lossLimitExceeded = TaskDoctrine::IsCasualtyLimitExceeded(*mission, situation.forceRating);
}

void CompareWithEnemy(ScenForceSituation& situation, ScenTask& task, const ForceGroupValues& values) {
    const IntelStrengthSummary enemy = SumTargetedEnemy(task);
    // One draw serves both ratios, so they are shaded alike. Raw values are 4096ths, so the rating
    // gives about 0.7 to 1.3 and the draw about 0.9 to 1.1, together 0.63 to 1.43. An estimate of
    // 3 to 1 can thus be perceived as 1.89, which IsPressed treats as short of two to one.
    const CKepFloat confidence = FixedInterpolate(situation.forceRating, kLeastConfidence, kMostConfidence) *
                                 FixedInterpolate(KSRandom::Next(), kLeastChance, kMostChance);
    const CKepFloat all(1);
    situation.forceRatioA = EstimateForceRatio(values, enemy, all, all) * confidence;
    situation.forceRatioB = EstimateForceRatioAssumed(values, enemy, all, all) * confidence;
}
} // namespace

void ScenForceSituation::Update() {
    Reset();
    ScenTask& task = GetTask();
    const bool assault = task.GetTaskType() == kTaskAssault;
    const ScenForceGroup* group = task.GetForceGroup();
    const ScenRealForce* subject = group ? group->GetSubject() : nullptr;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (values)
        TestGroup(*this, *values, assault);
    // Before the start, attackUnderway and unitReacting keep the false that Reset gave them, and
    // the attackers list stays empty.
    if (group && HasStarted()) {
        attackUnderway = FindAttackers(*this, *group, subject);
        unitReacting = FindReactingUnit(*this, *group, subject);
    }
    // Runs even without a group or formation; with no guards counted, the disorder ratio keeps its
    // default.
    CountFormation(*this, task);
    if (subject)
        TestSubject(*this, *subject, assault);
    taskHHourAfterStart = task.IsHHourAfterStart();
    taskHHourAhead = task.IsHHourAhead();
    if (const ScenTask* mission = MissionTaskOf(&task)) {
        missionHHourAfterStart = mission->IsHHourAfterStart();
        missionHHourAhead = mission->IsHHourAhead();
    }
    // Must come before the comparison, which would otherwise shade its ratios with the default
    // rating of one half.
    RateForce(*this, task);
    if (values)
        CompareWithEnemy(*this, task, *values);
}
