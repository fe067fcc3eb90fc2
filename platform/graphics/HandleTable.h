#pragma once

// The process-wide table of GDI objects. A handle encodes a slot and that slot's generation, so a
// handle of a deleted object never finds the slot's next occupant; real handles are never small
// integers. Lookups of a null, unknown or wrong-kind handle find nothing and set ERROR_INVALID_HANDLE.
// Safe to use from several threads.
//
// Every drawing call looks up its handles, so each thread remembers the last objects it found and
// finds them again without the table's lock, for as long as no object has been removed from the
// table since. What a thread remembers holds its objects: a removal on the thread lets go of them
// all at once, so that a removed object dies there and then; an object removed on another thread
// is told so at once (GdiObject::HandleDeleted) and dies when this thread has looked up as many
// other handles as it remembers.

#include "platform/graphics/GdiObjects.h"

#include <atomic>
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
        const Found* found = Lookup(handle);
        return OfKind<T>(found) ? std::static_pointer_cast<T>(found->object) : nullptr;
    }
    // The object without a share in it, for a call that uses it and forgets it: it lives at least
    // until the thread removes an object or has looked up kRemembered more handles.
    template <class T>
    T* Borrow(HGDIOBJ handle) const {
        const Found* found = Lookup(handle);
        return OfKind<T>(found) ? static_cast<T*>(found->object.get()) : nullptr;
    }
    // False for unknown handles and stock objects.
    bool Remove(HGDIOBJ handle);
    std::size_t Count() const;

    // How many objects a thread remembers.
    static constexpr std::size_t kRemembered = 8;
    // An object as a thread remembers it, with its kind at hand.
    struct Found {
        std::shared_ptr<GdiObject> object;
        GdiObjectKind kind = GdiObjectKind::Pen;
    };

private:
    struct Slot {
        std::shared_ptr<GdiObject> object;
        std::uint32_t generation = 0;
    };

    static void ReportInvalidHandle();
    // The slot a handle names, or null; the caller holds the lock.
    const Slot* Resolve(HGDIOBJ handle) const;
    // What this thread remembers of the object, remembering it first if need be; null when the handle
    // names none.
    const Found* Lookup(HGDIOBJ handle) const;
    template <class T>
    static bool OfKind(const Found* found) {
        if (!found)
            return false;
        if (found->kind != T::kKind) {
            ReportInvalidHandle();
            return false;
        }
        return true;
    }

    mutable std::mutex m_mutex;
    // Counts removals, so that a thread can tell that what it remembers may be stale.
    std::atomic<std::uint64_t> m_removals{0};
    std::vector<Slot> m_slots;
    // Freed slots are reused oldest first, so that a slot's generations advance slowly.
    std::deque<std::uint32_t> m_free;
    std::size_t m_count = 0;
};

template <class T>
std::shared_ptr<T> Find(HGDIOBJ handle) {
    return HandleTable::Instance().Find<T>(handle);
}

template <class T>
T* Borrow(HGDIOBJ handle) {
    return HandleTable::Instance().Borrow<T>(handle);
}

// Adds an object and gives its handle as the handle type callers expect (HBITMAP, HDC, ...); null
// for a null object.
template <class Handle>
Handle Register(std::shared_ptr<GdiObject> object) {
    return object ? static_cast<Handle>(HandleTable::Instance().Add(std::move(object))) : nullptr;
}

} // namespace gdi
