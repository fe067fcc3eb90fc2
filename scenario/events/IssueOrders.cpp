/*
 * Queues the event that delivers a set of orders to a force and works out when it arrives. The
 * staff and player entry points share one path, differing in which first tasks skip the delay and
 * in whether a player is recorded. That path tests whether the delay applies, computes it from
 * both forces if so, then fills in and schedules the event.
 */
#include "scenario/events/IssueOrders.h"

#include "ai/planning/EchelonMeasures.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <initializer_list>

namespace {
// Orders to a force that came onto the map within this time arrive at once.
const KSDuration kSettlingTime(60);

// Raw values count in 4096ths: 5120 / 4096 = 1.25 and 6144 / 4096 = 1.5.
constexpr CKepFloat kOneAndAQuarter = CKepFloat::FromRaw(5120);
constexpr CKepFloat kOneAndAHalf = CKepFloat::FromRaw(6144);

enum class Issuer { kStaff, kPlayer };

// Orders without a first task are not exempt, so null leaves them open to the delay.
bool IsExempt(Issuer issuer, const ScenTask* task) {
    if (!task)
        return false;
    const int32_t type = task->GetTaskType();
    const auto staffExempt = {kTaskAssault, kTaskBombard, kTaskFire, kTaskReorg};
    const auto playerExempt = {kTaskBombard, kTaskFire};
    for (int32_t exempt : issuer == Issuer::kStaff ? staffExempt : playerExempt)
        if (type == exempt)
            return true;
    return false;
}

// Every condition must hold for the delay to apply. The time comparisons are strict: a force that
// arrived at 10:00 still gets its orders at once at 11:00. A scenario factor of zero turns the
// delay off.
bool FallsUnderDelay(Issuer issuer, const ScenScenario& scenario, const ScenRealForce& receiver,
                     int32_t delayFlag, const ScenTask* task) {
    const KSDateTime now = scenario.GetCurrentTime();
    return now > scenario.GetStartTime() && scenario.GetOrdersDelay() > CKepFloat() && delayFlag == 1 &&
           now > receiver.GetArrivalTime() + kSettlingTime && !IsExempt(issuer, task);
}

// Within the command radius the delay grows from half to the whole as the distance does; beyond it
// with the distance, up to twice.
CKepFloat DistanceTerm(const ScenRealForce& issuer, const ScenRealForce& receiver) {
    const int32_t distance = (receiver.GetLocation() - issuer.GetLocation()).GetLength();
    const int32_t radius = GetCommandRadius(issuer, receiver);
    // With a radius of 4000, a distance of 2000 gives 0.75, 6000 gives 1.5 and 9000 is capped at
    // 2. Both branches below meet at 1 on the radius itself.
    if (distance > 2 * radius)
        return CKepFloat(2);
    const CKepFloat share = FixedRatio(distance, radius);
    return distance > radius ? share : FixedInterpolate(share, kFixedHalf, CKepFloat(1));
}

ScenReceiveOrdersEvent* Issue(Issuer kind, int32_t orderSource, ScenHumanPlayer* player,
                              ScenRealForce& issuer, ScenRealForce& receiver, int32_t replanMode,
                              int32_t delayFlag, const ScenTask* task) {
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = receiver.GetDatabase();
    if (!scenario || !database)
        return nullptr;
    const KSDateTime now = scenario->GetCurrentTime();
    auto* event = new ScenReceiveOrdersEvent;
    database->Add(event);
    // The minute is a default that a computed delay replaces, not a minimum added to it.
    KSDuration delay = kOneMinute;
    if (FallsUnderDelay(kind, *scenario, receiver, delayFlag, task))
        delay = ComputeOrdersDelay(issuer, receiver, scenario->GetOrdersDelay());
    event->SetTime(now + delay);
    event->SetOrderSource(orderSource);
    if (kind == Issuer::kPlayer)
        event->SetPlayer(player);
    event->SetIssuer(&issuer);
    event->SetReceiver(&receiver);
    event->SetReplanMode(replanMode);
    event->SetDelayFlag(delayFlag);
    // Scheduled last, once the event has its time and both forces.
    scenario->ScheduleEvent(event);
    return event;
}
} // namespace

KSDuration ComputeOrdersDelay(const ScenRealForce& issuer, const ScenRealForce& receiver, CKepFloat factor) {
    // The issuer's bounds are wider than the receiver's, so its effectiveness can move the delay
    // further.
    const CKepFloat issuerTerm = FixedInterpolate(issuer.GetEffectiveness(), kFixedHalf, kOneAndAHalf, 1);
    const CKepFloat receiverTerm =
        FixedInterpolate(receiver.GetEffectiveness(), kFixedThreeQuarters, kOneAndAQuarter, 1);
    KSDuration delay = GetEchelonOrdersDelay(GetForceEchelon(issuer));
    // The terms multiply: a 40 minute base with both effectiveness terms at 1, a distance term of
    // 0.75 and a factor of 1 gives 30 minutes.
    for (CKepFloat term : {issuerTerm, receiverTerm, DistanceTerm(issuer, receiver), factor})
        delay = delay * term;
    return delay;
}

ScenReceiveOrdersEvent* IssueOrders(int32_t orderSource, ScenRealForce& issuer, ScenRealForce& receiver,
                                    int32_t replanMode, int32_t delayFlag, const ScenTask* firstTask) {
    return Issue(Issuer::kStaff, orderSource, nullptr, issuer, receiver, replanMode, delayFlag, firstTask);
}

ScenReceiveOrdersEvent* IssueOrdersFromPlayer(int32_t orderSource, ScenHumanPlayer* player,
                                              ScenRealForce& issuer, ScenRealForce& receiver,
                                              int32_t replanMode, int32_t delayFlag,
                                              const ScenTask* firstTask) {
    return Issue(Issuer::kPlayer, orderSource, player, issuer, receiver, replanMode, delayFlag, firstTask);
}
