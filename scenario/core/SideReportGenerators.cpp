/*
 * Words the reports a side's players receive and hands them to PostReport with a kind, a value and
 * a location. Each entry point starts from a force or side and checks it for null before following
 * it to a human player. The two surrender reports share one helper that addresses both sides, the
 * airstrike reports go to the side's own top force, and the objective report goes through a
 * command force that may decline to report.
 */
#include "scenario/core/SideReportGenerators.h"

#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <string>

namespace {
// How much a report matters to its reader.
constexpr int32_t kValueBad = 0;
constexpr int32_t kValueGood = 1;
constexpr int32_t kValueNeutral = 2;

// Stands for "no place on the map" in reports that have nowhere to point.
const KSPoint<int32_t> kNoLocation(-1, -1);

// Follows top force, side, enemy side and enemy top force in turn. The answer is null as soon as
// one link is missing, and also when no human commands the enemy.
ScenHumanPlayer* GetEnemyPlayer(const ScenRealForce& top) {
    const ScenSide* side = top.GetSide();
    const ScenSide* enemy = side ? side->GetEnemySide() : nullptr;
    const ScenRealForce* enemyTop = enemy ? enemy->GetTopForce() : nullptr;
    return enemyTop ? enemyTop->GetHumanPlayer() : nullptr;
}

// The offering player's name, or the force's when the computer commands it.
std::string GetOfferingName(const ScenRealForce& top) {
    const ScenHumanPlayer* player = top.GetHumanPlayer();
    return player ? player->GetName() : top.GetFullName();
}

// One report to the enemy's player and, when there is one, one to the offering side's own.
void PostSurrenderReports(const ScenRealForce& top, const std::string& toEnemy, const std::string& toOwn) {
    PostReport(GetEnemyPlayer(top), nullptr, kReportEnemySurrenderOffer, kValueBad, kNoLocation, toEnemy);
    PostReport(top.GetHumanPlayer(), nullptr, kReportOwnSurrenderOffer, kValueGood, kNoLocation, toOwn);
}
} // namespace

void ReportSurrenderOffered(const ScenRealForce* top) {
    if (!top)
        return;
    PostSurrenderReports(*top,
                         "Sir, " + GetOfferingName(*top) +
                             " offers to surrender. To accept, select the \"Accept Surrender\" button in "
                             "the Game tab view. ",
                         "Sir, your offer to surrender has been received by the enemy.");
}

void ReportSurrenderExpired(const ScenRealForce* top) {
    if (!top)
        return;
    PostSurrenderReports(*top,
                         "Sir, " + GetOfferingName(*top) +
                             "'s offer to surrender has expired.  The battle will continue.",
                         "Sir, your offer to surrender has been ignored.  The battle will continue.");
}

void ReportAirstrikeAvailable(const ScenSide* side) {
    const ScenRealForce* top = side ? side->GetTopForce() : nullptr;
    if (top)
        PostReport(top->GetHumanPlayer(), nullptr, kReportAirstrikeAvailable, kValueGood, kNoLocation,
                   "Sir, We have an airstrike available.");
}

// The one airstrike report with a place: it carries the target, so the player can see which
// request fell through.
void ReportAirstrikeCalledOff(const ScenSide* side, const KSPoint<int32_t>& target) {
    const ScenRealForce* top = side ? side->GetTopForce() : nullptr;
    if (top)
        PostReport(top->GetHumanPlayer(), nullptr, kReportAirstrikeCalledOff, kValueBad, target,
                   "Sir, the airstrike we requested has been called off: no aircraft were left to fly it.");
}

void ReportObjective(ScenRealForce* command, const ScenVictoryCondition& condition, bool achieved) {
    // The force itself decides whether its player hears of objectives, so a false answer here
    // drops the report silently.
    if (!command || !command->ReportsToPlayer())
        return;
    const ScenTask* task = condition.GetTask();
    const std::string text = std::string("Sir, we have ") + (achieved ? "achieved" : "lost") + " the '" +
                             condition.GetName() + "' objective.";
    // The location comes from the condition's task; a condition without a task is reported with no
    // location. Taking and losing an objective carry the same neutral value and differ only in the
    // text.
    PostReport(command->GetHumanPlayer(), command, kReportObjective, kValueNeutral,
               task ? task->GetLocation() : kNoLocation, text);
}
