#pragma once

// The side bar's tool palette: a tab control with the Orders, View, Options and Game tabs, the
// first active.

#include "wgui/controls/WGContainerControl.h"

class KVGameTab;
class KVOptionsTab;
class KVOrdersTab;
class KVViewTab;
class WGTabControl;

class KVToolPalette : public WGContainerControl {
public:
    static constexpr int kWidth = 196;
    static constexpr int kHeight = 126;
    static constexpr int kContentLeft = 4;
    static constexpr int kContentTop = 4;

    // The tabs' dialog templates under the program's module.
    static void RegisterResources();

    void Create(int x, int y, WGContainerControl* parent);

    WGTabControl* GetTabControl() const { return m_tabs; }
    KVOrdersTab* GetOrdersTab() const { return m_orders; }
    KVViewTab* GetViewTab() const { return m_view; }
    KVOptionsTab* GetOptionsTab() const { return m_options; }
    KVGameTab* GetGameTab() const { return m_game; }

private:
    WGTabControl* m_tabs = nullptr;
    KVOrdersTab* m_orders = nullptr;
    KVViewTab* m_view = nullptr;
    KVOptionsTab* m_options = nullptr;
    KVGameTab* m_game = nullptr;
};
