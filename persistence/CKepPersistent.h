#pragma once

#include "persistence/CKepClass.h"
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepStorable.h"
#include "persistence/CReferenceCounter.h"

#include <cstdint>
#include <utility>

class CKepDatabase;

// An object that lives in a database under its own identity. Every stored field's setter calls
// Changed(), so that the database knows what to rewrite at the next write-out.
class CKepPersistent : public CKepStorable, public CReferenceCounter {
public:
    static constexpr int32_t kNoObjectID = -1;

    CKepPersistent() = default;
    // A copy is a new object with no identity yet.
    CKepPersistent(const CKepPersistent& other);
    CKepPersistent& operator=(const CKepPersistent&) { return *this; }

    void Serialize(CKepArchive&) override {}
    virtual const CKepClass& GetClass() const = 0;

    static const CKepClass& StaticClass();

    int32_t GetClassID() const { return GetClass().GetID(); }
    bool IsKindOf(int32_t baseID) const { return GetClass().IsKindOf(baseID); }

    CKepDatabase* GetDatabase() const { return m_database; }
    void SetDatabase(CKepDatabase* database) { m_database = database; }
    int32_t GetObjectID() const { return m_objectID; }
    void SetObjectID(int32_t objectID) { m_objectID = objectID; }
    int32_t GetChangeCounter() const { return m_changeCounter; }
    void Changed() { ++m_changeCounter; }

    // Asks the owning database to remove this object; the default of the classes' own Delete.
    void DeleteFromDatabase();

protected:
    // Stores a stored field's new value and counts the change.
    template <class Field, class Value>
    void StoreField(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        Changed();
    }

private:
    CKepDatabase* m_database = nullptr;
    int32_t m_objectID = kNoObjectID;
    int32_t m_changeCounter = 0;
};
