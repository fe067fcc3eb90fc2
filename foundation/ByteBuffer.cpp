#include "foundation/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kFirstCapacity = 1024;
constexpr uint32_t kLongestString = 0x100000;

} // namespace

ByteBuffer::~ByteBuffer() {
    std::free(m_data);
}

void ByteBuffer::Reallocate(uint32_t capacity) {
    void* grown = std::realloc(m_data, capacity);
    if (grown == nullptr && capacity != 0)
        throw std::bad_alloc();
    m_data = static_cast<uint8_t*>(grown);
    m_capacity = capacity;
}

void ByteBuffer::Reserve(uint32_t n) {
    if (m_capacity < n)
        Reallocate(n);
    m_size = n;
    m_position = 0;
}

uint32_t ByteBuffer::Append(const void* bytes, uint32_t n) {
    const uint64_t needed = static_cast<uint64_t>(m_size) + n;
    if (needed > UINT32_MAX)
        throw std::bad_alloc();
    uint64_t capacity = m_capacity;
    while (capacity < needed)
        capacity = capacity == 0 ? kFirstCapacity : capacity * 2;
    if (capacity != m_capacity)
        Reallocate(static_cast<uint32_t>(capacity > UINT32_MAX ? UINT32_MAX : capacity));
    if (n != 0)
        std::memcpy(m_data + m_size, bytes, n);
    m_size += n;
    return m_size;
}

bool ByteBuffer::Read(void* destination, uint32_t n) {
    if (GetRemaining() < n)
        return false;
    if (n != 0)
        std::memcpy(destination, m_data + m_position, n);
    m_position += n;
    return true;
}

bool ByteBuffer::ReadString(std::string& text) {
    uint8_t word[4];
    if (!Read(word, sizeof word))
        return false;
    const uint32_t length =
        word[0] | (word[1] << 8) | (word[2] << 16) | (static_cast<uint32_t>(word[3]) << 24);
    if (length >= kLongestString || GetRemaining() < length)
        return false;
    const char* start = reinterpret_cast<const char*>(m_data + m_position);
    text.assign(start, strnlen(start, length));
    m_position += length;
    return true;
}
