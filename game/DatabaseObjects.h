#pragma once

#include "persistence/CKepDatabase.h"
#include "persistence/CKepObjectCursor.h"

#include <vector>

// Every stored object of the class in the database, loaded, in database order; those that cannot
// be loaded are left out.
template <class Object>
std::vector<Object*> ObjectsOf(CKepDatabase& database) {
    std::vector<Object*> objects;
    CKepObjectCursor cursor(&database);
    for (cursor.First(Object::kClassID); !cursor.IsAtEnd(); cursor.Next()) {
        if (auto* object = dynamic_cast<Object*>(database.LoadByID(Object::kClassID, cursor.GetObjectID()))) {
            objects.push_back(object);
        }
    }
    return objects;
}
