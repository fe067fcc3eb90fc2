#pragma once

#include "persistence/CKepClassLoop.h"
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

// Visits every stored object of exactly one class ID that is a T, loading each on demand. Objects
// that cannot be read, however damaged, are passed over, so that a deletion is never left half
// done. A null database has no objects.
template <class T, class Visit>
void ForEachStored(CKepDatabase* database, int32_t classID, Visit visit) {
    for (CKepClassLoop loop(database, classID); !loop.IsFinished(); loop.Next()) {
        CKepPersistent* loaded = nullptr;
        try {
            loaded = loop.GetObject();
        } catch (const CKepBadDataException&) {
            continue;
        }
        if (T* object = dynamic_cast<T*>(loaded))
            visit(*object);
    }
}

// The same over every registered class that is a kind of the base class, one loop per class ID.
template <class T, class Visit>
void ForEachStoredKind(CKepDatabase* database, int32_t baseID, Visit visit) {
    if (!database)
        return;
    for (CKepClassIterator kind(baseID, database->GetRegistry()); !kind.AtEnd(); kind.Next())
        ForEachStored<T>(database, kind.GetID(), visit);
}
