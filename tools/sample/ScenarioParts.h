#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommander.h"

#include <array>
#include <string>

class EstabForce;
class EstabSide;
class Map;
class ScenForceGroup;
class ScenRealForce;

// What the sample scenarios are built from: templates looked up by name, points placed as fractions
// of the map, and groups of a force with everything below it.

template <class T>
T* AddObject(CKepDatabase& database) {
    auto* object = new T;
    database.Add(object);
    return object;
}

// The force template of the name in the service; throws when the establishment has none.
EstabForce* FindTemplate(CKepDatabase& establishment, const char* service, const char* name);
// The establishment side of the name; throws when there is none.
EstabSide* FindSide(CKepDatabase& establishment, const char* name);
// The point at the fractions of the map's width and height.
KSPoint<int32_t> AtFraction(const Map& map, double x, double y);
// A group of the force and everything below it.
ScenForceGroup* AddGroupOf(CKepDatabase& database, ScenRealForce& force);
// A commander of the rank index with the five ratings, leading the force.
ScenCommander* AddCommander(CKepDatabase& database, ScenRealForce& force, int32_t rank,
                            const std::array<double, ScenCommander::kRatingCount>& ratings);
// Saves a built scenario with the version header that lets the game play it and names the map
// and establishment it opens.
bool SaveScenarioFile(CKepDatabase& scenario, const std::string& path, const CKepDatabase& establishment,
                      const Map& map, int32_t firstSaveCounter);
