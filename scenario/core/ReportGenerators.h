#pragma once

class ScenIntelEnemyForce;
class ScenRealForce;

// The staff's short messages to a human player about what happened to its forces. Each generator
// builds the text for a force that reports to the player and posts it; until reports reach the
// player they are built nowhere.

// The force gave up as a whole, or the enemy's force did.
void ReportForceSurrendered(ScenRealForce& force);
void ReportEnemySurrendered(ScenRealForce& force);
// The force was merged into the other and no longer exists.
void ReportForceDisbanded(ScenRealForce& force, ScenRealForce& other);
void ReportDestroyedByBombardment(ScenRealForce& force);
void ReportDestroyedByDemolition(ScenRealForce& force);
// The force lost its last man but was made up again from its group.
void ReportForceReformed(ScenRealForce& force);
void ReportForceDestroyed(ScenRealForce& force);
// The force destroyed the enemy force the record stands for.
void ReportEnemyDestroyed(ScenRealForce& force, ScenIntelEnemyForce& record);
