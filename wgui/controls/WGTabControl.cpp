/*
 * Shows one of several pages and draws the tabs that switch between them. Pages are created
 * hidden, and SetActiveTab hides the old one before showing the new. Draw measures the tab names
 * and records where each tab lies; hit testing reads those extents, so a new tab can be clicked
 * only once it has been drawn.
 */
#include "wgui/controls/WGTabControl.h"

#include "wgui/skin/WGGraphics.h"

namespace {

constexpr UINT kPageId = 4294967295u;
// The strip of tabs covers the rows 0 to 15; the body frame starts at row 15.
constexpr int kStripBottom = 15;
constexpr int kPageInset = 3;

} // namespace

WGTabControl::WGTabControl() = default;

WGTabControl::~WGTabControl() = default;

void WGTabControl::AddTab(const char* name) {
    CRect pageRect = GetClientRect();
    pageRect.top += kStripBottom;
    // In a client area of 200 by 100 the page covers 3 to 197 across and 18 to 97 down, inside the
    // body frame.
    pageRect.DeflateRect(kPageInset, kPageInset);
    auto* page = new WGContainerControl;
    page->Create(pageRect, this, "", kPageId);
    page->Show(false);
    m_tabs.push_back(Tab{name, page});
    InvalidateAll();
}

WGContainerControl* WGTabControl::GetTabContainer(int index) const {
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return nullptr;
    return m_tabs[static_cast<size_t>(index)].page;
}

void WGTabControl::SetActiveTab(int index) {
    // The size is cast to int because -1 is a valid index here and would compare as a huge
    // unsigned number. For -1, GetTabContainer answers null and no page is shown.
    if (index == m_activeTab || index < -1 || index >= static_cast<int>(m_tabs.size()))
        return;
    if (WGContainerControl* old = GetTabContainer(m_activeTab))
        old->Show(false);
    m_activeTab = index;
    if (WGContainerControl* page = GetTabContainer(index))
        page->Show(true);
    InvalidateAll();
}

WGControl* WGTabControl::GetControlFromPoint(CPoint local) {
    // Points on a tab belong to this control, so that the press arrives in OnLButtonDown; other
    // points take the container's usual search.
    if (TabHitTest(local) != -1)
        return this;
    return WGContainerControl::GetControlFromPoint(local);
}

void WGTabControl::Draw(CDC* dc) {
    WGContainerControl::Draw(dc);
    const CRect client = GetClientRect();
    WGGraphics::DrawGroupFrame(dc, CRect(client.left, client.top + kStripBottom, client.right, client.bottom),
                               nullptr);
    int x = client.left + 1;
    for (int index = 0; index < static_cast<int>(m_tabs.size()); ++index) {
        Tab& tab = m_tabs[static_cast<size_t>(index)];
        const int width = WGGraphics::GetTabWidth(dc, tab.name);
        const CRect area(x, client.top, x + width, client.bottom);
        if (index == m_activeTab)
            WGGraphics::DrawActiveTab(dc, area, tab.name);
        else
            WGGraphics::DrawInactiveTab(dc, area, tab.name);
        // With widths of 40 and 50 the tabs cover 1 to 41 and 41 to 91. The right end is
        // exclusive, so x = 41 hits the second tab.
        tab.left = x;
        tab.right = x + width;
        x += width;
    }
}

void WGTabControl::OnLButtonDown(CPoint local) {
    const int index = TabHitTest(local);
    if (index != -1)
        SetActiveTab(index);
}

int WGTabControl::TabHitTest(CPoint local) const {
    if (local.y < 0 || local.y > kStripBottom)
        return -1;
    for (int index = 0; index < static_cast<int>(m_tabs.size()); ++index) {
        const Tab& tab = m_tabs[static_cast<size_t>(index)];
        if (local.x >= tab.left && local.x < tab.right)
            return index;
    }
    return -1;
}
