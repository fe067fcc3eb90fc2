#pragma once

#include <cstdint>

// Intrusive reference count. Only the thread that owns an object graph touches the counts, so
// they are plain integers.
class CReferenceCounter {
public:
    virtual ~CReferenceCounter() = default;

    void AddRef() { ++m_count; }
    // Destroys the object when the count was 1. Out of line: inlined into callers, the delete
    // makes GCC warn about uses of objects that other references still keep alive.
    void Release();

    int32_t GetRefCount() const { return m_count; }

protected:
    CReferenceCounter() = default;
    // A copy is a new object: no handle holds it yet.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }

private:
    int32_t m_count = 0;
};
