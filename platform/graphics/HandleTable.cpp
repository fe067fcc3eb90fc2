#include "platform/graphics/HandleTable.h"

#include "platform/base/LastError.h"

namespace gdi {

namespace {

HGDIOBJ Encode(std::uint32_t index, std::uint32_t generation) {
    return reinterpret_cast<HGDIOBJ>((static_cast<std::uintptr_t>(generation) << 32) | (index + 1u));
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
    std::lock_guard lock(m_mutex);
    if (const Slot* slot = Resolve(handle))
        return slot->object;
    ReportInvalidHandle();
    return nullptr;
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
    }
    // The object's destructor runs outside the lock, in case it releases further objects.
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
