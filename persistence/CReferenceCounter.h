#pragma once

#include <atomic>
#include <cstdint>

// Intrusive reference count. Network messages are handed between threads with their references,
// so the count is atomic.
class CReferenceCounter {
public:
    virtual ~CReferenceCounter() = default;

    void AddRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when the count was 1. Out of line: inlined into callers, the delete
    // makes GCC warn about uses of objects that other references still keep alive.
    void Release();

    int32_t GetRefCount() const { return m_count.load(std::memory_order_relaxed); }

protected:
    CReferenceCounter() = default;
    // A copy is a new object: no handle holds it yet.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }

private:
    std::atomic<int32_t> m_count{0};
};
