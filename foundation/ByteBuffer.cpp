#include "foundation/ByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// A longer string is taken for damage rather than text.
constexpr std::uint32_t byteBufferStringLimit = 0x100000;
constexpr std::uint32_t byteBufferFirstCapacity = 1024;
} // namespace

ByteBuffer::~ByteBuffer() {
    std::free(m_data);
}

bool ByteBuffer::Reallocate(std::uint32_t capacity) {
    void* grown = std::realloc(m_data, capacity);
    if (!grown)
        return false;
    m_data = static_cast<std::uint8_t*>(grown);
    m_capacity = capacity;
    return true;
}

void ByteBuffer::Reserve(std::uint32_t n) {
    if (m_capacity < n && !Reallocate(n))
        throw std::bad_alloc();
    m_size = n;
    m_readPosition = 0;
}

std::uint32_t ByteBuffer::Append(const void* bytes, std::uint32_t n) {
    const std::uint64_t needed = std::uint64_t(m_size) + n;
    std::uint64_t capacity = m_capacity;
    while (capacity < needed)
        capacity = capacity == 0 ? byteBufferFirstCapacity : capacity * 2;
    if (capacity > UINT32_MAX || (capacity != m_capacity && !Reallocate(std::uint32_t(capacity))))
        throw std::bad_alloc();
    if (n > 0)
        std::memcpy(m_data + m_size, bytes, n);
    m_size += n;
    return m_size;
}

bool ByteBuffer::Read(void* destination, std::uint32_t n) {
    if (GetRemaining() < n)
        return false;
    if (n > 0)
        std::memcpy(destination, m_data + m_readPosition, n);
    m_readPosition += n;
    return true;
}

bool ByteBuffer::ReadString(std::string& text) {
    std::uint8_t lengthBytes[4];
    if (!Read(lengthBytes, sizeof lengthBytes))
        return false;
    const std::uint32_t length = std::uint32_t(lengthBytes[0]) | std::uint32_t(lengthBytes[1]) << 8 |
                                 std::uint32_t(lengthBytes[2]) << 16 | std::uint32_t(lengthBytes[3]) << 24;
    if (length >= byteBufferStringLimit || GetRemaining() < length)
        return false;
    const char* start = reinterpret_cast<const char*>(m_data + m_readPosition);
    text.assign(start, strnlen(start, length));
    m_readPosition += length;
    return true;
}
