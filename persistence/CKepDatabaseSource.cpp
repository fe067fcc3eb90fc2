/*
 * Keeps one source at a time: each setter writes a union member together with its matching kind,
 * and FollowDatabase reads only the member that kind names, so owners and functions are asked
 * afresh on every lookup.
 */
#include "persistence/CKepDatabaseSource.h"

#include "persistence/CKepPersistent.h"

void CKepDatabaseSource::SetDatabase(CKepDatabase* database) {
    m_value.database = database;
    m_kind = kDatabase;
}

void CKepDatabaseSource::SetFunction(Function function) {
    m_value.function = function;
    m_kind = kFunction;
}

void CKepDatabaseSource::SetOwner(const CKepPersistent* owner) {
    m_value.owner = owner;
    m_kind = kOwner;
}

void CKepDatabaseSource::Clear() {
    m_value.database = nullptr;
    m_kind = kNone;
}

CKepDatabase* CKepDatabaseSource::FollowDatabase() const {
    switch (m_kind) {
    case kOwner:
        return m_value.owner ? m_value.owner->GetDatabase() : nullptr;
    case kFunction:
        return m_value.function ? m_value.function(*this) : nullptr;
    // GetDatabase answers kDatabase itself, so from there only kNone ends here.
    default:
        return nullptr;
    }
}
