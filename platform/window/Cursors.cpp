/*
 * Hands out handles for cursors and icons and tells the back end which pointer shape to show. A
 * handle is the address of a Cursor owned by one of two maps, from which nothing is erased, so it
 * stays valid once given out. Set and Show change the shared state under the mutex, release it and
 * then call Present, which reads the state again. The mutex is not recursive, so no method may
 * call another locking method while holding it.
 */
#include "platform/window/Cursors.h"

#include "platform/backend/Backend.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"

#include <algorithm>

namespace user {

namespace {

constexpr WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                   32644, 32645, 32646, 32648, 32649, 32650, 32651};
constexpr WORD kSystemIcons[] = {32512, 32513, 32514, 32515, 32516};

template <std::size_t N>
bool Contains(const WORD (&ids)[N], WORD id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

std::shared_ptr<gdi::BitmapObject> LoadPicture(const std::string& path) {
    const HANDLE loaded =
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!loaded)
        return nullptr;
    std::shared_ptr<gdi::BitmapObject> bitmap = gdi::Find<gdi::BitmapObject>(loaded);
    // Find needs the table entry, so it comes first; afterwards the shared pointer keeps the
    // bitmap alive.
    gdi::HandleTable::Instance().Remove(loaded);
    return bitmap;
}

} // namespace

Cursors& Cursors::Instance() {
    static Cursors cursors;
    return cursors;
}

Cursors::Cursors() {
    // Assigned directly, not through Set, so construction does not call the back end.
    m_current = SystemCursor(32512);
}

HCURSOR Cursors::SystemCursor(WORD id) {
    if (!Contains(kSystemCursors, id))
        return nullptr;
    std::lock_guard lock(m_mutex);
    // The flag keeps cursor 32512 and icon 32512 apart, since both lists contain that number.
    auto& cursor = m_system[{false, id}];
    if (!cursor)
        cursor = std::make_unique<Cursor>(id);
    return cursor->Handle();
}

HICON Cursors::SystemIcon(WORD id) {
    if (!Contains(kSystemIcons, id))
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& icon = m_system[{true, id}];
    if (!icon)
        icon = std::make_unique<Cursor>(id);
    return icon->Handle();
}

HCURSOR Cursors::FromResource(HINSTANCE module, const platform::ResourceName& name, bool icon) {
    const auto key = std::make_tuple(icon, module, name);
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_loaded.find(key); found != m_loaded.end())
            return found->second->Handle();
    }
    const platform::ResourceTable& table = platform::ResourceTable::Instance();
    const auto resource = icon ? table.FindIcon(module, name) : table.FindCursor(module, name);
    if (!resource)
        return nullptr;
    std::shared_ptr<gdi::BitmapObject> image = LoadPicture(resource->path);
    if (!image)
        return nullptr;
    // The lock was released while the file loaded, so another thread may have filled the entry;
    // then its cursor is kept and this image dropped.
    std::lock_guard lock(m_mutex);
    auto& cursor = m_loaded[key];
    if (!cursor)
        cursor = std::make_unique<Cursor>(std::move(image), resource->hotspot);
    return cursor->Handle();
}

const Cursor* Cursors::Find(HCURSOR handle) const {
    std::lock_guard lock(m_mutex);
    // The handle is compared, not dereferenced, so any value may be passed in.
    for (const auto& [key, cursor] : m_system)
        if (cursor->Handle() == handle)
            return cursor.get();
    for (const auto& [key, cursor] : m_loaded)
        if (cursor->Handle() == handle)
            return cursor.get();
    return nullptr;
}

HCURSOR Cursors::Set(HCURSOR cursor) {
    // An unknown handle changes nothing; null is accepted and hides the pointer.
    if (cursor && !Find(cursor))
        return Current();
    HCURSOR previous;
    {
        std::lock_guard lock(m_mutex);
        previous = std::exchange(m_current, cursor);
    }
    if (previous != cursor)
        Present();
    return previous;
}

HCURSOR Cursors::Current() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

int Cursors::Show(bool show) {
    int count;
    {
        std::lock_guard lock(m_mutex);
        count = m_showCount += show ? 1 : -1;
    }
    Present();
    return count;
}

void Cursors::Present() const {
    HCURSOR current;
    bool shown;
    {
        std::lock_guard lock(m_mutex);
        current = m_current;
        // The count starts at 0: one Show(false) gives -1 and hides, and a second needs two
        // Show(true) calls to undo.
        shown = m_showCount >= 0;
    }
    const Cursor* cursor = shown ? Find(current) : nullptr;
    platform::CurrentBackend()->ShowPointer(cursor ? &cursor->Shape() : nullptr);
}

void Cursors::Reset() {
    {
        std::lock_guard lock(m_mutex);
        // Cleared so that Set sees a change and calls Present even if the arrow was current.
        m_current = nullptr;
        m_showCount = 0;
    }
    Set(SystemCursor(32512));
}

} // namespace user
