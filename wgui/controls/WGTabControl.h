#pragma once

// A row of tabs along the top edge and, inside a drawn frame below them, the page of the active tab.
// Each tab owns one page, a plain container that the program fills. Switching tabs shows one page
// and hides the other; nothing is sent, the program sees which page is visible.

#include "wgui/controls/WGContainerControl.h"

#include <vector>

class WGUI_API WGTabControl : public WGContainerControl {
public:
    WGTabControl();
    ~WGTabControl() override;

    // A new, hidden page; the active tab does not change.
    void AddTab(const char* name);
    // Null for an index without tab.
    WGContainerControl* GetTabContainer(int index) const;
    // -1 hides every page; an index without tab is ignored. No notification.
    void SetActiveTab(int index);
    int GetActiveTab() const { return m_activeTab; }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // The tab under a point of the strip, or -1; the tabs' extents are those of their last drawing.
    int TabHitTest(CPoint local) const;

    WGControl* GetControlFromPoint(CPoint local) override;
    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;

private:
    struct Tab {
        CString name;
        WGContainerControl* page = nullptr;
        // The tab's extent in client coordinates, set each time the tabs are drawn.
        int left = 0;
        int right = 0;
    };

    std::vector<Tab> m_tabs;
    int m_activeTab = -1;
};
