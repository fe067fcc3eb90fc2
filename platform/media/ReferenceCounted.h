#pragma once

// The platform's reference counting for our sound objects: made with one reference, deleted when
// Release gives up the last.

#include "platform/base/WinTypes.h"

#include <atomic>

namespace platform {

template <class Interface>
class ReferenceCounted : public Interface {
public:
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_references{1};
};

} // namespace platform
