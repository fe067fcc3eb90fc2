#pragma once

// The state of menu items and the pop-up menu tracked at a point.

#include "platform/window/UserTypes.h"

constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_ENTERIDLE's wParam while a menu waits for input.
constexpr WPARAM MSGF_MENU = 2;

// The item by position (MF_BYPOSITION) or by command id. Each answers the item's state before the
// change, or (UINT)-1 when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
// Checks the item check with a radio mark and takes the marks off the other items first to last.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK, MF_POPUP, MF_SEPARATOR ...), or (UINT)-1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Shows the menu at the screen point (kept on the screen) and lets the user choose from it and its
// sub-menus with the mouse or the keyboard until he chooses, presses Escape on the first level or
// presses a button outside every level. The owner gets WM_INITMENUPOPUP before each level shows, and
// WM_ENTERIDLE (MSGF_MENU, the last level's window) whenever the menu waits for input. A
// chosen command is posted to the owner as WM_COMMAND and the answer is TRUE; with TPM_RETURNCMD
// nothing is posted and the answer is the command, 0 for none. Grayed items cannot be chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reservedRect);
