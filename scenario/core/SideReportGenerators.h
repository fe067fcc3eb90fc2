#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenRealForce;
class ScenSide;
class ScenVictoryCondition;

// The reports a side's own record gives its players: a surrender offer and its expiry, told to
// both sides, and an objective taken or lost. Each goes only to a human player.

// The top force of the offering side names the two players: its own and the enemy's top force's.
// The enemy's player hears of the offer under the offering player's name, or the force's when the
// computer commands the offering side.
void ReportSurrenderOffered(const ScenRealForce* top);
void ReportSurrenderExpired(const ScenRealForce* top);
// Told to the player of the side's top force when a flight of close air support reaches him.
void ReportAirstrikeAvailable(const ScenSide* side);
// Told to the same player when his request for an airstrike on the target finds no flight left.
void ReportAirstrikeCalledOff(const ScenSide* side, const KSPoint<int32_t>& target);
// Told to the player of the side's command force when that force reports to its player.
void ReportObjective(ScenRealForce* command, const ScenVictoryCondition& condition, bool achieved);
