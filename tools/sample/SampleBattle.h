#pragma once

#include <string>

class CKepDatabase;
class Map;
class ScenScenario;

// The sample battle on the sample map with the sample establishment, three days from 15 May 1951,
// 05:00: the Coalition's 3rd Aubrian Division holds the river Lanne and the town of Vessenford with
// a covering force ahead of the river; the Axis's 9th Drovanian Division attacks across it from the
// west. Each side is a chain of command from its division headquarters through brigades and
// battalions to companies, with artillery, engineers and supply, every force with its commander,
// command, op plan, group and current task; the orders cover moves, holds and defence, assaults,
// bombardment and on-call fire, attacks and probes, securing a town and a bridge, denying another,
// delay and withdrawal. Objectives score; a weather region gives three days; air support, the first daily
// air events and one enemy record per enemy force are in place; each side has a schedule of
// reinforcements. Like every scenario it has no players: the game's set-up gives the first command
// to the person at the machine, with the staff's support, and the other to the staff AI. Every name
// and figure is invented.
//
// The forces stand in proportion to the map's extent. The scenario is fitted to the map, which must
// have its terrain grid and be the current map, so that it holds the map's crossing points.
ScenScenario* BuildSampleScenario(CKepDatabase& scenario, CKepDatabase& establishment, Map& map);

// Builds the sample battle and writes it as a scenario file; false when it cannot be written.
bool WriteSampleScenario(const std::string& path, CKepDatabase& establishment, Map& map);
