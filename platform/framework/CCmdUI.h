#pragma once

// The framework's command user interface: before a pop-up menu shows, each of its commands is
// offered to the owner's command route with the code CN_UPDATE_COMMAND_UI and a CCmdUI as extra. A
// handler that knows the command answers TRUE and may set the item's enabled state, check or radio
// mark; an item nobody answers is grayed, for nothing would carry it out.

#include "platform/window/UserTypes.h"

class CCmdTarget;

constexpr int CN_UPDATE_COMMAND_UI = -1;

class CCmdUI {
public:
    CCmdUI(HMENU menu, UINT index, UINT id) : m_hMenu(menu), m_nIndex(index), m_nID(id) {}

    void Enable(BOOL on = TRUE);
    // 0 clears the mark, 1 sets it.
    void SetCheck(int check = 1);
    void SetRadio(BOOL on = TRUE);

    // Offers the update to the target; grays the item when nobody answers.
    void DoUpdate(CCmdTarget* target);

    HMENU m_hMenu;
    UINT m_nIndex;
    UINT m_nID;
};

// Runs the command user interface over every command of the menu (not into its sub-menus, which get
// their own turn when they open).
void AfxUpdateMenuCommands(CCmdTarget* target, HMENU menu);
