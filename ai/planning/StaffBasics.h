#pragma once

#include "foundation/FixedMath.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

// The staff's sense of time (the game minute it plans in, what counts as now) and of a task's
// strength.

// The zero date-time: no time given.
inline const KSDateTime kNoTime = KSDateTime::FromMinutes(0);
inline const KSDuration kStaffMinute{1};
// A force that gives up or falls back has its superior look at the situation twice as soon.
inline constexpr CKepFloat kHastenedReassessment = CKepFloat::FromRaw(CKepFloat::kOne / 2);

inline KSDateTime StaffNow() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

inline KSDateTime StaffEndTime() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetEndTime() : KSDateTime();
}

// A task or plan starting no later than the next minute counts as starting now.
inline bool StartsNow(const KSDateTime& start, const KSDateTime& now) {
    return start <= now + kStaffMinute;
}

// Current or Future and not over.
inline bool IsLiveTask(const ScenTask& task, const KSDateTime& now) {
    return (task.GetStatus() == kTaskCurrent || task.GetStatus() == kTaskFuture) && task.GetEndTime() > now;
}

// The personnel of the task's group, 0 without one.
inline int32_t GetTaskPersonnel(const ScenTask& task) {
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

// Whether every direct sub-unit of the group that is on the map and in good order stands nearer the
// place than the reach: one that has broken or gone is not waited for.
inline bool AreSubUnitsNear(const ScenForceGroup& group, const KSPoint<int32_t>& place, int32_t reach) {
    return std::ranges::all_of(group.GetDirectSubUnits(), [&](const CKepIDPtr<ScenRealForce>& entry) {
        const ScenRealForce* unit = entry.Get();
        return !unit || !unit->IsOnMap() || !IsInGoodOrder(unit->GetRoutStatus()) ||
               (unit->GetLocation() - place).IsShorterThan(reach);
    });
}

// The preference a human player without staff support set for what his forces decide alone; 0
// for a force under the staff or a computer player.
inline int32_t GetUnstaffedPreference(const ScenRealForce& force,
                                      int32_t (ScenHumanPlayer::*preference)() const) {
    const ScenHumanPlayer* player = force.GetHumanPlayer();
    if (!player || player->GetStaffSupport() != ScenHumanPlayer::kNoStaffSupport)
        return 0;
    return (player->*preference)();
}

inline void RecordStartStrength(ScenTask& task) {
    task.SetStartStrength(GetTaskPersonnel(task));
}

// The task takes the order's formation: its type, frontage, depth and sizing, and its facing.
inline void TakeFormationFrom(ScenTask& task, const ScenTask& order, bool withFacing = true,
                              bool withShape = true) {
    if (withShape) {
        task.SetFormationType(order.GetFormationType());
        task.SetFrontage(order.GetStoredFrontage());
        task.SetDepth(order.GetStoredDepth());
        task.SetFullDepth(order.GetFullDepth());
    }
    if (withFacing)
        task.SetFacing(order.GetFacing());
}

// One of the force's commander's ratings; a force without a commander is led by an average one.
inline CKepFloat GetCommanderRating(const ScenRealForce& force, CKepFloat (ScenCommander::*rating)() const) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? (commander->*rating)() : CKepFloat::FromRaw(CKepFloat::kOne / 2);
}

// 1.5 for the worst rating down to 0.5 for the best: how much longer the staff takes under the
// force's commander.
inline CKepFloat GetCommanderDelayFactor(const ScenRealForce& force,
                                         CKepFloat (ScenCommander::*rating)() const) {
    return FixedInterpolate(GetCommanderRating(force, rating), CKepFloat::FromRaw(CKepFloat::kOne / 2),
                            CKepFloat::FromRaw(CKepFloat::kOne * 3 / 2), 1);
}
