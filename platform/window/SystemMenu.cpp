/*
 * Builds a window's system menu on demand and serves the GetSystemMenu and AppendMenu calls. The
 * window keeps the handle and the menu table keeps the items, so additions made through AppendMenu
 * last until Revert destroys the menu. The next request after that builds a fresh one from the
 * styles the window has then.
 */
#include "platform/window/SystemMenu.h"

#include "platform/base/LastError.h"
#include "platform/window/Menu.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

namespace user {

namespace {

// The standard items a window's styles call for, in the classic order.
platform::MenuTemplate StandardSystemMenu(const Window& window) {
    const bool sizes = window.HasStyle(WS_THICKFRAME);
    const bool minimises = window.HasStyle(WS_MINIMIZEBOX);
    const bool maximises = window.HasStyle(WS_MAXIMIZEBOX);
    // With WS_MINIMIZEBOX alone the result is Restore, Move, Minimize, a separator and Close.
    platform::MenuTemplate menu;
    auto add = [&menu](bool wanted, const char* text, WPARAM command) {
        if (wanted)
            menu.items.push_back({.text = text, .id = static_cast<UINT>(command)});
    };
    add(minimises || maximises, "&Restore", SC_RESTORE);
    add(true, "&Move", SC_MOVE);
    add(sizes, "&Size", SC_SIZE);
    add(minimises, "Mi&nimize", SC_MINIMIZE);
    add(maximises, "Ma&ximize", SC_MAXIMIZE);
    menu.items.push_back({.flags = MF_SEPARATOR});
    add(true, "&Close\tAlt+F4", SC_CLOSE);
    return menu;
}

} // namespace

HMENU SystemMenu::Of(Window& window) {
    if (!window.HasStyle(WS_SYSMENU))
        return nullptr;
    // The kept handle may have left the menu table in the meantime, so it is looked up again and
    // replaced by a new menu when it is gone.
    if (!window.systemMenu || !MenuTable::Instance().Find(window.systemMenu))
        window.systemMenu = MenuTable::Instance().Load(StandardSystemMenu(window));
    return window.systemMenu;
}

void SystemMenu::Revert(Window& window) {
    if (window.systemMenu)
        MenuTable::Instance().Destroy(window.systemMenu);
    window.systemMenu = nullptr;
}

} // namespace user

using namespace user;

HMENU GetSystemMenu(HWND handle, BOOL revert) {
    const std::shared_ptr<Window> window = LookupOwn(handle);
    if (!window || window->IsGone())
        return nullptr;
    // Reverting answers null, and the handle given out before no longer names a menu.
    if (revert) {
        SystemMenu::Revert(*window);
        return nullptr;
    }
    return SystemMenu::Of(*window);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCTSTR text) {
    const bool separator = (flags & MF_SEPARATOR) != 0;
    // Submenus are refused, and the text may be missing just for a separator.
    if ((flags & MF_POPUP) || (!separator && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu::Item item{separator ? std::string() : std::string(text), static_cast<UINT>(id), flags, nullptr};
    if (!MenuTable::Instance().Append(menu, std::move(item))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}
