/*
 * Implements the shared part of an archive that reads and writes through the same calls. Numbers
 * and strings are reduced to SerializeBytes, which a derived archive supplies, and multi-byte
 * numbers are stored lowest byte first whatever the machine's own order. Sizes read from the data
 * are checked before memory is allocated for them. Object pointers travel as a pair of numbers and
 * are resolved through the current database.
 */
#include "persistence/CKepArchive.h"

#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "persistence/CKepPersistent.h"

#include <cstring>

namespace {
// Fills the class half of the pair for a null pointer; loading recognizes null by the object ID
// alone.
constexpr int32_t kNullClassID = -255;
} // namespace

template <class Unsigned>
void CKepArchive::SerializeLittleEndian(Unsigned& value) {
    uint8_t bytes[sizeof(Unsigned)];
    if (m_storing) {
        // For a 16-bit 0x1234 this stores 0x34, then 0x12.
        for (size_t i = 0; i < sizeof(Unsigned); ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        SerializeBytes(bytes, sizeof bytes);
        return;
    }
    SerializeBytes(bytes, sizeof bytes);
    Unsigned result = 0;
    // Each byte is widened to the target type before the shift; as a plain int, a high byte of
    // 0x80 or more shifted by 24 would run into the sign bit.
    for (size_t i = 0; i < sizeof(Unsigned); ++i)
        result |= static_cast<Unsigned>(static_cast<Unsigned>(bytes[i]) << (8 * i));
    value = result;
}

void CKepArchive::SerializeLong(uint32_t& value) {
    SerializeLittleEndian(value);
}

void CKepArchive::SerializeLong(int32_t& value) {
    uint32_t word = static_cast<uint32_t>(value);
    SerializeLittleEndian(word);
    value = static_cast<int32_t>(word);
}

void CKepArchive::SerializeShort(uint16_t& value) {
    SerializeLittleEndian(value);
}

void CKepArchive::SerializeShort(int16_t& value) {
    uint16_t word = static_cast<uint16_t>(value);
    SerializeLittleEndian(word);
    value = static_cast<int16_t>(word);
}

void CKepArchive::SerializeByte(uint8_t& value) {
    SerializeBytes(&value, 1);
}

void CKepArchive::SerializeByte(int8_t& value) {
    SerializeBytes(&value, 1);
}

void CKepArchive::SerializeByte(char& value) {
    SerializeBytes(&value, 1);
}

void CKepArchive::SerializeByte(bool& value) {
    // Going through a whole byte lets any nonzero stored value read as true, without placing a raw
    // byte in a bool.
    uint8_t byte = value ? 1 : 0;
    SerializeByte(byte);
    value = byte != 0;
}

void CKepArchive::SerializeString(std::string& text) {
    if (m_storing) {
        // The filter works on a copy, so writing leaves the caller's string unchanged. The stored
        // length is that of the filtered text.
        std::string filtered = text;
        FilterOnWrite(filtered);
        uint32_t length = static_cast<uint32_t>(filtered.size());
        SerializeLong(length);
        if (filtered.size() > kMaxStringLength)
            throw CKepBadDataException();
        SerializeBytes(filtered.data(), filtered.size());
        return;
    }
    uint32_t length = 0;
    SerializeLong(length);
    // A length of 65536 is accepted and 65537 refused, before the string is allocated.
    if (length > kMaxStringLength)
        throw CKepBadDataException();
    CheckAvailable(length);
    std::string stored(length, '\0');
    SerializeBytes(stored.data(), length);
    // Cuts the text at its first zero byte: four stored bytes "a", "b", zero, "c" become "ab". All
    // four are still consumed, so the next read starts in the right place.
    stored.resize(std::strlen(stored.c_str()));
    FilterOnRead(stored);
    text = std::move(stored);
}

void CKepArchive::CheckAvailable(uint64_t length) const {
    const int64_t remaining = GetBytesRemaining();
    // A negative remainder means the source cannot tell, and any length then passes.
    if (remaining >= 0 && length > static_cast<uint64_t>(remaining))
        throw CKepReadFailedException("a stored size of " + std::to_string(length) + " bytes exceeds the " +
                                      std::to_string(remaining) + " bytes that remain");
}

void CKepArchive::CheckCount(int64_t count, uint32_t bytesEach) const {
    if (count < 0)
        throw CKepBadDataException("a stored count of " + std::to_string(count));
    // The product is taken in 64 bits: 3 elements of at least 8 bytes need 24 bytes to remain.
    CheckAvailable(static_cast<uint64_t>(count) * bytesEach);
}

void CKepArchive::SerializeWithDatabase(CKepStorable& storable, CKepDatabase* database) {
    CKepDatabase* previous = m_database;
    m_database = database;
    try {
        SerializeStorable(storable);
    } catch (...) {
        // The earlier database is restored on failure as well as success, so nested calls each
        // return to their caller's database.
        m_database = previous;
        throw;
    }
    m_database = previous;
}

void CKepArchive::SerializeStorable(CKepStorable& storable) {
    storable.Serialize(*this);
}

void CKepArchive::ReadObjectIdentity(int32_t& classID, int32_t& objectID) {
    SerializeLong(classID);
    SerializeLong(objectID);
}

void CKepArchive::WriteObjectIdentity(int32_t classID, int32_t objectID) {
    SerializeLong(classID);
    SerializeLong(objectID);
}

void CKepArchive::SerializeObjectPointer(CKepPersistent*& object) {
    if (m_storing) {
        if (object)
            WriteObjectIdentity(object->GetClassID(), object->GetObjectID());
        else
            WriteObjectIdentity(kNullClassID, CKepPersistent::kNoObjectID);
        return;
    }
    int32_t classID = 0;
    int32_t objectID = 0;
    ReadObjectIdentity(classID, objectID);
    object = nullptr;
    // Without a database the pointer stays null, but the pair has been read, so the data after it
    // still lines up.
    if (objectID != CKepPersistent::kNoObjectID && m_database)
        object = m_database->LoadByID(classID, objectID);
}
