#pragma once

#include <cstdint>

class CKepDatabase;
class CKepPersistent;
struct CKepCacheEntry;

// A counted reference to a database's record of an object (not to the object): it keeps the
// record alive, so a removed object's identity stays known while anything still refers to it.
class CKepObjectRef {
public:
    static constexpr int32_t kNoClass = -255;
    static constexpr int32_t kNullClass = 0;

    CKepObjectRef() = default;
    CKepObjectRef(CKepDatabase* database, int32_t classID, CKepCacheEntry* entry);
    CKepObjectRef(const CKepObjectRef& other);
    CKepObjectRef& operator=(const CKepObjectRef& other);
    ~CKepObjectRef() { Release(); }

    // Drops the use of the record; the reference then refers to nothing.
    void Release();
    // Makes this the null reference (class ID 0).
    void SetNull();

    bool IsLive() const { return m_database && m_classID != kNoClass && m_classID != kNullClass; }
    CKepDatabase* GetDatabase() const { return m_database; }
    int32_t GetClassID() const { return m_classID; }
    CKepCacheEntry* GetEntry() const { return m_entry; }
    // The object ID of a live reference, -1 otherwise.
    int32_t GetObjectID() const;
    // The loaded object, or null.
    CKepPersistent* GetObject() const;

    bool operator==(const CKepObjectRef& other) const;

private:
    CKepDatabase* m_database = nullptr;
    int32_t m_classID = kNoClass;
    CKepCacheEntry* m_entry = nullptr;
};
