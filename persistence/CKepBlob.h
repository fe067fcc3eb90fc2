#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>

// A persistent block of raw bytes: images, and the database's own meta data.
class CKepBlob : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(CKepBlob)

public:
    static constexpr int32_t kClassID = -2;

    CKepBlob() = default;
    CKepBlob(const CKepBlob&) = delete;
    CKepBlob& operator=(const CKepBlob&) = delete;
    ~CKepBlob() override;

    void Serialize(CKepArchive& archive) override;

    // False, leaving the blob unchanged, when the block cannot be allocated.
    bool Resize(int32_t size);
    bool ResizeIfDifferent(int32_t size);
    bool CopyFrom(CKepBlob& other);

    // A write lock: the data may be changed until Unlock, which then counts one change.
    uint8_t* Lock();
    // A read lock: counts no change when released with Unlock.
    const uint8_t* LockForReading();
    void Unlock();
    void UnlockUnchanged();

    uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    bool IsLockedForWriting() const { return m_lockedForWriting; }
    int32_t GetLockCount() const { return m_lockCount; }

private:
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    bool m_lockedForWriting = false;
    int32_t m_lockCount = 0;
};
