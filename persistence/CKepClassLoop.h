#pragma once

#include "persistence/CKepObjectCursor.h"

#include <cstdint>

class CKepDatabase;
class CKepPersistent;

// Selects the one class ID a class loop visits.
class CKepClassFilter {
public:
    explicit CKepClassFilter(int32_t classID) : m_classID(classID) {}

    int32_t GetClassID() const { return m_classID; }
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }

private:
    int32_t m_classID;
    bool m_finished = false;
};

// Visits every stored object of exactly one class ID in ascending object ID, loading each on
// demand. Objects of derived classes are not visited: code that wants a whole kind runs one loop
// per class ID from CKepClassIterator.
//
//     for (CKepClassLoop loop(database, classID); !loop.IsFinished(); loop.Next())
//         if (CKepPersistent* object = loop.GetObject()) ...
class CKepClassLoop {
public:
    // Positions on the first object of the class.
    CKepClassLoop(CKepDatabase* database, int32_t classID);

    void First();
    void Next();
    // Marks the loop finished once the cursor has passed the last object; returns that state.
    bool TestEnd();
    bool IsFinished() const { return m_filter.IsFinished(); }

    // The object at the position, loaded if needed; null when it cannot be read.
    CKepPersistent* GetObject();
    int32_t GetObjectID() const { return m_cursor.GetObjectID(); }
    int32_t GetClassID() const { return m_filter.GetClassID(); }

private:
    CKepDatabase* m_database;
    CKepClassFilter m_filter;
    CKepObjectCursor m_cursor;
};
