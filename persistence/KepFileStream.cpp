/*
 * Serves reads and writes at explicit offsets through two buffers, each holding one contiguous
 * range of the file. A small read is answered from the read-ahead, which is refilled when it does
 * not hold the whole range; large reads go straight to the file. Writes gather while each starts
 * where the last one ended, and are flushed before anything that needs them in the file, such as a
 * sync or a truncation. Reads and writes that reach the file pass through Transfer, which consults
 * the hook and finishes partial system calls.
 */
#include "persistence/KepFileStream.h"

#include "persistence/KepFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

KepFileStream::~KepFileStream() {
    Close();
}

bool KepFileStream::Open(const std::string& path, Mode mode) {
    if (IsOpen())
        Close();
    m_path = path;
    // Starting from 0 means a first transfer at the start of the file is not reported as a seek.
    m_position = 0;
    m_readLength = 0;
    m_readAhead = kMinReadAhead;
    m_writeBuffer.clear();
    if (!KepFileOperationAllowed({KepFileOperation::kOpen, m_path}))
        return false;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::kReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::kReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::kCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    do
        m_descriptor = ::open(path.c_str(), flags, 0666);
    while (m_descriptor < 0 && errno == EINTR);
    if (m_descriptor < 0)
        return false;
    // Folders open read-only; they are not files to read nodes from.
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(m_descriptor);
        m_descriptor = -1;
        return false;
    }
    return true;
}

bool KepFileStream::Close() {
    if (!IsOpen())
        return true;
    // A failed flush does not stop the close: the descriptor is given up either way, also when the
    // hook refuses, and only the answer tells of it.
    const bool flushed = Flush();
    const bool allowed = KepFileOperationAllowed({KepFileOperation::kClose, m_path});
    // The descriptor is gone whatever close answers; retrying could close another file's.
    const bool closed = ::close(m_descriptor) == 0 && allowed;
    m_descriptor = -1;
    m_readLength = 0;
    m_writeBuffer.clear();
    return flushed && closed;
}

// Both ranges exclude their end, so ranges that merely touch do not overlap: 10 bytes at 0 and 5
// bytes at 10 answer false, 5 bytes at 9 answer true.
bool KepFileStream::Overlaps(int64_t start, size_t length, int64_t offset, size_t count) const {
    return offset < start + static_cast<int64_t>(length) && start < offset + static_cast<int64_t>(count);
}

// Buffered writes reach the file before any of their bytes are read back from it.
bool KepFileStream::CanRead(int64_t offset, size_t length) {
    return IsOpen() && offset >= 0 &&
           (m_writeBuffer.empty() || !Overlaps(m_writeStart, m_writeBuffer.size(), offset, length) ||
            Flush());
}

bool KepFileStream::Read(int64_t offset, void* data, size_t length) {
    // A read of 256 KiB or more would gain nothing from the read-ahead, so it goes directly into
    // the caller's memory and leaves the buffer as it was.
    if (length >= kMaxReadAhead)
        return ReadOnce(offset, data, length);
    if (!CanRead(offset, length))
        return false;
    const bool buffered = offset >= m_readStart && offset + static_cast<int64_t>(length) <=
                                                       m_readStart + static_cast<int64_t>(m_readLength);
    if (!buffered && !FillReadBuffer(offset, length))
        return false;
    std::memcpy(data, m_readBuffer.data() + (offset - m_readStart), length);
    return true;
}

bool KepFileStream::ReadOnce(int64_t offset, void* data, size_t length) {
    if (!CanRead(offset, length))
        return false;
    return ReadThrough(offset, data, length) == static_cast<int64_t>(length);
}

// Reads ahead more the longer the reads run on from one another, and little for scattered ones.
bool KepFileStream::FillReadBuffer(int64_t offset, size_t length) {
    // A read runs on only when it starts exactly where the buffer ends; an emptied buffer never
    // counts, which puts the read-ahead back to 4096 bytes.
    const bool runsOn = m_readLength != 0 && offset == m_readStart + static_cast<int64_t>(m_readLength);
    m_readAhead = runsOn ? std::min(m_readAhead * 2, kMaxReadAhead) : kMinReadAhead;
    // Starting at a block boundary also keeps what lies just before, which is often read next.
    const int64_t start = runsOn ? offset : offset - offset % static_cast<int64_t>(kMinReadAhead);
    // The block start must not cost the caller any bytes: 10 bytes at 8190 start the read at 4096,
    // so 4094 + 10 = 4104 bytes are wanted rather than 4096.
    const size_t wanted = std::max(m_readAhead, static_cast<size_t>(offset - start) + length);
    m_readBuffer.resize(std::max(m_readBuffer.size(), wanted));
    // Marked empty before the read, since a failure may leave the buffer partly overwritten and
    // its old range no longer true.
    m_readLength = 0;
    const int64_t got = ReadThrough(start, m_readBuffer.data(), wanted);
    if (got < 0)
        return false;
    m_readStart = start;
    m_readLength = static_cast<size_t>(got);
    // Near the end of the file fewer bytes than wanted may arrive; that is a success as long as
    // the requested ones are among them.
    return offset + static_cast<int64_t>(length) <= m_readStart + static_cast<int64_t>(m_readLength);
}

// Nothing is moved in the file itself, as pread and pwrite take their own offset. This only
// reports a jump to the hook, so that seeks can be counted or failed.
bool KepFileStream::MoveTo(int64_t offset) {
    if (offset == m_position)
        return true;
    if (!KepFileOperationAllowed({KepFileOperation::kSeek, m_path, offset}))
        return false;
    m_position = offset;
    return true;
}

// Runs the system call from the offset until the bytes are done or the file ends; answers the bytes
// done, or -1 at a failure.
template <class Call>
int64_t KepFileStream::Transfer(KepFileOperation operation, int64_t offset, size_t length, Call call) {
    if (!MoveTo(offset) ||
        !KepFileOperationAllowed({operation, m_path, offset, static_cast<int64_t>(length)}))
        return -1;
    size_t done = 0;
    // A call may move fewer bytes than asked: if 100 bytes at 10 yield 60, the next round asks for
    // 40 at 70. An interrupted call is repeated with nothing counted.
    while (done < length) {
        const ssize_t moved = call(done, offset + static_cast<int64_t>(done));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return -1;
        if (moved == 0)
            break;
        done += static_cast<size_t>(moved);
    }
    m_position = offset + static_cast<int64_t>(done);
    return static_cast<int64_t>(done);
}

int64_t KepFileStream::ReadThrough(int64_t offset, void* data, size_t length) {
    auto* bytes = static_cast<uint8_t*>(data);
    return Transfer(KepFileOperation::kRead, offset, length, [&](size_t done, int64_t at) {
        return ::pread(m_descriptor, bytes + done, length - done, at);
    });
}

bool KepFileStream::Write(int64_t offset, const void* data, size_t length) {
    if (!IsOpen() || offset < 0)
        return false;
    if (m_readLength != 0 && Overlaps(m_readStart, m_readLength, offset, length)) {
        // Keeps the read-ahead true to the file rather than dropping it.
        const int64_t from = std::max(offset, m_readStart);
        // Only the shared part is copied: with 4096 bytes buffered from 4096, a write of 300 bytes
        // at 8000 updates the 192 bytes from 8000 up to 8192.
        const int64_t to =
            std::min(offset + static_cast<int64_t>(length), m_readStart + static_cast<int64_t>(m_readLength));
        std::memcpy(m_readBuffer.data() + (from - m_readStart),
                    static_cast<const uint8_t*>(data) + (from - offset), static_cast<size_t>(to - from));
    }
    const bool adjacent =
        !m_writeBuffer.empty() && offset == m_writeStart + static_cast<int64_t>(m_writeBuffer.size());
    // Flushing first keeps writes in the order they were made, so where two cover the same bytes
    // the later one wins. A write of 1 MiB or more then skips the buffer, which is left empty.
    if (!adjacent || m_writeBuffer.size() + length > kWriteBufferSize) {
        if (!Flush())
            return false;
        if (length >= kWriteBufferSize)
            return WriteThrough(offset, data, length);
        m_writeStart = offset;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_writeBuffer.insert(m_writeBuffer.end(), bytes, bytes + length);
    return true;
}

// The buffer is emptied even when writing fails, so a failure is answered once and a later flush
// does not try those bytes again.
bool KepFileStream::Flush() {
    if (m_writeBuffer.empty())
        return true;
    const bool written = WriteThrough(m_writeStart, m_writeBuffer.data(), m_writeBuffer.size());
    m_writeBuffer.clear();
    return written;
}

// Writing fewer bytes than asked counts as a failure.
bool KepFileStream::WriteThrough(int64_t offset, const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    return Transfer(KepFileOperation::kWrite, offset, length, [&](size_t done, int64_t at) {
               return ::pwrite(m_descriptor, bytes + done, length - done, at);
           }) == static_cast<int64_t>(length);
}

bool KepFileStream::Sync() {
    if (!IsOpen() || !Flush() || !KepFileOperationAllowed({KepFileOperation::kSync, m_path}))
        return false;
    int result = 0;
    do
        result = ::fsync(m_descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Buffered writes go out before the cut; flushed later, they could lengthen the file again. The
// read-ahead is dropped because it may hold bytes past the new end.
bool KepFileStream::Truncate(int64_t size) {
    if (!IsOpen() || !Flush() || !KepFileOperationAllowed({KepFileOperation::kTruncate, m_path, size}))
        return false;
    m_readLength = 0;
    return ::ftruncate(m_descriptor, size) == 0;
}

int64_t KepFileStream::GetSize() {
    struct stat status {};
    if (!IsOpen() || ::fstat(m_descriptor, &status) != 0)
        return -1;
    // Buffered bytes count only where they reach past the end: with 1000 bytes in the file, 50
    // buffered at 1000 give 1050, but 50 buffered at 200 still give 1000.
    const int64_t buffered =
        m_writeBuffer.empty() ? 0 : m_writeStart + static_cast<int64_t>(m_writeBuffer.size());
    return std::max<int64_t>(status.st_size, buffered);
}

bool KepFileStream::RenameTo(const std::string& path) {
    if (!IsOpen() || !KepRenameFile(m_path, path))
        return false;
    m_path = path;
    return true;
}

// Device and inode together identify a file whatever its name, so a replacement with equal
// contents is still told apart.
bool KepFileStream::IsFileAt(const std::string& path) const {
    struct stat open {};
    struct stat named {};
    return IsOpen() && ::fstat(m_descriptor, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The lock belongs to this opening of the file, so a second stream on the same file is refused
// even within one process. It does not wait for the holder.
bool KepFileStream::TryLock() {
    if (!IsOpen())
        return false;
    // Only another holder counts; file systems without locks leave saving unguarded, as before.
    return ::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void KepFileStream::Unlock() {
    if (IsOpen())
        ::flock(m_descriptor, LOCK_UN);
}
