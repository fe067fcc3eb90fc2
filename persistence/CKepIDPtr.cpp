/*
 * Turns an ID pointer into an object, and back into the numbers that stand for it. Assigning and
 * reading look the identity up in the source's database and keep only the counted record. The
 * object itself is loaded later, when GetObject() in the header finds none at hand and falls
 * through to LoadObject(). The source is therefore set before each lookup.
 */
#include "persistence/CKepIDPtr.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepCacheEntry.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"

void CKepIDPtrBase::Assign(CKepPersistent* object) {
    if (!object) {
        m_ref.SetNull();
        Clear();
        return;
    }
    CKepDatabase* database = object->GetDatabase();
    SetDatabase(database);
    // An object outside a database has no record to refer to: Release() leaves class ID -255, so
    // the pointer is dangling, not null.
    if (database)
        m_ref = database->Find(object->GetClassID(), object->GetObjectID(), false);
    else
        m_ref.Release();
}

CKepPersistent* CKepIDPtrBase::LoadObject() const {
    if (IsNull())
        return nullptr;
    if (IsDangling()) {
        KepTrace("An ID pointer whose object is not in the database was followed\n");
        return nullptr;
    }
    CKepDatabase* database = CKepDatabaseSource::GetDatabase();
    if (!database) {
        KepTrace("An ID pointer has no database to resolve against\n");
        return nullptr;
    }
    return database->Load(m_ref);
}

void CKepIDPtrBase::Serialize(CKepArchive& archive) {
    if (archive.IsStoring()) {
        // A pointer that is dangling, or whose object has left the database, is stored as a null
        // one: that is how a stored game reads it back, so a game saved and resumed goes on exactly
        // as one that was not.
        int32_t classID = m_ref.GetClassID();
        const CKepCacheEntry* entry = m_ref.GetEntry();
        // A removed object's record keeps its class ID while something refers to it, so the entry
        // has to be asked as well.
        if (classID == CKepObjectRef::kNoClass || (entry && entry->IsRemoved()))
            classID = CKepObjectRef::kNullClass;
        archive.SerializeLong(classID);
        // A null pointer is stored as the class ID 0 alone, with no object ID after it; the
        // reading half must keep to the same layout.
        if (classID != CKepObjectRef::kNullClass) {
            int32_t objectID = m_ref.GetObjectID();
            archive.SerializeLong(objectID);
        }
        return;
    }
    // A source that was set beforehand wins over the archive's database.
    if (GetKind() == kNone)
        SetDatabase(archive.GetDatabase());
    int32_t classID = 0;
    archive.SerializeLong(classID);
    if (classID == CKepObjectRef::kNullClass) {
        m_ref.SetNull();
        Clear();
        return;
    }
    int32_t objectID = 0;
    archive.SerializeLong(objectID);
    CKepDatabase* database = CKepDatabaseSource::GetDatabase();
    if (database)
        m_ref = database->Find(classID, objectID, false);
    else
        m_ref.Release();
}

bool CKepIDPtrBase::operator==(const CKepIDPtrBase& other) const {
    if (IsNull() || other.IsNull())
        return IsNull() == other.IsNull();
    return m_ref == other.m_ref;
}

bool CKepIDPtrBase::operator==(const CKepPersistent* object) const {
    if (IsNull())
        return object == nullptr;
    return m_ref.GetObject() == object;
}
