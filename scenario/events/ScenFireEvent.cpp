/*
 * Resolves a minute of fire by a force and, where the aim calls for it, queues a turn or a change
 * of formation. Perform gathers the task's orders with the stored aim point and fire factor, lets
 * FireResolution take aim, then fires. ReactToFire only schedules the reaction as an event of its
 * own, so the shot of this minute does not wait for it.
 */
#include "scenario/events/ScenFireEvent.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/FireResolution.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/events/ScenChangeFormationEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <optional>

KEP_IMPLEMENT_PERSISTENT(ScenFireEvent, ScenFireEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kFireExertion = CKepFloat::FromRaw(3072);
// The icon of a force that could not fire this minute.
constexpr int32_t kIdleAnimationState = 2;

// Queues the force's change of formation or facing, due at the time.
template <class Change>
void ScheduleFor(const CKepPtr<Change>& event, ScenRealForce& force, const KSDateTime& due,
                 ScenScenario& scenario) {
    event->SetForce(&force);
    // The time must be set before queueing, because the queue takes an event's order once, when it
    // is queued.
    event->SetTime(due);
    scenario.ScheduleEvent(event);
}
} // namespace

void ScenFireEvent::Serialize(CKepArchive& archive) {
    // Storing and reading share this sequence, so a change to it changes the saved form.
    ScenTaskEvent::Serialize(archive);
    archive.SerializeStorable(m_target);
    archive.SerializeStorable(m_aimPoint);
    m_fireFactor.Serialize(archive);
}

CKepFloat ScenFireEvent::GetExertion() const {
    // A rate-of-fire factor of 2, for example, gives an exertion of 1.5 (3072 raw is 0.75).
    return kFireExertion * GetRateOfFireFactor();
}

ScenRealForce* ScenFireEvent::GetTarget() const {
    return m_target.Get();
}

void ScenFireEvent::SetTarget(ScenRealForce* target) {
    StoreField(m_target, target);
}

void ScenFireEvent::SetAimPoint(const KSPoint<int32_t>& point) {
    StoreField(m_aimPoint, point);
}

void ScenFireEvent::SetFireFactor(CKepFloat factor) {
    StoreField(m_fireFactor, factor);
}

void ScenFireEvent::Perform() {
    // The task and the force must both exist by the time this runs.
    const ScenTask& task = *GetTask();
    FireResolution::Orders orders;
    orders.taskType = task.GetTaskType();
    orders.rateOfFire = task.GetRateOfFire();
    orders.aimPoint = m_aimPoint;
    orders.fireFactor = m_fireFactor;
    ScenRealForce& firer = *GetForce();
    FireResolution fire(firer, GetTarget(), orders);
    // Aiming comes before firing, and an empty result means there is no side to react to; the
    // force fires in either case.
    if (const std::optional<int32_t> side = fire.TakeAim())
        ReactToFire(fire, *side);
    if (!fire.Fire())
        firer.SetAnimationState(kIdleAnimationState);
}

void ScenFireEvent::ReactToFire(const FireResolution& fire, int32_t side) {
    const std::optional<FireResolution::Reaction> reaction = fire.ChooseReaction(side);
    ScenRealForce& firer = *GetForce();
    CKepDatabase* database = firer.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!reaction || !database || !scenario)
        return;
    const KSDateTime due = scenario->GetCurrentTime() + reaction->delay;
    if (reaction->changeFormation) {
        CKepPtr<ScenChangeFormationEvent> event = new ScenChangeFormationEvent;
        // The event joins the database before it is queued: the queue finds it again by database
        // and object ID, and its default order key comes from that ID.
        database->Add(event);
        event->SetFormation(reaction->formation);
        ScheduleFor(event, firer, due, *scenario);
    } else {
        CKepPtr<ScenChangeFacingEvent> event = new ScenChangeFacingEvent;
        database->Add(event);
        event->SetFacing(reaction->facing);
        ScheduleFor(event, firer, due, *scenario);
    }
}
