#pragma once

#include <cstdint>

class CKepDatabase;

// A 64-bit FNV-1a hash of a game's whole state: the random generator, the clock and every object of
// the scenario database in ascending object ID (class ID, object ID and the object's stored bytes
// as data version 48 lays them out). Two runs agree on it minute by minute exactly when they replay
// the same battle.
uint64_t ComputeScenarioChecksum(CKepDatabase& scenario);
