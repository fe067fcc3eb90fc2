#pragma once

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"

#include <cstdint>
#include <list>

class KVDataSummaryPane;

// The lower area of the side bar: a stack of data panes of which exactly one shows, the first in
// the list that claims the current selection. The panes are children of the control, which owns
// them; the list only orders them.
class KVDataSummaryControl : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 196;
    static constexpr int kInitialHeight = 20;

    KVDataSummaryControl();
    ~KVDataSummaryControl() override;

    // Creates the control at the point as a child of the parent, its panes, sizes it to them,
    // observes the selection and the current game, and shows the first pane that claims the
    // selection.
    void Create(int x, int y, WGContainerControl* parent);

    // 1001 chooses the pane again; 9003 refreshes the shown pane.
    void ReceiveNotification(int32_t code, void* data) override;
    using WGContainerControl::ReceiveNotification;

    // A new pane goes to the front, so the pane created last is asked first.
    void AddPane(KVDataSummaryPane* pane);
    // Asks the panes from the front; the first that answers true is shown. When none does, the
    // pane shown before stays.
    void ChoosePane();

    KVDataSummaryPane* GetShownPane() const { return m_shownPane; }
    const std::list<KVDataSummaryPane*>& GetPanes() const { return m_panes; }
    int GetPaneCount() const { return m_paneCount; }

private:
    void CreatePanes();

    std::list<KVDataSummaryPane*> m_panes;
    int m_paneCount = 0;
    KVDataSummaryPane* m_shownPane = nullptr;
};
