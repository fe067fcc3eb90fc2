#pragma once

#include "persistence/CKepCacheEntry.h"
#include "persistence/CKepDatabaseSource.h"
#include "persistence/CKepDerivedKinds.h"
#include "persistence/CKepObjectRef.h"
#include "persistence/CKepStorable.h"

#include <typeinfo>

// A stored reference by identity: written as (class ID, object ID), it finds the object in its
// database and loads it on first use, so large object graphs are read only as far as they are
// walked.
class CKepIDPtrBase : public CKepStorable, public CKepDatabaseSource {
public:
    CKepIDPtrBase() { m_ref.SetNull(); }
    CKepIDPtrBase(const CKepIDPtrBase& other) = default;
    CKepIDPtrBase& operator=(const CKepIDPtrBase& other) = default;

    void Serialize(CKepArchive& archive) override;

    // Releases the reference; the source stays as it is.
    void Reset() { m_ref.SetNull(); }

    bool IsNull() const { return m_ref.GetClassID() == CKepObjectRef::kNullClass; }
    // A reference read from a file whose object the database does not know.
    bool IsDangling() const { return m_ref.GetClassID() == CKepObjectRef::kNoClass; }
    int32_t GetClassID() const { return m_ref.GetClassID(); }
    int32_t GetObjectID() const { return m_ref.GetObjectID(); }
    const CKepObjectRef& GetRef() const { return m_ref; }

    bool operator==(const CKepIDPtrBase& other) const;
    // Compares with the loaded object: one not loaded yet equals no non-null pointer.
    bool operator==(const CKepPersistent* object) const;

protected:
    // Loads the object on first use; null for a null or dangling reference. References are
    // followed far more often than their objects are loaded, so an object loaded from the source's
    // database is handed out at once.
    CKepPersistent* GetObject() const {
        if (m_ref.IsLive())
            if (CKepPersistent* loaded = m_ref.GetEntry()->object.Get();
                loaded && m_ref.GetDatabase() == CKepDatabaseSource::GetDatabase())
                return loaded;
        return LoadObject();
    }
    void Assign(CKepPersistent* object);

private:
    CKepPersistent* LoadObject() const;

    CKepObjectRef m_ref;
};

template <class T>
class CKepIDPtr : public CKepIDPtrBase {
public:
    CKepIDPtr() = default;
    CKepIDPtr(T* object) { Assign(object); }

    CKepIDPtr& operator=(T* object) {
        Assign(object);
        return *this;
    }

    T* Get() const {
        CKepPersistent* object = GetObject();
        if (!object)
            return nullptr;
        // Most references name an object of exactly their class, the rest one of a few classes
        // derived from it: neither needs a walk of the class hierarchy once it is known.
        const std::type_info& type = typeid(*object);
        if (&type == &typeid(T) || s_derivedKinds.Contains(type))
            return static_cast<T*>(object);
        T* cast = dynamic_cast<T*>(object);
        if (cast)
            s_derivedKinds.Note(type);
        return cast;
    }
    T* operator->() const { return Get(); }

    using CKepIDPtrBase::operator==;

private:
    static inline CKepDerivedKinds s_derivedKinds;
};
