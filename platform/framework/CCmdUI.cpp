/*
 * Lets a command target set the state of menu items. The loop makes a CCmdUI for each command, and
 * DoUpdate sends it along the target's command route, where a handler may call back into it.
 */
#include "platform/framework/CCmdUI.h"

#include "platform/framework/CWnd.h"
#include "platform/window/User.h"

void CCmdUI::Enable(BOOL on) {
    EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int check) {
    CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL on) {
    // The range is this one item; for "off" the checked position lies just outside it.
    CheckMenuRadioItem(m_hMenu, m_nIndex, m_nIndex, on ? m_nIndex : m_nIndex + 1, MF_BYPOSITION);
}

void CCmdUI::DoUpdate(CCmdTarget* target) {
    if (!target || !target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr))
        Enable(FALSE);
}

void AfxUpdateMenuCommands(CCmdTarget* target, HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION);
        // A failed query answers all bits set, so it is skipped here too.
        if (state & (MF_SEPARATOR | MF_POPUP))
            continue;
        CCmdUI update(menu, static_cast<UINT>(index), GetMenuItemID(menu, index));
        update.DoUpdate(target);
    }
}
