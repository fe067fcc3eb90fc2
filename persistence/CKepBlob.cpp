/*
 * Keeps a resizable block of bytes that is stored as a 32-bit size followed by the contents.
 * Access goes through counted locks, and a write lock makes the next Unlock report a change.
 * Resizing can move the block, so pointers from earlier locks must not be used after it.
 */
#include "persistence/CKepBlob.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"

#include <cstdlib>
#include <cstring>

KEP_IMPLEMENT_PERSISTENT(CKepBlob, CKepBlob::kClassID, kKepDirectPersistentParent)

CKepBlob::~CKepBlob() {
    std::free(m_data);
}

bool CKepBlob::Resize(int32_t size) {
    if (size < 0)
        return false;
    // Zero is handled apart because the result of realloc for size 0 varies between libraries.
    if (size == 0) {
        std::free(m_data);
        m_data = nullptr;
    } else {
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated; m_data and m_size then still describe it.
        auto* block = static_cast<uint8_t*>(std::realloc(m_data, static_cast<size_t>(size)));
        if (!block)
            return false;
        m_data = block;
    }
    m_size = size;
    m_lockedForWriting = false;
    Changed();
    return true;
}

bool CKepBlob::ResizeIfDifferent(int32_t size) {
    return size == m_size || Resize(size);
}

bool CKepBlob::CopyFrom(CKepBlob& other) {
    if (&other == this)
        return true;
    // Resizing comes before locking so that the target pointer refers to the final block.
    if (!Resize(other.GetSize()))
        return false;
    const uint8_t* source = other.LockForReading();
    uint8_t* target = Lock();
    if (m_size > 0)
        std::memcpy(target, source, static_cast<size_t>(m_size));
    Unlock();
    other.Unlock();
    return true;
}

uint8_t* CKepBlob::Lock() {
    ++m_lockCount;
    m_lockedForWriting = true;
    return m_data;
}

const uint8_t* CKepBlob::LockForReading() {
    ++m_lockCount;
    return m_data;
}

void CKepBlob::Unlock() {
    --m_lockCount;
    if (m_lockedForWriting) {
        m_lockedForWriting = false;
        Changed();
    }
}

void CKepBlob::UnlockUnchanged() {
    --m_lockCount;
}

void CKepBlob::Serialize(CKepArchive& archive) {
    int32_t size = m_size;
    archive.SerializeLong(size);
    if (!archive.IsStoring()) {
        if (size < 0)
            throw CKepReadFailedException("a blob has a negative size");
        archive.CheckAvailable(static_cast<uint64_t>(size));
        if (!Resize(size))
            throw CKepReadFailedException("a blob of " + std::to_string(size) + " bytes cannot be allocated");
    }
    if (m_size > 0)
        archive.SerializeBytes(m_data, static_cast<size_t>(m_size));
}
