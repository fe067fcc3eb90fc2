#pragma once

#include "persistence/KepFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file read and written at given offsets, with a read-ahead buffer and a write buffer that
// gathers writes to adjacent bytes into one system call. Every system call goes through the file
// hook (KepFileSystem.h). Buffered writes reach the file at the next non-adjacent write, read of
// their bytes, Flush, Sync or Close; their failures are reported there.
class KepFileStream {
public:
    enum class Mode { kReadOnly, kReadWrite, kCreate };

    KepFileStream() = default;
    // Writes what is buffered and closes without reporting; callers that care close first.
    ~KepFileStream();
    KepFileStream(const KepFileStream&) = delete;
    KepFileStream& operator=(const KepFileStream&) = delete;

    // kCreate makes the file or empties an existing one; both writable modes allow reading.
    bool Open(const std::string& path, Mode mode);
    // Writes what is buffered and closes; false when either failed. The stream is closed after.
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }
    const std::string& GetPath() const { return m_path; }

    // Reads exactly length bytes; false at a failure or when the file ends before them.
    bool Read(int64_t offset, void* data, size_t length);
    // Reads like Read without keeping the bytes: for a pass over the file that will not come back.
    bool ReadOnce(int64_t offset, void* data, size_t length);
    bool Write(int64_t offset, const void* data, size_t length);
    bool Flush();
    // Flushes and makes the file's bytes survive a power cut.
    bool Sync();
    bool Truncate(int64_t size);
    // The size including buffered writes; -1 when it cannot be found.
    int64_t GetSize();
    // Forgets buffered reads, so the next read sees what another program may have written.
    void DropReadBuffer() { m_readLength = 0; }

    // Renames the open file; the stream goes on with it under the new name.
    bool RenameTo(const std::string& path);
    // Whether the path names the file that is open (not another one put in its place).
    bool IsFileAt(const std::string& path) const;
    // An exclusive lock against other programs saving the same file; false when one holds it.
    bool TryLock();
    void Unlock();

private:
    static constexpr size_t kWriteBufferSize = size_t{1} << 20;
    static constexpr size_t kMinReadAhead = 4096;
    static constexpr size_t kMaxReadAhead = size_t{256} << 10;

    bool CanRead(int64_t offset, size_t length);
    bool FillReadBuffer(int64_t offset, size_t length);
    bool WriteThrough(int64_t offset, const void* data, size_t length);
    // Bytes read (fewer at the end of the file), or -1.
    int64_t ReadThrough(int64_t offset, void* data, size_t length);
    template <class Call>
    int64_t Transfer(KepFileOperation operation, int64_t offset, size_t length, Call call);
    bool MoveTo(int64_t offset);
    bool Overlaps(int64_t start, size_t length, int64_t offset, size_t count) const;

    int m_descriptor = -1;
    std::string m_path;
    // Where the last system read or write ended; any other offset is a seek.
    int64_t m_position = 0;
    std::vector<uint8_t> m_readBuffer;
    int64_t m_readStart = 0;
    size_t m_readLength = 0;
    size_t m_readAhead = kMinReadAhead;
    std::vector<uint8_t> m_writeBuffer;
    int64_t m_writeStart = 0;
};

// Holds a stream's save lock for a scope.
class KepSaveLock {
public:
    explicit KepSaveLock(KepFileStream& stream) : m_stream(stream), m_held(stream.TryLock()) {}
    ~KepSaveLock() {
        if (m_held)
            m_stream.Unlock();
    }
    KepSaveLock(const KepSaveLock&) = delete;
    KepSaveLock& operator=(const KepSaveLock&) = delete;

    bool IsHeld() const { return m_held; }

private:
    KepFileStream& m_stream;
    bool m_held;
};
