#pragma once

#include <cstdint>

class CKepDatabase;
class CKepPersistent;

// Says which database an ID pointer resolves against.
class CKepDatabaseSource {
public:
    using Function = CKepDatabase* (*)(const CKepDatabaseSource& source);

    enum Kind : int32_t { kNone = 0, kDatabase = 1, kOwner = 2, kFunction = 3 };

    void SetDatabase(CKepDatabase* database);
    void SetFunction(Function function);
    void Clear();

    Kind GetKind() const { return m_kind; }
    CKepDatabase* GetDatabase() const { return m_kind == kDatabase ? m_value.database : FollowDatabase(); }

protected:
    // Follows the database of a persistent owner.
    void SetOwner(const CKepPersistent* owner);

private:
    // The database of an owner or a function; null for no source.
    CKepDatabase* FollowDatabase() const;

    union {
        CKepDatabase* database;
        const CKepPersistent* owner;
        Function function;
    } m_value{nullptr};
    Kind m_kind = kNone;
};
