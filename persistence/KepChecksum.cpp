/*
 * Folds bytes into a running hash eight at a time as little-endian words, holding an incomplete
 * word between calls, so the way a stream is cut into Add calls does not change its value.
 */
#include "persistence/KepChecksum.h"

namespace {
uint64_t LittleEndianWord(const uint8_t* bytes) {
    uint64_t value = 0;
    for (size_t b = 0; b < 8; ++b)
        value |= uint64_t{bytes[b]} << (8 * b);
    return value;
}
} // namespace

void KepChecksum::Add(const uint8_t* bytes, size_t length) {
    m_length += length;
    size_t i = 0;
    while (m_filled != 0 && i < length)
        AddByte(bytes[i++]);
    for (; length - i >= 8; i += 8)
        Mix(LittleEndianWord(bytes + i));
    while (i < length)
        AddByte(bytes[i++]);
}

// Finishes on a copy, so adding can go on afterwards. Mixing in the length tells apart streams
// that differ only in trailing zero bytes.
uint64_t KepChecksum::Value() const {
    KepChecksum last = *this;
    last.Mix(last.m_word);
    last.Mix(m_length);
    return last.m_hash;
}

void KepChecksum::AddByte(uint8_t byte) {
    m_word |= uint64_t{byte} << (8 * m_filled);
    if (++m_filled == 8) {
        Mix(m_word);
        m_word = 0;
        m_filled = 0;
    }
}

void KepChecksum::Mix(uint64_t word) {
    m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15u;
    m_hash ^= m_hash >> 29;
}
