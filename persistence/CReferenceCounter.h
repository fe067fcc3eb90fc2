#pragma once

#include <cstdint>

// Intrusive reference count. Only the thread that owns an object graph touches the counts, so
// they are plain integers.
class CReferenceCounter {
public:
    // Pure so that the class is abstract: GCC then no longer speculates that an object released
    // here is a bare CReferenceCounter, which made -Wfree-nonheap-object warn at -O2 about a
    // delete through a base at a non-zero offset that never runs.
    virtual ~CReferenceCounter() = 0;

    void AddRef() { ++m_count; }

    void Release() {
        if (m_count-- == 1)
            delete this;
    }

    int32_t GetRefCount() const { return m_count; }

protected:
    CReferenceCounter() = default;
    // A copy is a new object: no handle holds it yet.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }

private:
    int32_t m_count = 0;
};

inline CReferenceCounter::~CReferenceCounter() = default;
