/*
 * Walks one class's table by looking its place up afresh at each step.
 */
#include "persistence/CKepObjectCursor.h"

#include "persistence/CKepDatabase.h"

void CKepObjectCursor::First(int32_t classID) {
    m_table = m_database ? m_database->GetClassTable(classID) : nullptr;
    m_atEnd = true;
    if (m_table)
        SettleFrom(m_table->begin());
}

void CKepObjectCursor::Next() {
    // Works even when the current entry is gone: from ID 7 in a table of 3 and 9 it finds 9.
    if (!m_atEnd)
        SettleFrom(m_table->upper_bound(m_objectID));
}

void CKepObjectCursor::SettleFrom(CKepClassTable::iterator position) {
    while (position != m_table->end() && position->second.IsRemoved())
        ++position;
    m_atEnd = position == m_table->end();
    m_objectID = m_atEnd ? CKepPersistent::kNoObjectID : position->first;
}
