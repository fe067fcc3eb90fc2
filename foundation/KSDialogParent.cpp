/*
 * Swaps the main window and later swaps it back; a flag marks the pending restore, because the
 * remembered window may be null.
 */
#include "foundation/KSDialogParent.h"

#include "foundation/KSApplication.h"

void KSDialogParent::Save(CWnd* dialog) {
    if (!m_saved) {
        m_savedWindow = GetMainWindow();
        m_saved = true;
    }
    SetMainWindow(dialog);
}

void KSDialogParent::Restore() {
    if (!m_saved)
        return;
    SetMainWindow(m_savedWindow);
    m_saved = false;
    m_savedWindow = nullptr;
}
