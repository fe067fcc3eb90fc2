#pragma once

#include "persistence/CKepArchive.h"

#include <cstdint>
#include <vector>

// Archives that move one object to or from its node chain in a database file. They pass every
// stored text through the installed text filter.
class CKepDatabaseArchive : public CKepArchive {
public:
    CKepDatabaseArchive(bool storing, CKepDatabase* database, CKepPersistent* object);

    int32_t GetVersion() const override;
    CKepDatabase* GetDatabase() const override;
    void FilterOnWrite(std::string& text) override;
    void FilterOnRead(std::string& text) override;

    // False when the object (or one reached from it) could not be moved.
    virtual bool Run() = 0;

protected:
    CKepDatabase* m_ownDatabase;
    CKepPersistent* m_object;
};

// Reads an object and every object it reaches through object pointers that is not loaded yet,
// each exactly once.
class CKepDatabaseReadArchive : public CKepDatabaseArchive {
public:
    CKepDatabaseReadArchive(CKepDatabase* database, CKepPersistent* object);

    void SerializeBytes(void* data, size_t length) override;
    void SerializeObjectPointer(CKepPersistent*& object) override;
    int64_t GetBytesRemaining() const override;
    bool Run() override;

    bool HasFailed() const { return m_failed; }

private:
    bool ReadOne(CKepPersistent* object);
    void DropObjectsMet();

    bool m_failed = false;
    std::vector<uint8_t> m_buffer;
    size_t m_position = 0;
    std::vector<CKepPersistent*> m_toRead;
};

// Serialises one object into memory and writes it as a chain of nodes.
class CKepDatabaseWriteArchive : public CKepDatabaseArchive {
public:
    CKepDatabaseWriteArchive(CKepDatabase* database, CKepPersistent* object);

    void SerializeBytes(void* data, size_t length) override;
    void SerializeObjectPointer(CKepPersistent*& object) override;
    bool Run() override;
    // The object's serialised bytes, without writing them.
    const std::vector<uint8_t>& SerializeObject();

    bool HasFailed() const { return m_failed; }

private:
    bool m_failed = false;
    std::vector<uint8_t> m_buffer;
};
