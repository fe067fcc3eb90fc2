/*
 * Builds the tabbed tool palette and fills each tab with its content control. The templates and
 * pictures must be registered before the palette is created, because the tabs load their controls
 * from them.
 */
#include "interface/sidebar/KVToolPalette.h"

#include "interface/sidebar/KVGameTab.h"
#include "interface/sidebar/KVOptionsTab.h"
#include "interface/sidebar/KVOrdersTab.h"
#include "interface/sidebar/KVToolButton.h"
#include "interface/sidebar/KVViewTab.h"
#include "wgui/controls/WGTabControl.h"

void KVToolPalette::RegisterResources() {
    KVViewTab::RegisterTemplate();
    KVOptionsTab::RegisterTemplate();
    ToolButtonArt::RegisterResources();
}

// The tab names are the palette's own, the view's trailing blank included.
void KVToolPalette::Create(int x, int y, WGContainerControl* parent) {
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    m_tabs = new WGTabControl;
    m_tabs->Create(CRect(0, 0, kWidth, kHeight), this, "", UINT(-1));
    // The order of these names fixes the container indices used below, so a tab inserted here
    // shifts the numbers after it. The containers must exist before the contents are created in
    // them.
    for (const char* name : {"Orders", "View ", "Options", "Game"})
        m_tabs->AddTab(name);
    m_orders = new KVOrdersTab;
    m_orders->Create(kContentLeft, kContentTop, m_tabs->GetTabContainer(0));
    m_view = new KVViewTab;
    m_view->Create(kContentLeft, kContentTop, m_tabs->GetTabContainer(1));
    m_options = new KVOptionsTab;
    m_options->Create(kContentLeft, kContentTop, m_tabs->GetTabContainer(2));
    m_game = new KVGameTab;
    m_game->Create(kContentLeft, kContentTop, m_tabs->GetTabContainer(3));
    m_tabs->SetActiveTab(0);
}
