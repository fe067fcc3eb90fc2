#pragma once

#include "foundation/KSBandTable.h"

// The named bands in which the game shows the ratings of forces and commanders and offers the
// level settings of tasks. Built before the program's main code runs, in the order listed, and
// destroyed at exit in the reverse order.

extern const KSBandTable kCommanderLeadershipBands;
extern const KSBandTable kCommanderDeterminationBands;
extern const KSBandTable kCommanderEfficiencyBands;
extern const KSBandTable kCommanderJudgementBands;
extern const KSBandTable kForceCohesionBands;
// Ascending; built, but nothing shows fatigue through it.
extern const KSBandTable kFatigueBands;
extern const KSBandTable kForceFreshnessBands;
extern const KSBandTable kForceMoraleBands;
extern const KSBandTable kForceExperienceBands;
extern const KSBandTable kForceTrainingBands;
extern const KSBandTable kForceFitnessBands;
// A force's aggro and a commander's aggression.
extern const KSBandTable kAggressionBands;
extern const KSBandTable kForceStubbornnessBands;
// The levels a task's aggression, accepted losses and supply are chosen from; a level chosen by
// name is the middle of its band.
extern const KSBandTable kTaskAggressionBands;
extern const KSBandTable kTaskLossesBands;
extern const KSBandTable kTaskSupplyBands;
