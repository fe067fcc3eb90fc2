#pragma once

#include "persistence/CKepArchive.h"

#include <istream>
#include <ostream>

// Archives over standard streams: the file header, the meta-data entries and plain byte images.
// They have no database and apply no text filter.
class CKepStreamArchive : public CKepArchive {
public:
    using CKepArchive::CKepArchive;

    int32_t GetVersion() const override { return -1; }
    CKepDatabase* GetDatabase() const override { return nullptr; }
};

class CKepStreamReadArchive : public CKepStreamArchive {
public:
    explicit CKepStreamReadArchive(std::istream& stream) : CKepStreamArchive(false), m_stream(stream) {}

    void SerializeBytes(void* data, size_t length) override;
    int64_t GetBytesRemaining() const override;

private:
    std::istream& m_stream;
};

class CKepStreamWriteArchive : public CKepStreamArchive {
public:
    explicit CKepStreamWriteArchive(std::ostream& stream) : CKepStreamArchive(true), m_stream(stream) {}

    void SerializeBytes(void* data, size_t length) override;

private:
    std::ostream& m_stream;
};
