/*
 * Moves raw bytes between an archive and a standard stream, and measures what is left to read.
 */
#include "persistence/CKepStreamArchive.h"

#include "persistence/CKepException.h"

void CKepStreamReadArchive::SerializeBytes(void* data, size_t length) {
    m_stream.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
    // With 2 bytes left and 4 wanted, gcount() is 2 and the read throws.
    if (static_cast<size_t>(m_stream.gcount()) != length)
        throw CKepReadFailedException("the stream ended inside a stored value");
}

int64_t CKepStreamReadArchive::GetBytesRemaining() const {
    if (!m_stream.good())
        return 0;
    const std::streampos position = m_stream.tellg();
    if (position == std::streampos(-1))
        return -1;
    // Measuring moves the read position to the end, so it is put back before the result is judged.
    m_stream.seekg(0, std::ios::end);
    const std::streampos end = m_stream.tellg();
    m_stream.seekg(position);
    if (end == std::streampos(-1))
        return -1;
    return static_cast<int64_t>(end - position);
}

void CKepStreamWriteArchive::SerializeBytes(void* data, size_t length) {
    m_stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
}
