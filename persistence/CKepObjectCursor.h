#pragma once

#include "persistence/CKepCacheEntry.h"

#include <cstdint>

class CKepDatabase;

// A position in the stored objects of one class of one database, in ascending object ID. Removed
// entries are skipped; objects added but not yet written are visited.
class CKepObjectCursor {
public:
    explicit CKepObjectCursor(CKepDatabase* database) : m_database(database) {}

    // Positions on the first entry of the class; at the end at once for a class ID out of range.
    void First(int32_t classID);
    void Next();
    bool IsAtEnd() const { return m_atEnd; }
    // The object ID at the position; only meaningful while not at the end.
    int32_t GetObjectID() const { return m_objectID; }
    CKepDatabase* GetDatabase() const { return m_database; }

private:
    void SettleFrom(CKepClassTable::iterator position);

    CKepDatabase* m_database;
    // The position is kept as the object ID rather than an iterator: the visitor may remove the
    // current object, and a removed entry that nothing refers to is erased from the table at once.
    int32_t m_objectID = CKepPersistent::kNoObjectID;
    bool m_atEnd = true;
    CKepClassTable* m_table = nullptr;
};
