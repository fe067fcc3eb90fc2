/*
 * Keeps the blocks in a map from handle number to bytes, size and lock count, with one mutex
 * around the map and the handle counter. GlobalAlloc adds an entry, GlobalLock and GlobalUnlock
 * move its count, and GlobalFree erases it together with its bytes. Handles are numbers, not
 * addresses, so a stale one is found missing rather than followed.
 */
#include "platform/base/GlobalMemory.h"

#include "platform/base/LastError.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    SIZE_T size = 0;
    UINT locks = 0;
};

// Handles count up from a value no small integer reaches and are never reused, so a freed block's
// handle stays bad.
constexpr std::uintptr_t kFirstHandle = 0x10000;

std::mutex blocksMutex;
std::map<std::uintptr_t, Block> blocks;
std::uintptr_t nextHandle = kFirstHandle;

// The block a handle names, or null with ERROR_INVALID_HANDLE; the caller holds the lock.
Block* Find(HGLOBAL handle) {
    const auto found = blocks.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found != blocks.end())
        return &found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    // The movable bit must be set and no bit outside GHND may be: 0x0002 and 0x0042 pass, 0x0040
    // alone does not.
    if ((flags & GMEM_MOVEABLE) == 0 || (flags & ~GHND) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The nothrow form turns a failed allocation into null, which becomes an error code instead of
    // an exception. A request for 0 bytes still yields a non-null pointer, so such a block gets
    // its handle.
    Block block{std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[bytes]), bytes, 0};
    if (!block.bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(block.bytes.get(), 0, bytes);
    // The bytes are allocated and cleared before the mutex is taken, so a large block does not
    // hold up other threads.
    std::lock_guard lock(blocksMutex);
    const std::uintptr_t handle = nextHandle++;
    blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL handle) {
    std::lock_guard lock(blocksMutex);
    Block* block = Find(handle);
    if (!block)
        return nullptr;
    if (block->size == 0) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    std::lock_guard lock(blocksMutex);
    Block* block = Find(handle);
    if (!block)
        return FALSE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // With two locks, the first unlock leaves 1 and answers TRUE; the second leaves 0 and answers
    // FALSE, where ERROR_SUCCESS tells the caller that this is no failure.
    if (--block->locks > 0)
        return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    std::lock_guard lock(blocksMutex);
    const Block* block = Find(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!handle)
        return nullptr;
    std::lock_guard lock(blocksMutex);
    if (blocks.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1)
        return nullptr;
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}
