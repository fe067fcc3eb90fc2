/*
 * Turns events in the scenario into entries in a human player's list of reports. The generators
 * test their arguments, build the sentence from force names and from the task, crossing and reason
 * texts, and pass it through small helpers that end in PostReport. Reports about orders go through
 * a helper that first asks whether the force reports to its player; losses go through one that
 * names no subject force. PostReport is the one place where a report is created, stored in the
 * player's database and handed to him. No state is kept between calls.
 */
#include "scenario/core/ReportGenerators.h"

#include "data/estab/EstabForce.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <utility>

namespace {
// How the report reads to its reader; the interface decides what to make of it.
constexpr int32_t kValueBad = 0;
constexpr int32_t kValueGood = 1;
constexpr int32_t kValueNeutral = 2;

const KSPoint<int32_t> kNoLocation(-1, -1);

std::string Quoted(const ScenRealForce& force) {
    return "'" + force.GetFullName() + "'";
}

// A report about a force, posted to the force's own player.
void PostAbout(const ScenRealForce& force, ScenBaseForce* subject, int32_t type, int32_t value,
               const KSPoint<int32_t>& location, const std::string& text) {
    // The player comes from force, while subject is only what the report refers to and may be
    // null. A force without a human player passes null on, and PostReport then drops the message.
    PostReport(force.GetHumanPlayer(), subject, type, value, location, text);
}

// A report about what the force was told to do; only a force that reports to its player gives one.
void PostAboutOrders(ScenRealForce& force, int32_t type, int32_t value, const KSPoint<int32_t>& location,
                     const std::string& text) {
    // Reports on tasks, missions, holding back and casualties share this one test; a generator
    // that called PostAbout directly would bypass it.
    if (force.ReportsToPlayer())
        PostAbout(force, &force, type, value, location, text);
}

// The force's loss, told without naming the force, which may be gone.
void PostLoss(const ScenRealForce* force, int32_t value, const std::string& ending) {
    // The null test covers the generators that pass their force on unchecked. Name and place are
    // still read from the force, so a loss has to be reported while the object exists. The ending
    // brings its own leading space.
    if (force)
        PostAbout(*force, nullptr, kReportForceLost, value, force->GetLocation(),
                  "Sir, I regret to inform you that " + Quoted(*force) + ending);
}

// A mission plan whose objective is not a hold, else null.
const ScenTask* GetReportableObjective(const ScenMissionPlan* plan) {
    // No plan, no objective and a hold all come back as null, so the mission generators need one
    // test for the three cases.
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    return objective && objective->GetTaskType() != kTaskHold ? objective : nullptr;
}

// An intelligence record may carry no name of its own; its template's name stands in.
std::string GetEnemyName(const ScenBaseForce& enemy) {
    std::string name = enemy.GetFullName();
    // With neither a name nor a template the result stays empty, and the report shows an empty
    // pair of quotes.
    if (name.empty())
        if (const EstabForce* estab = enemy.GetEstabForce())
            name = estab->GetName();
    return name;
}
} // namespace

// The texts start with their own dash, so callers only append them. Reason 2 gives "- out of
// range!"; a number without a case, such as 6, gives an empty string.
std::string GetAbandonReasonText(int32_t reason) {
    switch (reason) {
    case kAbandonBridgeBlown:
        return "- bridge blown!";
    case kAbandonOutOfRange:
        return "- out of range!";
    case kAbandonNoCapability:
        return "- no capability!";
    case kAbandonLackOfTime:
        return "- lack of time!";
    case kAbandonNoValidRoute:
        return "- no valid route!";
    case kAbandonBossReplanning:
        return "- boss is replanning!";
    case kAbandonMoraleFailure:
        return "- morale failure!";
    case kAbandonBadWeather:
        return "- bad weather!";
    case kAbandonNoEnemy:
        return "- no enemy!";
    case kAbandonEnemyUnderAttack:
        return "- enemy already under attack!";
    case kAbandonNoLineOfSight:
        return "- no line of sight!";
    case kAbandonScared:
        return "- scared!";
    case kAbandonNotInterested:
        return "- not interested!";
    case kAbandonResting:
        return "- resting!";
    case kAbandonNotFeasible:
        return "- not feasible!";
    default:
        return {};
    }
}

void PostReport(ScenHumanPlayer* player, ScenBaseForce* force, int32_t type, int32_t value,
                const KSPoint<int32_t>& location, const std::string& text) {
    // The report is stored in the player's own database, so a player who belongs to none gets no
    // report, just like a null player.
    CKepDatabase* database = player ? player->GetDatabase() : nullptr;
    if (!database)
        return;
    // The database takes the new record before its fields are filled, and the player gets it last,
    // so AddReport receives it complete with time, type and text.
    auto* report = new ScenReport;
    database->Add(report);
    report->SetPlayer(player);
    report->SetForce(force);
    report->SetTime(ScenScenario::Now());
    report->SetType(type);
    report->SetValue(value);
    report->SetLocation(location);
    report->SetText(text);
    player->AddReport(report);
}

// The report points to the task's place, not to where the force stands. The task type indexes the
// name table directly, so it must be one that the table covers. With reason 4 the sentence ends in
// "task - lack of time!".
void ReportTaskAbandoned(ScenRealForce* force, const ScenTask* task, int32_t reason) {
    if (!force || !task || task->GetTaskType() == kTaskHold)
        return;
    PostAboutOrders(*force, kReportTaskAbandoned, kValueNeutral, task->GetLocation(),
                    "Sir, " + Quoted(*force) + " has abandoned its " + kTaskTypeNames[task->GetTaskType()] +
                        " task " + GetAbandonReasonText(reason));
}

// Success and failure share type and value; only the wording differs. The place is the force's
// own, whereas an abandoned mission is shown at its objective.
void ReportMissionResult(ScenRealForce* force, const ScenMissionPlan* plan, bool failed) {
    const ScenTask* objective = GetReportableObjective(plan);
    if (!force || !objective)
        return;
    PostAboutOrders(*force, kReportMissionResult, kValueNeutral, force->GetLocation(),
                    "Sir, " + Quoted(*force) +
                        (failed ? " has failed to complete its " : " has successfully completed its ") +
                        kTaskTypeNames[objective->GetTaskType()] + " mission.");
}

void ReportMissionAbandoned(ScenRealForce* force, const ScenMissionPlan* plan, int32_t reason) {
    const ScenTask* objective = GetReportableObjective(plan);
    if (!force || !objective)
        return;
    PostAboutOrders(*force, kReportMissionAbandoned, kValueGood, objective->GetLocation(),
                    "Sir, " + Quoted(*force) + " has abandoned its " +
                        kTaskTypeNames[objective->GetTaskType()] + " mission" + GetAbandonReasonText(reason));
}

void ReportBunkeredDown(ScenRealForce* force) {
    if (force)
        PostAboutOrders(*force, kReportForceHeldBack, kValueBad, force->GetLocation(),
                        "Sir, " + Quoted(*force) + " has temporarily bunkered down.");
}

void ReportWithdrawn(ScenRealForce* force) {
    if (force)
        PostAboutOrders(*force, kReportForceHeldBack, kValueBad, force->GetLocation(),
                        "Sir, " + Quoted(*force) + " has temporarily withdrawn.");
}

void ReportCasualtyThreshold(ScenRealForce* force, const ScenTask* task) {
    // The end time must lie after now: a task that ends at this very moment counts as over and
    // gives no report.
    if (!force || !task || task->GetTaskType() == kTaskHold || !(task->GetEndTime() > ScenScenario::Now()))
        return;
    PostAboutOrders(*force, kReportCasualtyThreshold, kValueGood, force->GetLocation(),
                    "Sir, " + Quoted(*force) + " has exceeded the casualty threshold for its " +
                        kTaskTypeNames[task->GetTaskType()] + " task.");
}

void ReportReinforcementArrived(ScenRealForce* force) {
    if (force)
        PostAbout(*force, force, kReportReinforcementArrived, kValueGood, force->GetLocation(),
                  "Sir, Reinforcement " + Quoted(*force) + " has arrived.");
}

void ReportRouting(ScenRealForce* force) {
    if (force)
        PostAbout(*force, force, kReportRouting, kValueBad, force->GetLocation(),
                  "Sir, " + force->GetFullName() + " has broken and is Routing! ");
}

void ReportForceSurrendered(const ScenRealForce* force) {
    PostLoss(force, kValueBad, " has surrendered!");
}

// The enemy side's player hears of it, through the top force of the enemy side.
void ReportEnemySurrendered(const ScenRealForce* force) {
    // Any link may be missing: the force, its side, the opposing side or that side's top force.
    // enemyTop can only be set when force is not null, which is why force is dereferenced below
    // without another test.
    const ScenSide* side = force ? force->GetSide() : nullptr;
    const ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    const ScenRealForce* enemyTop = enemy ? enemy->GetTopForce() : nullptr;
    if (enemyTop)
        PostReport(enemyTop->GetHumanPlayer(), nullptr, kReportForceLost, kValueGood, force->GetLocation(),
                   "Sir, The enemy unit " + Quoted(*force) + " has surrendered en masse!");
}

void ReportForceDestroyed(const ScenRealForce* force) {
    PostLoss(force, kValueBad, " has been destroyed.");
}

// Both names go into the text, so both forces must still be readable when this is called.
void ReportForceDisbanded(const ScenRealForce* force, const ScenRealForce* other) {
    if (force && other)
        PostAbout(*force, nullptr, kReportForceDisbanded, kValueBad, force->GetLocation(),
                  "Sir, " + Quoted(*force) + " has been disbanded. Merged with " + Quoted(*other) + ".");
}

// The player is the destroyer's, but the place is the enemy's. The quotes are written out here
// because GetEnemyName returns a bare name.
void ReportEnemyDestroyed(const ScenRealForce* force, const ScenBaseForce* enemy) {
    if (force && enemy)
        PostAbout(*force, nullptr, kReportForceLost, kValueGood, enemy->GetLocation(),
                  "Sir,  " + Quoted(*force) + " has destroyed the enemy '" + GetEnemyName(*enemy) +
                      "' unit.");
}

void ReportDestroyedByAirStrike(const ScenRealForce* force) {
    PostLoss(force, kValueGood, " has been destroyed by an air strike");
}

void ReportDestroyedByBombardment(const ScenRealForce* force) {
    PostLoss(force, kValueBad, " has been destroyed during a bombardment.");
}

void ReportDestroyedByDemolition(const ScenRealForce* force) {
    PostLoss(force, kValueBad, " has been destroyed during a demolition.");
}

// Shares its type with the losses, so the type alone does not tell that this force lives on.
void ReportForceReformed(const ScenRealForce* force) {
    if (force)
        PostAbout(*force, nullptr, kReportForceLost, kValueBad, force->GetLocation(),
                  "Sir, " + Quoted(*force) + " was destroyed but has been reformed.");
}

void ReportCrossingBlown(const ScenRealForce* force, const ScenCrossingPoint* crossing) {
    if (force && crossing)
        PostAbout(*force, nullptr, kReportCrossingBlown, kValueBad, crossing->GetMidPoint(),
                  std::string("Sir, the '") + kCrossingKindNames[crossing->GetKind()] + "' has been blown.");
}

void ReportCrossingBlowFailed(const ScenRealForce* force, const ScenCrossingPoint* crossing) {
    if (force && crossing)
        PostAbout(*force, nullptr, kReportCrossingBlowFailed, kValueBad, crossing->GetMidPoint(),
                  "Sir, " + force->GetFullName() + " has failed to blow the " +
                      kCrossingKindNames[crossing->GetKind()] + ".");
}
