#include "platform/graphics/HandleTable.h"

#include "platform/base/LastError.h"

#include <array>
#include <utility>

namespace gdi {

namespace {

HGDIOBJ Encode(std::uint32_t index, std::uint32_t generation) {
    return reinterpret_cast<HGDIOBJ>((static_cast<std::uintptr_t>(generation) << 32) | (index + 1u));
}

// The objects one thread found last, each good while its table's removal count is still the one it
// was found under. A drawing call looks up two or three handles, and a window paints with a handful
// of DCs, bitmaps and brushes.
class RecentHandleLookups {
public:
    using Found = HandleTable::Found;

    const Found* Find(const HandleTable* table, HGDIOBJ handle, std::uint64_t removals) const {
        // The handles lie side by side, so that the search reads one cache line.
        for (std::size_t i = 0; i < m_handles.size(); ++i) {
            if (m_handles[i] == handle) {
                const Entry& entry = m_entries[i];
                return entry.table == table && entry.removals == removals ? &entry.found : nullptr;
            }
        }
        return nullptr;
    }

    // In place of the one remembered longest.
    const Found* Remember(const HandleTable* table, HGDIOBJ handle, std::uint64_t removals,
                          std::shared_ptr<GdiObject> object) {
        const std::size_t index = m_next;
        m_next = (m_next + 1) % m_entries.size();
        // A handle is remembered once: a stale entry for it is the one replaced.
        for (std::size_t i = 0; i < m_handles.size(); ++i) {
            if (m_handles[i] == handle)
                return Replace(i, table, handle, removals, std::move(object));
        }
        return Replace(index, table, handle, removals, std::move(object));
    }

    void Clear() {
        m_handles.fill(nullptr);
        // Objects that die here find nothing remembered if they look anything up.
        const std::array<Entry, HandleTable::kRemembered> forgotten = std::exchange(m_entries, {});
    }

private:
    struct Entry {
        const HandleTable* table = nullptr;
        std::uint64_t removals = 0;
        Found found;
    };

    const Found* Replace(std::size_t index, const HandleTable* table, HGDIOBJ handle, std::uint64_t removals,
                         std::shared_ptr<GdiObject> object) {
        Entry& entry = m_entries[index];
        const GdiObjectKind kind = object->Kind();
        // The forgotten object may die here, once the entry is whole again.
        const Found forgotten = std::exchange(entry.found, Found{std::move(object), kind});
        entry.table = table;
        entry.removals = removals;
        m_handles[index] = handle;
        return &entry.found;
    }

    std::array<HGDIOBJ, HandleTable::kRemembered> m_handles{};
    std::array<Entry, HandleTable::kRemembered> m_entries;
    std::size_t m_next = 0;
};

RecentHandleLookups& ThreadRecentHandleLookups() {
    // The library is never loaded at run time, so its thread storage lies at a fixed place.
    [[gnu::tls_model("initial-exec")]] thread_local RecentHandleLookups lookups;
    return lookups;
}

} // namespace

HandleTable& HandleTable::Instance() {
    // Never destroyed: handles held by objects that are themselves destroyed at exit (a library's
    // global bitmaps, say) must still find the table, whatever order the exit handlers run in.
    static HandleTable* const table = new HandleTable;
    return *table;
}

HGDIOBJ HandleTable::AddStock(std::shared_ptr<GdiObject> object) {
    object->m_stock = true;
    return Add(std::move(object));
}

HGDIOBJ HandleTable::Add(std::shared_ptr<GdiObject> object) {
    std::lock_guard lock(m_mutex);
    std::uint32_t index;
    if (m_free.empty()) {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    } else {
        index = m_free.front();
        m_free.pop_front();
    }
    Slot& slot = m_slots[index];
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    object->m_handle = Encode(index, slot.generation);
    slot.object = std::move(object);
    ++m_count;
    return slot.object->m_handle;
}

const HandleTable::Slot* HandleTable::Resolve(HGDIOBJ handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    const std::uintptr_t index = (value & 0xFFFFFFFFu) - 1;
    if (index >= m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[index];
    return slot.object && slot.generation == (value >> 32) ? &slot : nullptr;
}

std::shared_ptr<GdiObject> HandleTable::Find(HGDIOBJ handle) const {
    const Found* found = Lookup(handle);
    return found ? found->object : nullptr;
}

const HandleTable::Found* HandleTable::Lookup(HGDIOBJ handle) const {
    // Read before the table: a removal after this, even of this very object, sends the next lookup of
    // it to the table.
    const std::uint64_t removals = m_removals.load(std::memory_order_acquire);
    RecentHandleLookups& recent = ThreadRecentHandleLookups();
    if (handle) {
        if (const Found* known = recent.Find(this, handle, removals))
            return known;
    }
    std::shared_ptr<GdiObject> object;
    {
        std::lock_guard lock(m_mutex);
        if (const Slot* slot = Resolve(handle))
            object = slot->object;
    }
    if (!object) {
        ReportInvalidHandle();
        return nullptr;
    }
    return recent.Remember(this, handle, removals, std::move(object));
}

bool HandleTable::Remove(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> removed;
    {
        std::lock_guard lock(m_mutex);
        const Slot* slot = Resolve(handle);
        if (!slot || slot->object->IsStock())
            return false;
        const auto index = static_cast<std::uint32_t>(slot - m_slots.data());
        removed = std::move(m_slots[index].object);
        m_free.push_back(index);
        --m_count;
        m_removals.fetch_add(1, std::memory_order_release);
    }
    // Outside the lock, in case the object releases further objects: it ends what ends with its handle,
    // and its destructor runs here too unless another thread still holds it, as this one lets go of what
    // it remembers first.
    removed->HandleDeleted();
    ThreadRecentHandleLookups().Clear();
    return true;
}

std::size_t HandleTable::Count() const {
    std::lock_guard lock(m_mutex);
    return m_count;
}

void HandleTable::ReportInvalidHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
}

} // namespace gdi
