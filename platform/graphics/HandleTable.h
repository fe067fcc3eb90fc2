#pragma once

// The process-wide table of GDI objects. A handle encodes a slot and that slot's generation, so a
// handle of a deleted object never finds the slot's next occupant; real handles are never small
// integers. Lookups of a null, unknown or wrong-kind handle find nothing and set ERROR_INVALID_HANDLE.
// Safe to use from several threads.

#include "platform/graphics/GdiObjects.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace gdi {

class HandleTable {
public:
    static HandleTable& Instance();

    HGDIOBJ Add(std::shared_ptr<GdiObject> object);
    // Stock objects are never removed.
    HGDIOBJ AddStock(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Find(HGDIOBJ handle) const;
    template <class T>
    std::shared_ptr<T> Find(HGDIOBJ handle) const {
        std::shared_ptr<GdiObject> object = Find(handle);
        if (!object)
            return nullptr;
        if (object->Kind() != T::kKind) {
            ReportInvalidHandle();
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }
    // False for unknown handles and stock objects.
    bool Remove(HGDIOBJ handle);
    std::size_t Count() const;

private:
    struct Slot {
        std::shared_ptr<GdiObject> object;
        std::uint32_t generation = 0;
    };

    static void ReportInvalidHandle();
    // The slot a handle names, or null; the caller holds the lock.
    const Slot* Resolve(HGDIOBJ handle) const;

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    // Freed slots are reused oldest first, so that a slot's generations advance slowly.
    std::deque<std::uint32_t> m_free;
    std::size_t m_count = 0;
};

template <class T>
std::shared_ptr<T> Find(HGDIOBJ handle) {
    return HandleTable::Instance().Find<T>(handle);
}

// Adds an object and gives its handle as the handle type callers expect (HBITMAP, HDC, ...); null
// for a null object.
template <class Handle>
Handle Register(std::shared_ptr<GdiObject> object) {
    return object ? static_cast<Handle>(HandleTable::Instance().Add(std::move(object))) : nullptr;
}

} // namespace gdi
