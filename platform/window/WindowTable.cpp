/*
 * Hands out window handles from a growing array of slots and turns them back into shared pointers.
 * Add fills a slot and stamps its generation into the handle, Resolve checks both halves of a
 * handle against the slot, and Remove empties the slot and queues it for reuse. One mutex guards
 * slots and free list.
 */
#include "platform/window/WindowTable.h"

#include "platform/base/LastError.h"
#include "platform/base/ThreadId.h"
#include "platform/graphics/ScreenFormat.h"

namespace user {

namespace {

// The low word holds index + 1, so the highest index, 0xFFFE, gives 0xFFFF and still fits.
constexpr std::size_t kMaxSlots = 0xFFFF;

// Index 2 in generation 1 gives 0x00010003. Adding one to the index keeps the low word from being
// 0.
HWND Encode(std::size_t index, std::uint16_t generation) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(generation) << 16 | (index + 1));
}

} // namespace

WindowTable& WindowTable::Instance() {
    static WindowTable table;
    return table;
}

WindowTable::WindowTable() : m_desktop(std::make_shared<Window>(nullptr, 0)) {
    const gdi::ScreenFormat screen = gdi::GetScreenFormat();
    m_desktop->rect = m_desktop->client = RECT{0, 0, screen.width, screen.height};
    m_desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    // The first Add on an empty table, so the desktop gets slot 0, generation 1: handle
    // 0x00010001.
    Add(m_desktop);
}

HWND WindowTable::Add(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(m_mutex);
    std::size_t index;
    if (!m_free.empty()) {
        // The slot freed longest ago goes first, which spreads reuse over the free slots.
        index = m_free.front();
        m_free.pop_front();
    } else if (m_slots.size() < kMaxSlots) {
        index = m_slots.size();
        m_slots.emplace_back();
    } else {
        return nullptr;
    }
    Slot& slot = m_slots[index];
    // After 0xFFFF the count restarts at 1, so 0 stays the mark of a slot never used.
    slot.generation = slot.generation == 0xFFFF ? 1 : static_cast<std::uint16_t>(slot.generation + 1);
    slot.window = window;
    window->handle = Encode(index, slot.generation);
    return window->handle;
}

// The caller must hold m_mutex for as long as it uses the result, since Add can move the slots. A
// low word of 0 wraps to a huge index and fails the bounds check.
const WindowTable::Slot* WindowTable::Resolve(HWND handle) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value > 0xFFFFFFFFu)
        return nullptr;
    const std::size_t index = (value & 0xFFFF) - 1;
    if (index >= m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[index];
    return slot.window && slot.generation == (value >> 16) ? &slot : nullptr;
}

std::shared_ptr<Window> WindowTable::Find(HWND handle) const {
    std::lock_guard lock(m_mutex);
    const Slot* slot = Resolve(handle);
    return slot ? slot->window : nullptr;
}

void WindowTable::Remove(HWND handle) {
    // Declared before the lock so that it is released after it: if this is the last reference, the
    // window's destructor runs with the mutex free.
    std::shared_ptr<Window> removed;
    std::lock_guard lock(m_mutex);
    const Slot* slot = Resolve(handle);
    if (!slot || slot->window == m_desktop)
        return;
    const auto index = static_cast<std::size_t>(slot - m_slots.data());
    removed = std::move(m_slots[index].window);
    m_free.push_back(static_cast<std::uint16_t>(index));
}

std::shared_ptr<Window> Lookup(HWND handle) {
    std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> LookupOwn(HWND handle) {
    std::shared_ptr<Window> window = Lookup(handle);
    if (window && (window->IsDesktop() || window->threadId != GetCurrentThreadId())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

} // namespace user
