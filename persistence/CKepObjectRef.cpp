/*
 * Keeps a record's use count in step with the references to it. Copying and assigning add a use
 * and Release() takes one away; when the last use of a removed record goes, the record is erased
 * from its database. Null and released references count nothing.
 */
#include "persistence/CKepObjectRef.h"

#include "persistence/CKepCacheEntry.h"
#include "persistence/CKepDatabase.h"

CKepObjectRef::CKepObjectRef(CKepDatabase* database, int32_t classID, CKepCacheEntry* entry)
    : m_database(database), m_classID(classID), m_entry(entry) {
    if (IsLive())
        ++m_entry->useCount;
}

CKepObjectRef::CKepObjectRef(const CKepObjectRef& other)
    : CKepObjectRef(other.m_database, other.m_classID, other.m_entry) {}

CKepObjectRef& CKepObjectRef::operator=(const CKepObjectRef& other) {
    // Release clears the fields, which self-assignment would then copy back.
    if (this == &other)
        return *this;
    // Counted before Release(), since both references may share one removed entry: its count goes
    // 1, 2, 1 and never reaches the 0 that would erase it.
    if (other.IsLive())
        ++other.m_entry->useCount;
    Release();
    m_database = other.m_database;
    m_classID = other.m_classID;
    m_entry = other.m_entry;
    return *this;
}

void CKepObjectRef::Release() {
    if (IsLive()) {
        if (--m_entry->useCount == 0 && m_entry->IsRemoved())
            m_database->EraseRemovedEntry(m_classID, m_entry->objectID);
    }
    m_database = nullptr;
    m_classID = kNoClass;
    m_entry = nullptr;
}

void CKepObjectRef::SetNull() {
    Release();
    m_classID = kNullClass;
}

int32_t CKepObjectRef::GetObjectID() const {
    return IsLive() ? m_entry->objectID : CKepPersistent::kNoObjectID;
}

CKepPersistent* CKepObjectRef::GetObject() const {
    return IsLive() ? m_entry->object.Get() : nullptr;
}

bool CKepObjectRef::operator==(const CKepObjectRef& other) const {
    if (m_classID == kNoClass && other.m_classID == kNoClass)
        return true;
    return m_classID == other.m_classID && m_entry == other.m_entry;
}
