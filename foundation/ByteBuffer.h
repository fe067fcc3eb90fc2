#pragma once

#include <cstdint>
#include <string>

// A growable block of bytes, filled at its end and read from its start, as in-memory archives use
// it. The data belongs to the buffer.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Makes room for exactly n bytes to be filled in place and read from the start.
    void Reserve(uint32_t n);
    // Answers the new size.
    uint32_t Append(const void* bytes, uint32_t n);
    // False, with nothing copied and the position unchanged, when fewer than n bytes remain.
    bool Read(void* destination, uint32_t n);
    // A 32-bit length, then that many bytes, cut at the first zero byte.
    bool ReadString(std::string& text);

    uint8_t* GetData() const { return m_data; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetReadPosition() const { return m_position; }
    uint32_t GetRemaining() const { return m_size - m_position; }

private:
    void Reallocate(uint32_t capacity);

    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};
