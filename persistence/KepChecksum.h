#pragma once

#include <cstddef>
#include <cstdint>

// A fast checksum of a stream of bytes, the same on every machine, that a torn or partly written
// file fails. It guards against crashes and damage, not against someone who sets out to forge.
class KepChecksum {
public:
    void Add(const uint8_t* bytes, size_t length);
    uint64_t Value() const;

private:
    void AddByte(uint8_t byte);
    void Mix(uint64_t word);

    uint64_t m_hash = 0x6A09E667F3BCC908u;
    uint64_t m_word = 0;
    size_t m_filled = 0;
    uint64_t m_length = 0;
};
