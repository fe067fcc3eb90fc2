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

// The sample's figures are written as decimals.
inline CKepFloat Fixed(double value) {
    return CKepFloat::FromDouble(value);
}
