#pragma once

// A growable block of bytes that is filled at its end and read from the front, for in-memory
// archives. The data comes from the C run-time allocator and belongs to the buffer.

#include <cstdint>
#include <string>

class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Makes room for exactly n bytes when there is less, then sets the size to n and the read
    // position to 0, ready for the caller to fill the n bytes at GetData and read them back.
    void Reserve(std::uint32_t n);
    // Copies n bytes to the end, doubling the capacity as often as needed (1024 bytes at first);
    // answers the new size.
    std::uint32_t Append(const void* bytes, std::uint32_t n);
    // Copies the next n bytes out and moves past them; false, with nothing moved, when fewer remain.
    bool Read(void* destination, std::uint32_t n);
    // A 32-bit length and that many bytes, cut at the first zero byte. False when the length is
    // missing (the position then stays), is 1 MiB or more, or more bytes are asked for than remain
    // (the position then stays past the length).
    bool ReadString(std::string& text);

    std::uint8_t* GetData() { return m_data; }
    const std::uint8_t* GetData() const { return m_data; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetReadPosition() const { return m_readPosition; }
    std::uint32_t GetRemaining() const { return m_size - m_readPosition; }

private:
    bool Reallocate(std::uint32_t capacity);

    std::uint8_t* m_data = nullptr;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_readPosition = 0;
};
