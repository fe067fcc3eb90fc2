#pragma once

// Menus loaded from menu templates: items with their texts, ids, flags and popups. The handle of a
// menu is the menu itself, checked against the menus alive. Only menus made by LoadMenu can be
// destroyed; their popups go with them.

#include "platform/window/ResourceTable.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace user {

class Menu {
public:
    struct Item {
        std::string text;
        UINT id = 0;
        UINT flags = 0;
        std::unique_ptr<Menu> popup;
    };

    explicit Menu(const std::vector<platform::MenuItemTemplate>& items);

    HMENU Handle() const { return reinterpret_cast<HMENU>(const_cast<Menu*>(this)); }
    const std::vector<Item>& Items() const { return m_items; }
    const Item* ItemAt(int position) const;
    const Item* ItemWithId(UINT id) const;
    // By position (MF_BYPOSITION in flags) in this menu, else by command id through the popups; null
    // when there is none. Its state flags may change; its kind may not.
    Item* ItemToChange(UINT item, UINT flags);
    // This menu and every popup below it.
    void Collect(std::vector<const Menu*>& menus) const;

private:
    std::vector<Item> m_items;
};

class MenuTable {
public:
    static MenuTable& Instance();

    HMENU Load(const platform::MenuTemplate& menu);
    bool Destroy(HMENU handle);
    // Null for a handle of no live menu.
    const Menu* Find(HMENU handle) const;
    Menu* FindToChange(HMENU handle) { return const_cast<Menu*>(Find(handle)); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Menu>> m_menus;
    std::set<const Menu*> m_alive;
};

} // namespace user
