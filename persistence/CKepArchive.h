#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

class CKepDatabase;
class CKepPersistent;
class CKepStorable;

// The archive handed to every Serialize: a direction and a destination. The same Serialize
// writes and reads, so every operation takes its value by reference.
class CKepArchive {
public:
    static constexpr uint32_t kMaxStringLength = 65536;

    explicit CKepArchive(bool storing) : m_storing(storing) {}
    virtual ~CKepArchive() = default;
    CKepArchive(const CKepArchive&) = delete;
    CKepArchive& operator=(const CKepArchive&) = delete;

    // The data version that objects read older layouts by; -1 where there is no database file.
    virtual int32_t GetVersion() const = 0;
    // Moves raw bytes; a read that runs out of data throws CKepBadDataException.
    virtual void SerializeBytes(void* data, size_t length) = 0;
    virtual CKepDatabase* GetDatabase() const { return m_database; }
    virtual void FilterOnWrite(std::string&) {}
    virtual void FilterOnRead(std::string&) {}
    virtual void SerializeWithDatabase(CKepStorable& storable, CKepDatabase* database);
    virtual void SerializeStorable(CKepStorable& storable);
    // Writes an object as (class ID, object ID) or reads such a pair back into an object.
    virtual void SerializeObjectPointer(CKepPersistent*& object);
    // Bytes a reader can still take, or -1 when the source cannot tell. Lets a reader refuse a
    // stored size before allocating for it.
    virtual int64_t GetBytesRemaining() const { return -1; }

    bool IsStoring() const { return m_storing; }

    void SerializeLong(int32_t& value);
    void SerializeLong(uint32_t& value);
    void SerializeShort(int16_t& value);
    void SerializeShort(uint16_t& value);
    void SerializeByte(uint8_t& value);
    void SerializeByte(int8_t& value);
    void SerializeByte(char& value);
    void SerializeByte(bool& value);
    // A 32-bit code or enumeration kept as one byte: the low 8 bits written, read back zero-extended.
    template <class T>
    void SerializeAsByte(T& value);
    void SerializeString(std::string& text);

    // Throws CKepBadDataException when a stored size exceeds what the reader can still take.
    void CheckAvailable(uint64_t length) const;
    // Refuses a stored element count, before anything is allocated for it: a negative one, one whose
    // elements (each at least bytesEach bytes) cannot fit in what remains, or one beyond a limit the
    // archive sets.
    virtual void CheckCount(int64_t count, uint32_t bytesEach) const;

protected:
    // Reads a stored (class ID, object ID) pair; the common first half of the loading side.
    void ReadObjectIdentity(int32_t& classID, int32_t& objectID);
    void WriteObjectIdentity(int32_t classID, int32_t objectID);

private:
    template <class Unsigned>
    void SerializeLittleEndian(Unsigned& value);

    bool m_storing;
    CKepDatabase* m_database = nullptr;
};

template <class T>
void CKepArchive::SerializeAsByte(T& value) {
    uint8_t byte = static_cast<uint8_t>(value);
    SerializeByte(byte);
    if (!m_storing)
        value = static_cast<T>(byte);
}
