/*
 * Moves objects between memory and their node chains. For reading, Run handles the object it was
 * given and then a queue, which SerializeObjectPointer extends whenever a pointer leads to an
 * object that still has to be made. ReadOne fills the shared buffer from one chain, and the
 * object's Serialize then draws on it through SerializeBytes. For writing, Serialize appends to a
 * buffer that Run hands over as one chain, while pointers go out only as a class ID and an object
 * ID.
 */
#include "persistence/CKepDatabaseArchive.h"

#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "persistence/CKepTextFilter.h"
#include "persistence/KepTrace.h"

#include <cstring>

CKepDatabaseArchive::CKepDatabaseArchive(bool storing, CKepDatabase* database, CKepPersistent* object)
    : CKepArchive(storing), m_ownDatabase(database), m_object(object) {}

int32_t CKepDatabaseArchive::GetVersion() const {
    return m_ownDatabase->GetDataVersion();
}

CKepDatabase* CKepDatabaseArchive::GetDatabase() const {
    // A database set on the base archive takes precedence; m_ownDatabase is only the fallback.
    CKepDatabase* overriding = CKepArchive::GetDatabase();
    return overriding ? overriding : m_ownDatabase;
}

void CKepDatabaseArchive::FilterOnWrite(std::string& text) {
    if (CKepTextFilter* filter = GetTextFilter())
        filter->FilterOnWrite(text);
}

void CKepDatabaseArchive::FilterOnRead(std::string& text) {
    if (CKepTextFilter* filter = GetTextFilter())
        filter->FilterOnRead(text);
}

CKepDatabaseReadArchive::CKepDatabaseReadArchive(CKepDatabase* database, CKepPersistent* object)
    : CKepDatabaseArchive(false, database, object) {}

void CKepDatabaseReadArchive::SerializeBytes(void* data, size_t length) {
    // The remaining space is compared instead of m_position + length, which could wrap for a huge
    // length. With 16 bytes buffered and the position at 12, a length of 4 passes and 5 throws.
    if (length > m_buffer.size() - m_position)
        throw CKepReadFailedException("an object reads past the end of its stored bytes");
    std::memcpy(data, m_buffer.data() + m_position, length);
    m_position += length;
}

int64_t CKepDatabaseReadArchive::GetBytesRemaining() const {
    // ReadChain fills the buffer in whole nodes, so this can include an unused tail of the last
    // node.
    return static_cast<int64_t>(m_buffer.size() - m_position);
}

void CKepDatabaseReadArchive::SerializeObjectPointer(CKepPersistent*& object) {
    CKepDatabase* overriding = CKepArchive::GetDatabase();
    if (overriding && overriding != m_ownDatabase) {
        CKepArchive::SerializeObjectPointer(object);
        return;
    }
    int32_t classID = 0;
    int32_t objectID = 0;
    ReadObjectIdentity(classID, objectID);
    // Cleared before the early returns, so both a stored null and a reference to an object that is
    // gone leave null.
    object = nullptr;
    if (objectID == CKepPersistent::kNoObjectID)
        return;
    const CKepObjectRef ref = m_ownDatabase->Find(classID, objectID, false);
    if (!ref.IsLive()) {
        KepTrace("An object pointer names object %d of class %d, which is not in the database\n", objectID,
                 classID);
        return;
    }
    object = ref.GetObject();
    // Only an object made here is queued; one already in memory is used as it is. It is not read
    // on the spot, because m_buffer and m_position still serve the object whose pointer this is.
    if (!object && (object = m_ownDatabase->CreateObject(ref)))
        m_toRead.push_back(object);
}

bool CKepDatabaseReadArchive::ReadOne(CKepPersistent* object) {
    if (!m_ownDatabase->ReadChain(object->GetClassID(), object->GetObjectID(), m_buffer))
        return false;
    m_position = 0;
    try {
        // Only a failed read becomes a false result; any other exception passes through to Run,
        // which drops the queued objects and rethrows.
        object->Serialize(*this);
    } catch (const CKepReadFailedException& error) {
        KepTrace("Object %d of class %s: %s\n", object->GetObjectID(), object->GetClass().GetName(),
                 error.what());
        m_buffer.clear();
        return false;
    }
    m_buffer.clear();
    return true;
}

bool CKepDatabaseReadArchive::Run() {
    try {
        // ReadOne stands before the || in the loop, so a failure does not keep the remaining
        // objects from being read. The loop goes by index because the queue may reallocate as it
        // grows.
        m_failed = !ReadOne(m_object);
        // Objects met while reading are appended as the loop runs; each is read once.
        for (size_t next = 0; next < m_toRead.size(); ++next)
            m_failed = !ReadOne(m_toRead[next]) || m_failed;
    } catch (...) {
        DropObjectsMet();
        throw;
    }
    if (m_failed)
        DropObjectsMet();
    return !m_failed;
}

// A failed run leaves none of the objects it made in the cache, so no half-read object or graph
// with holes can be reached later.
void CKepDatabaseReadArchive::DropObjectsMet() {
    // Identities are copied first, so no queued pointer is used once dropping has begun.
    std::vector<std::pair<int32_t, int32_t>> identities;
    for (CKepPersistent* object : m_toRead)
        identities.emplace_back(object->GetClassID(), object->GetObjectID());
    m_toRead.clear();
    for (const auto& [classID, objectID] : identities)
        m_ownDatabase->DropObject(classID, objectID);
}

CKepDatabaseWriteArchive::CKepDatabaseWriteArchive(CKepDatabase* database, CKepPersistent* object)
    : CKepDatabaseArchive(true, database, object) {}

void CKepDatabaseWriteArchive::SerializeBytes(void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
}

void CKepDatabaseWriteArchive::SerializeObjectPointer(CKepPersistent*& object) {
    if (!object) {
        WriteObjectIdentity(0, CKepPersistent::kNoObjectID);
        return;
    }
    // The referenced object is written in its own turn; one in no database reads back as null.
    const int32_t objectID = object->GetDatabase() ? object->GetObjectID() : CKepPersistent::kNoObjectID;
    // The class ID is written even when the object ID is kNoObjectID; the reader takes both values
    // before it tests the object ID.
    WriteObjectIdentity(object->GetClassID(), objectID);
}

const std::vector<uint8_t>& CKepDatabaseWriteArchive::SerializeObject() {
    // Starting empty lets this be called repeatedly. The returned reference is to m_buffer itself,
    // which Run empties after writing.
    m_buffer.clear();
    m_buffer.reserve(16);
    m_object->Serialize(*this);
    return m_buffer;
}

bool CKepDatabaseWriteArchive::Run() {
    SerializeObject();
    m_failed = !m_ownDatabase->WriteChain(m_object->GetClassID(), m_object->GetObjectID(), m_buffer.data(),
                                          m_buffer.size());
    m_buffer = {};
    return !m_failed;
}
