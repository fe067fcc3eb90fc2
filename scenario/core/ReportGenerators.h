#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <string>

class ScenBaseForce;
class ScenCrossingPoint;
class ScenHumanPlayer;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// The staff's short "Sir, ..." messages to a human player about what happened to his forces. Each
// generator builds the text, picks the player and posts the report; a force of a computer player
// gets none, and nor does a null force, task, mission plan or crossing. Reports about what a force
// was told to do (tasks, missions, holding back, objectives, casualties) go only to forces that
// report to the player; losses, surrenders, arrivals, crossings and routs always do.

// Why a task or mission was given up; each reason adds its text to the report.
enum AbandonReason : int32_t {
    kAbandonBridgeBlown = 1,
    kAbandonOutOfRange = 2,
    kAbandonNoCapability = 3,
    kAbandonLackOfTime = 4,
    kAbandonNoValidRoute = 5,
    kAbandonBossReplanning = 10,
    kAbandonMoraleFailure = 11,
    kAbandonBadWeather = 12,
    kAbandonNoEnemy = 13,
    kAbandonEnemyUnderAttack = 14,
    kAbandonNoLineOfSight = 15,
    kAbandonScared = 16,
    kAbandonNotInterested = 17,
    kAbandonResting = 18,
    kAbandonNotFeasible = 22,
};

// The text a reason adds; empty for a reason without one.
std::string GetAbandonReasonText(int32_t reason);

// A new report, dated now, kept by the player; nothing without a player.
void PostReport(ScenHumanPlayer* player, ScenBaseForce* force, int32_t type, int32_t value,
                const KSPoint<int32_t>& location, const std::string& text);

// A force's own orders. Never for a Hold task, nor for a mission whose objective is a hold.
void ReportTaskAbandoned(ScenRealForce* force, const ScenTask* task, int32_t reason);
void ReportMissionResult(ScenRealForce* force, const ScenMissionPlan* plan, bool failed);
void ReportMissionAbandoned(ScenRealForce* force, const ScenMissionPlan* plan, int32_t reason);
void ReportBunkeredDown(ScenRealForce* force);
void ReportWithdrawn(ScenRealForce* force);
// The force has lost more men than its task allows, while the task runs.
void ReportCasualtyThreshold(ScenRealForce* force, const ScenTask* task);

void ReportReinforcementArrived(ScenRealForce* force);
void ReportRouting(ScenRealForce* force);

// Losses. The force's own player hears of each; the enemy's surrender goes to the enemy side's
// player.
void ReportForceSurrendered(const ScenRealForce* force);
void ReportEnemySurrendered(const ScenRealForce* force);
void ReportForceDestroyed(const ScenRealForce* force);
// The force was merged into the other and no longer exists.
void ReportForceDisbanded(const ScenRealForce* force, const ScenRealForce* other);
// The force destroyed the enemy force; a record without a name gives its template's.
void ReportEnemyDestroyed(const ScenRealForce* force, const ScenBaseForce* enemy);
void ReportDestroyedByAirStrike(const ScenRealForce* force);
void ReportDestroyedByBombardment(const ScenRealForce* force);
void ReportDestroyedByDemolition(const ScenRealForce* force);
// The force lost its last man but was made up again from its group.
void ReportForceReformed(const ScenRealForce* force);

// A demolition of the force's: the crossing blown, or the attempt failed.
void ReportCrossingBlown(const ScenRealForce* force, const ScenCrossingPoint* crossing);
void ReportCrossingBlowFailed(const ScenRealForce* force, const ScenCrossingPoint* crossing);
