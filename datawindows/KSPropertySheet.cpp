/*
 * Runs a dialog that swaps child page dialogs under a drop-down selector. Pages are added before
 * the dialog opens, since OnInitDialog fills the selector from them and shows page 0. A selection
 * then passes through OnCommand to SetActivePage, which creates the page if needed, hides the old
 * one and reports the change through OnPageChanged.
 */
#include "datawindows/KSPropertySheet.h"

KSPropertySheet::~KSPropertySheet() = default;

void KSPropertySheet::AddPage(KSPropertyPage* page) {
    page->m_sheet = this;
    m_pages.emplace_back(page);
}

BOOL KSPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    m_frame.Attach(::GetDlgItem(m_hWnd, kPageFrameId));
    m_selector.Attach(::GetDlgItem(m_hWnd, kSelectorId));
    if (m_selector.m_hWnd)
        for (const auto& page : m_pages)
            m_selector.AddString(page->GetTitle().c_str());
    if (!m_pages.empty())
        SetActivePage(0);
    return TRUE;
}

void KSPropertySheet::OnDestroy() {
    m_frame.Detach();
    m_selector.Detach();
    CDialog::OnDestroy();
}

bool KSPropertySheet::CreatePage(KSPropertyPage& page) {
    RECT area{};
    if (m_frame.m_hWnd) {
        // The rectangle is converted as two points, from the frame's client coordinates to the
        // sheet's, because the page becomes a child of the sheet and not of the frame.
        m_frame.GetClientRect(&area);
        ::MapWindowPoints(m_frame.m_hWnd, m_hWnd, reinterpret_cast<LPPOINT>(&area), 2);
    }
    if (!page.Create(page.GetTemplateId(), this))
        return false;
    page.MoveWindow(area, FALSE);
    // Above the frame it covers, so that the frame never paints over it.
    ::SetWindowPos(page.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void KSPropertySheet::SetActivePage(int index) {
    // This also rejects the -1 that GetCurSel gives when nothing is selected.
    if (index == m_current || index < 0 || index >= GetPageCount())
        return;
    KSPropertyPage& page = *GetPage(index);
    if (!page.m_hWnd && !CreatePage(page))
        return;
    if (m_current < 0)
        m_selector.SetCurSel(index);
    else
        GetPage(m_current)->ShowWindow(SW_HIDE);
    page.ShowWindow(SW_SHOW);
    // m_current still names the old page here, so this has to come before the assignment; it is
    // null the first time.
    KSPropertyPage* previous = GetActivePage();
    m_current = index;
    OnPageChanged(previous);
}

void KSPropertySheet::OnPageChanged(KSPropertyPage*) {}

BOOL KSPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSelectorId && HIWORD(wParam) == CBN_SELCHANGE) {
        SetActivePage(m_selector.GetCurSel());
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
