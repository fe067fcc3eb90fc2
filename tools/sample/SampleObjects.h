#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepDatabase.h"

#include <string>

// A new named template of the sample, already in the database so that others can refer to it.
template <class T>
T* AddSample(CKepDatabase& database, const std::string& name, const std::string& description = {}) {
    auto* object = new T;
    object->SetName(name);
    object->SetDescription(description);
    database.Add(object);
    return object;
}

// The save counters the sample files start from, the ones they have always carried: the shipped data
// comes out byte for byte alike in every build, and a scenario records the counters of its map and
// establishment, which the battle's checksums take in.
inline constexpr int32_t kSampleFirstSaveCounter = 1804289383;
inline constexpr int32_t kSampleBattleFirstSaveCounter = 846930886;

// The sample's figures are written as decimals.
inline CKepFloat Fixed(double value) {
    return CKepFloat::FromDouble(value);
}
