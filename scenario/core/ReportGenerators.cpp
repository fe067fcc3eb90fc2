#include "scenario/core/ReportGenerators.h"

// The texts and their posting come with the player's reports.
void ReportForceSurrendered(ScenRealForce&) {}
void ReportEnemySurrendered(ScenRealForce&) {}
void ReportForceDisbanded(ScenRealForce&, ScenRealForce&) {}
void ReportDestroyedByBombardment(ScenRealForce&) {}
void ReportDestroyedByDemolition(ScenRealForce&) {}
void ReportForceReformed(ScenRealForce&) {}
void ReportForceDestroyed(ScenRealForce&) {}
void ReportEnemyDestroyed(ScenRealForce&, ScenIntelEnemyForce&) {}
