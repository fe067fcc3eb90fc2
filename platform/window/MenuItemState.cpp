/*
 * Reads and changes the state flags of menu items. Each function resolves the handle through
 * MenuTable, then finds the item by position or command id; the setters share one masked
 * replacement.
 */
#include "platform/window/Menu.h"
#include "platform/window/User.h"

namespace {

// All bits set, which no masked flag value here can equal.
constexpr UINT kNoMenuItem = static_cast<UINT>(-1);
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK;

user::Menu::Item* MenuItemToChange(HMENU menu, UINT item, UINT flags) {
    user::Menu* found = user::MenuTable::Instance().FindToChange(menu);
    return found ? found->ItemToChange(item, flags) : nullptr;
}

UINT ReplaceMenuItemFlags(HMENU menu, UINT item, UINT flags, UINT mask, UINT value) {
    user::Menu::Item* entry = MenuItemToChange(menu, item, flags);
    if (!entry)
        return kNoMenuItem;
    const UINT before = entry->flags & mask;
    // Masking the value keeps lookup bits out of the item: MF_BYPOSITION | MF_GRAYED stores just
    // MF_GRAYED.
    entry->flags = (entry->flags & ~mask) | (value & mask);
    return before;
}

} // namespace

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    return ReplaceMenuItemFlags(menu, item, enable, MF_GRAYED | MF_DISABLED, enable);
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) {
    return ReplaceMenuItemFlags(menu, item, check, MF_CHECKED, check);
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    BOOL found = FALSE;
    for (UINT item = first; item <= last; ++item) {
        // With first 10, last 12 and check 11, items 10 and 12 lose both bits and 11 gains them.
        // Ids without an item are passed over.
        const UINT mark = item == check ? MF_CHECKED | MFT_RADIOCHECK : MF_UNCHECKED;
        if (ReplaceMenuItemFlags(menu, item, flags, MF_CHECKED | MFT_RADIOCHECK, mark) != kNoMenuItem &&
            item == check)
            found = TRUE;
    }
    return found;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    const user::Menu::Item* entry = MenuItemToChange(menu, item, flags);
    return entry ? entry->flags & (kStateFlags | MF_POPUP | MF_SEPARATOR) : kNoMenuItem;
}
