#pragma once

#include "foundation/KSDuration.h"

class ScenRealForce;

// The base interval between a force's looks at its task, by the echelon of the head count of its
// mission's whole group: 180, 120, 100, 80, 60, 40 minutes, and 20 from the company down. A force
// without a mission's group is taken at its own echelon.
KSDuration GetEchelonReassessInterval(const ScenRealForce& force);
