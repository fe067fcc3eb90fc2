#include "ai/tasks/TaskDoctrine.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <cstdint>

namespace {
// The route check's answer when the way to the task's target is lost.
constexpr int32_t kMoveTargetLost = 1;
constexpr CKepFloat kShortestCommanderFactor = CKepFloat::FromRaw(3072);
constexpr CKepFloat kLongestCommanderFactor = CKepFloat::FromRaw(5120);
const KSDuration kLeastOwnDelay(5);
const KSDuration kLeastSuperiorDelay(10);
constexpr int32_t kMostLossPercent = 50;
constexpr int32_t kRecoveryMinutes = 10;
constexpr int32_t kRecoveryMinutesPerPercent = 5;

// Codes 2, 3 (no supply for the move), 4 (the route check failed) and 6 (a routing force that may
// not move on, or a retreating one with the enemy too close) keep the force where it stands.
bool DefendsWhenStopped(int32_t reason) {
    return reason == 2 || reason == 3 || reason == 4 || reason == 6;
}

// A new task event of the kind in the task's database, bound to the task and due a minute from
// now; null without database or scenario. The caller sets its fields and queues it.
template <class Event>
CKepPtr<Event> AttachNewEvent(ScenTask& task) {
    CKepDatabase* database = task.GetDatabase();
    if (!database || !ScenScenario::Get())
        return nullptr;
    CKepPtr<Event> event = new Event;
    database->Add(event);
    event->AttachToForce(task);
    return event;
}

void Queue(ScenEvent* event) {
    if (event)
        ScenScenario::Get()->ScheduleEvent(event);
}

// Rallies the force is waiting for are called off when it falls back or breaks anew; the one
// running now stays.
void CancelRoutRecovery(ScenRealForce& force) {
    for (bool removed = true; removed;) {
        removed = false;
        for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents()) {
            ScenEvent* event = entry.Get();
            if (event && event->GetEventType() == ScenEvent::kTypeRoutRecovery && !event->IsExecuting()) {
                event->Remove();
                removed = true;
                break;
            }
        }
    }
}

// Where a retreating force falls back to: the cheapest cell within the reach, and on the way to it
// as far as the force can go along the straight line; its own location when there is nowhere.
KSPoint<int32_t> ChooseFallbackPoint(const ScenRealForce& force, int32_t reach) {
    const ScenSide* side = force.GetSide();
    const GridLoc own(force.GetLocation());
    GridLoc cell = own;
    if (side)
        side->GetPlannerIntel().ChooseCell(cell, reach, force, nullptr, false, 0, kNullLocation, true);
    if (cell == own)
        return force.GetLocation();
    KSPoint<int32_t> point = cell.GetCentre();
    ScenRoute::CutBackToPassable(force.GetEstabForceType(), force.GetLocation(), point, false);
    return point;
}

// The force's recent losses as a whole percentage of its men, at most 50; a force without men has
// lost them all.
int32_t GetRecentLossPercent(const ScenRealForce& force) {
    if (force.GetCount() <= 0)
        return kMostLossPercent;
    const int64_t percent =
        (int64_t{force.GetRecentCasualties().GetRaw()} * 100 / force.GetCount()) >> CKepFloat::kFractionBits;
    return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, kMostLossPercent));
}

// Brings the force's next reassessment forward to the interval scaled by the commander's rating
// and the factor, never nearer than the floor.
void BringReassessmentForward(ScenRealForce& force, KSDuration interval, const ScenRealForce& rated,
                              CKepFloat factor, KSDuration floor) {
    const ScenCommander* commander = rated.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating4() : CKepFloat();
    const CKepFloat scale = FixedInterpolate(rating, kShortestCommanderFactor, kLongestCommanderFactor, 1);
    const KSDuration delay = std::max(interval * scale * factor, floor);
    const KSDateTime due = ScenScenario::Now() + delay;
    const CPtr<ScenEvent> reassessment = force.FindReassessTaskEvent();
    if (reassessment && reassessment->GetTime() > due)
        reassessment->Reschedule(due);
}
} // namespace

void TaskDoctrine::StartMove(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return;
    int32_t reason = 0;
    CKepFloat needed;
    CKepPtr<ScenCrossingPoint> crossing;
    if (task.CheckExecutable(reason, crossing, needed, task.GetMoveRate())) {
        force->SetSupplyLevelB(force->GetFuel() - needed);
        CKepPtr<ScenMoveEvent> move = AttachNewEvent<ScenMoveEvent>(task);
        if (move)
            move->SetDestination(task.GetPendingStepEnd());
        Queue(move);
    } else if (reason == kMoveTargetLost) {
        force->GetPlanScheduling().VerifyTaskTarget(&task, reason, force, nullptr);
    } else if (DefendsWhenStopped(reason)) {
        ScheduleDefendEvent(task);
    }
}

void TaskDoctrine::ReportRoutAndWithdraw(ScenTask& task, int32_t status, int32_t radius) const {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return;
    const int32_t before = force->GetRoutStatus();
    if (status == kRoutRouting && before != kRoutRouting)
        force->MarkRoutStart();
    force->SetRoutStatus(status);
    CancelRoutRecovery(*force);
    if (status == kRoutRouting) {
        force->SetFormation(kFormationMob);
        force->SetFallbackPoint(force->GetLocation());
        StartMove(task);
        if (before != kRoutRouting && before != kRoutRoutRecovery)
            ReportRouting(force);
    } else if (status == kRoutRetreating) {
        const KSPoint<int32_t> fallback =
            ChooseFallbackPoint(*force, radius != 0 ? radius : GetGridCellSize());
        force->SetFallbackPoint(fallback);
        if (fallback == force->GetLocation()) {
            force->SetRoutStatus(kRoutRetreatRecovery);
            const int32_t minutes =
                kRecoveryMinutes + kRecoveryMinutesPerPercent * GetRecentLossPercent(*force);
            ScheduleRoutRecoveryEvent(task, KSDuration(minutes));
            ScheduleDefendEvent(task);
        } else {
            StartMove(task);
        }
    }
    if (force->IsOnMap())
        HastenSuperiorReassessment(*force, kSuperiorHaste);
}

void TaskDoctrine::HastenReassessment(ScenRealForce& force, CKepFloat factor) {
    if (!force.IsStatic())
        BringReassessmentForward(force, GetEchelonReassessInterval(force), force, factor, kLeastOwnDelay);
}

void TaskDoctrine::HastenSuperiorReassessment(ScenRealForce& force, CKepFloat factor) {
    ScenRealForce* superior = force.GetSuperiorInCommand();
    if (superior && !superior->IsStatic() && superior->IsOnMap())
        BringReassessmentForward(*superior, GetEchelonReassessInterval(*superior), force, factor,
                                 kLeastSuperiorDelay);
}

int32_t TaskDoctrine::ResumeIfHalted(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    if (force && force->GetRoutStatus() == kRoutHalted)
        force->ResumeFromHalt();
    return kReassessContinue;
}

void TaskDoctrine::ScheduleDefendEvent(ScenTask& task) {
    Queue(AttachNewEvent<ScenDefendEvent>(task));
}

void TaskDoctrine::ScheduleBombardEvent(ScenTask& task, KSDuration duration) {
    CKepPtr<ScenBombardEvent> event = AttachNewEvent<ScenBombardEvent>(task);
    if (event)
        event->SetDuration(duration);
    Queue(event);
}

void TaskDoctrine::ScheduleFireEvent(ScenTask& task, ScenRealForce* target, const KSPoint<int32_t>& aim,
                                     CKepFloat weight) {
    CKepPtr<ScenFireEvent> event = AttachNewEvent<ScenFireEvent>(task);
    if (event) {
        event->SetTarget(target);
        event->SetAimPoint(aim);
        event->SetFireFactor(weight);
    }
    Queue(event);
}

void TaskDoctrine::ScheduleRoutRecoveryEvent(ScenTask& task, KSDuration recovery) {
    CKepDatabase* database = task.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepPtr<ScenRoutRecoveryEvent> event = new ScenRoutRecoveryEvent;
    database->Add(event);
    event->SetForce(task.GetSubjectForce());
    event->SetTime(scenario->GetCurrentTime() + recovery);
    scenario->ScheduleEvent(event);
}
