#pragma once

// The process's window handles. A handle packs a slot number and that slot's generation into 32 bits,
// so that the handle of a destroyed window never finds the slot's next occupant and handles survive a
// trip through a 32-bit value. The desktop window is made with the table and never goes. Safe to use
// from several threads; the windows themselves belong to their threads.

#include "platform/window/Window.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace user {

class WindowTable {
public:
    static WindowTable& Instance();

    // Gives the window its handle; null when every slot is taken.
    HWND Add(const std::shared_ptr<Window>& window);
    // Null for null, stale and unknown handles.
    std::shared_ptr<Window> Find(HWND handle) const;
    void Remove(HWND handle);
    Window& Desktop() const { return *m_desktop; }

private:
    struct Slot {
        std::shared_ptr<Window> window;
        std::uint16_t generation = 0;
    };

    WindowTable();
    const Slot* Resolve(HWND handle) const;

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
    std::deque<std::uint16_t> m_free;
    std::shared_ptr<Window> m_desktop;
};

// The window of a handle; null with ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> Lookup(HWND handle);
// The same, for windows of the calling thread only (ERROR_ACCESS_DENIED for others); the desktop
// window does not count.
std::shared_ptr<Window> LookupOwn(HWND handle);

} // namespace user
