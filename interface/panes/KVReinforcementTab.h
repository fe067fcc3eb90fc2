#pragma once

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"

#include <cstdint>

class KVReinforcementDataPane;
class KVReinforcementListControl;

// The "Reinforcements" tab of the summary pane: the reinforcements still to come and the strength
// of the one selected. Selecting a row selects its force on the map; a double click brings the map
// to its arrival point. Rows go once their arrival has passed.
class KVReinforcementTab : public WGContainerControl, public KSObserver {
public:
    static constexpr UINT kPlaceHolderId = 5350;

    void Create(WGContainerControl* page);
    // Gives the list the local side, which builds it the first time.
    void Refresh();

    // 1001 from the selection, the game minute from the document, 569005 from the map views.
    void ReceiveNotification(int32_t code, void* data) override;
    void ReceiveNotification(int code, WGControl* sender) override;

    KVReinforcementListControl* GetList() const { return m_list; }
    KVReinforcementDataPane* GetDataPane() const { return m_dataPane; }

private:
    void OnRowSelected();
    void CentreMapOnArrival();
    void ForgetRowNoLongerSelected();

    KVReinforcementListControl* m_list = nullptr;
    KVReinforcementDataPane* m_dataPane = nullptr;
};
