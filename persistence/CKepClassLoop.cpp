/*
 * Steps a cursor through one class and keeps the filter's finished flag in line with it, by
 * testing for the end after each move.
 */
#include "persistence/CKepClassLoop.h"

#include "persistence/CKepDatabase.h"

CKepClassLoop::CKepClassLoop(CKepDatabase* database, int32_t classID)
    : m_database(database), m_filter(classID), m_cursor(database) {
    First();
}

void CKepClassLoop::First() {
    // TestEnd only raises the flag, so a restart has to clear it first.
    m_filter.SetFinished(false);
    m_cursor.First(m_filter.GetClassID());
    TestEnd();
}

void CKepClassLoop::Next() {
    m_cursor.Next();
    TestEnd();
}

bool CKepClassLoop::TestEnd() {
    if (m_cursor.IsAtEnd())
        m_filter.SetFinished(true);
    return m_filter.IsFinished();
}

CKepPersistent* CKepClassLoop::GetObject() {
    if (IsFinished() || !m_database)
        return nullptr;
    return m_database->LoadByID(m_filter.GetClassID(), m_cursor.GetObjectID());
}
