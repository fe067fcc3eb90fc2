/*
 * Turns menu templates into trees of menus and keeps the table through which handles are resolved.
 * The table owns the root menus, while a separate set lists each root and popup, so a popup's
 * handle can be looked up but not destroyed by itself. One mutex guards both containers.
 */
#include "platform/window/Menu.h"

#include "platform/window/UserResources.h"

#include <algorithm>

namespace user {

Menu::Menu(const std::vector<platform::MenuItemTemplate>& items) {
    for (const platform::MenuItemTemplate& item : items) {
        const bool hasPopup = !item.popup.empty();
        // The constructor recurses through make_unique, so a nested template is built completely
        // before its item is stored.
        m_items.push_back(Item{item.text, item.id, item.flags | (hasPopup ? MF_POPUP : 0),
                               hasPopup ? std::make_unique<Menu>(item.popup) : nullptr});
    }
}

const Menu::Item* Menu::ItemAt(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < m_items.size()
               ? &m_items[static_cast<std::size_t>(position)]
               : nullptr;
}

const Menu::Item* Menu::ItemWithId(UINT id) const {
    for (const Item& item : m_items) {
        // An item that opens a popup is not matched by its own id; its popup is searched instead.
        // The search goes depth first, so the first of duplicate ids in template order wins.
        if (!item.popup && item.id == id)
            return &item;
        if (item.popup)
            if (const Item* found = item.popup->ItemWithId(id))
                return found;
    }
    return nullptr;
}

Menu::Item* Menu::ItemToChange(UINT item, UINT flags) {
    const Item* found = (flags & MF_BYPOSITION) ? ItemAt(static_cast<int>(item)) : ItemWithId(item);
    return const_cast<Item*>(found);
}

void Menu::Collect(std::vector<const Menu*>& menus) const {
    menus.push_back(this);
    for (const Item& item : m_items)
        if (item.popup)
            item.popup->Collect(menus);
}

MenuTable& MenuTable::Instance() {
    static MenuTable table;
    return table;
}

HMENU MenuTable::Load(const platform::MenuTemplate& menu) {
    auto loaded = std::make_unique<Menu>(menu.items);
    std::vector<const Menu*> parts;
    loaded->Collect(parts);
    std::lock_guard lock(m_mutex);
    // Moving the unique_ptr afterwards leaves the menus at their addresses, so these pointers stay
    // valid.
    m_alive.insert(parts.begin(), parts.end());
    m_menus.push_back(std::move(loaded));
    return m_menus.back()->Handle();
}

bool MenuTable::Destroy(HMENU handle) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_menus.begin(), m_menus.end(),
                                    [handle](const auto& menu) { return menu->Handle() == handle; });
    if (found == m_menus.end())
        return false;
    // The tree must be walked before the erase below frees it.
    std::vector<const Menu*> parts;
    (*found)->Collect(parts);
    for (const Menu* part : parts)
        m_alive.erase(part);
    m_menus.erase(found);
    return true;
}

const Menu* MenuTable::Find(HMENU handle) const {
    std::lock_guard lock(m_mutex);
    // The handle is compared as a pointer and not dereferenced, so a stale value just yields null.
    const auto* menu = reinterpret_cast<const Menu*>(handle);
    return m_alive.count(menu) ? menu : nullptr;
}

} // namespace user
