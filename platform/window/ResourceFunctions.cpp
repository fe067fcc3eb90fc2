// The platform's resource functions over the resource table.
#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/Cursors.h"
#include "platform/window/Menu.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/TextBuffer.h"
#include "platform/window/User.h"

using platform::ResourceName;
using platform::ResourceTable;
using namespace user;

// A null name or type returns at once and leaves the last error as it was; only a failed lookup
// sets it.
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
    if (!name || !type)
        return nullptr;
    const HRSRC found = ResourceTable::Instance().Find(module, ResourceName(name), ResourceName(type));
    if (!found)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return found;
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
    if (!instance || !name)
        return nullptr;
    // The table holds a file path, not pixels, so each call reads the file anew.
    const auto path = ResourceTable::Instance().FindBitmap(instance, ResourceName(name));
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HBITMAP>(LoadImage(nullptr, path->c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// A null instance counts as not found rather than as the program. On failure a buffer with room is
// cut to an empty string, so a caller that ignores the result doesn't read old text.
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int bufferSize) {
    const auto text = instance ? ResourceTable::Instance().FindString(instance, id) : nullptr;
    if (!text) {
        if (buffer && bufferSize > 0)
            buffer[0] = '\0';
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return CopyToBuffer(*text, buffer, bufferSize);
}

HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
    if (!name)
        return nullptr;
    // Without an instance the name must be a number for a system icon. The range check comes
    // before the cast because a real string pointer would be cut down to a meaningless WORD.
    if (!instance)
        return IS_INTRESOURCE(name)
                   ? Cursors::Instance().SystemIcon(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)))
                   : nullptr;
    return Cursors::Instance().FromResource(instance, ResourceName(name), true);
}

// Reports success for any handle and releases nothing.
BOOL DestroyIcon(HICON) {
    return TRUE;
}

// Turns the stored template into a menu held by MenuTable, whose handle the other menu functions
// look up. Unlike LoadBitmap, a null instance or name also sets the last error.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name) {
    const auto menu =
        instance && name ? ResourceTable::Instance().FindMenu(instance, ResourceName(name)) : nullptr;
    if (!menu) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return MenuTable::Instance().Load(*menu);
}

BOOL DestroyMenu(HMENU menu) {
    return MenuTable::Instance().Destroy(menu);
}

int GetMenuItemCount(HMENU handle) {
    const Menu* menu = MenuTable::Instance().Find(handle);
    // An unknown handle gives -1, which keeps it apart from an empty menu's 0.
    return menu ? static_cast<int>(menu->Items().size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
    const Menu* menu = MenuTable::Instance().Find(handle);
    const Menu::Item* item = menu ? menu->ItemAt(position) : nullptr;
    // An item that opens a popup has no command id to report, so it gives the same -1 as a missing
    // item or menu.
    return item && !item->popup ? item->id : static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU handle, int position) {
    const Menu* menu = MenuTable::Instance().Find(handle);
    const Menu::Item* item = menu ? menu->ItemAt(position) : nullptr;
    return item && item->popup ? item->popup->Handle() : nullptr;
}

int GetMenuString(HMENU handle, UINT item, LPTSTR buffer, int bufferSize, UINT flags) {
    const Menu* menu = MenuTable::Instance().Find(handle);
    if (!menu)
        return 0;
    // Without MF_BYPOSITION the item is a command id. MF_BYCOMMAND is 0, so only the position flag
    // can be tested.
    const Menu::Item* found =
        (flags & MF_BYPOSITION) ? menu->ItemAt(static_cast<int>(item)) : menu->ItemWithId(item);
    return found ? CopyToBuffer(found->text, buffer, bufferSize) : 0;
}
