#pragma once

// Stored bytes of map objects as files of a chosen data version hold them, for the tests of the
// older layouts and of damaged input.

#include "persistence/CKepStreamArchive.h"

#include <cstdint>
#include <sstream>
#include <string>

// Builds stored bytes value by value, in the archive's forms.
class MapBytes {
public:
    MapBytes() : m_archive(m_stream) {}

    MapBytes& Long(int32_t value) {
        m_archive.SerializeLong(value);
        return *this;
    }
    MapBytes& Byte(uint8_t value) {
        m_archive.SerializeByte(value);
        return *this;
    }
    MapBytes& Text(std::string text) {
        m_archive.SerializeString(text);
        return *this;
    }
    // A value in its own stored form (a point, a colour, a fixed-point number).
    template <class Value>
    MapBytes& Stored(Value value) {
        value.Serialize(m_archive);
        return *this;
    }
    // A null object reference.
    MapBytes& NoObject() { return Long(0); }

    std::string Get() const { return m_stream.str(); }

private:
    std::ostringstream m_stream{std::ios::binary};
    CKepStreamWriteArchive m_archive;
};

// Reads stored bytes as a file of the given data version.
class VersionedReadArchive : public CKepStreamReadArchive {
public:
    VersionedReadArchive(std::istream& stream, int32_t version)
        : CKepStreamReadArchive(stream), m_version(version) {}

    int32_t GetVersion() const override { return m_version; }

private:
    int32_t m_version;
};

template <class Object>
void ReadAtVersion(Object& object, const std::string& bytes, int32_t version) {
    std::istringstream stream(bytes, std::ios::binary);
    VersionedReadArchive archive(stream, version);
    object.Serialize(archive);
}

// The object's bytes in the newest layout.
template <class Object>
std::string WriteBytes(Object& object) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    object.Serialize(archive);
    return stream.str();
}
