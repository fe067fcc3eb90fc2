#pragma once

// Loading resources from the resource table (ResourceTable.h) with the platform's functions. Each
// looks in the given module only; a null module names the system's own resources, of which there
// are cursors and icons only.

#include "platform/window/UserTypes.h"

inline LPCTSTR const RT_CURSOR = MAKEINTRESOURCE(1);
inline LPCTSTR const RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCTSTR const RT_ICON = MAKEINTRESOURCE(3);
inline LPCTSTR const RT_MENU = MAKEINTRESOURCE(4);
inline LPCTSTR const RT_DIALOG = MAKEINTRESOURCE(5);
inline LPCTSTR const RT_STRING = MAKEINTRESOURCE(6);
inline LPCTSTR const RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline LPCTSTR const RT_GROUP_ICON = MAKEINTRESOURCE(14);

inline LPCTSTR const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline LPCTSTR const IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCTSTR const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCTSTR const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCTSTR const IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline LPCTSTR const IDI_ERROR = IDI_HAND;
inline LPCTSTR const IDI_WARNING = IDI_EXCLAMATION;
inline LPCTSTR const IDI_INFORMATION = IDI_ASTERISK;

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
// A new device-dependent bitmap at the screen's depth, read from the resource's .bmp file; the caller
// deletes it.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);
// Copies at most bufferSize - 1 characters and a terminator; answers the characters copied, 0 when
// the string does not exist.
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int bufferSize);
// Shared icons and cursors: the same handle for the same resource, never destroyed.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
BOOL DestroyIcon(HICON icon);

HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
// Destroys the menu with its popups.
BOOL DestroyMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
// -1 for a popup or a position without item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int bufferSize, UINT flags);

// The window's own copy of the system menu, made with the items its styles call for at the first
// call; revert destroys the copy and answers null. Null for a window without WS_SYSMENU. An item's id
// is the command that WM_SYSCOMMAND carries when it is chosen.
HMENU GetSystemMenu(HWND window, BOOL revert);
// MF_STRING (with the text) or MF_SEPARATOR items only.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCTSTR text);
