#pragma once

#include "interface/panes/KVReinforcementListControl.h"
#include "wgui/controls/WGContainerControl.h"

// The strength of the reinforcement selected in the Reinforcements tab.
class KVReinforcementDataPane : public WGContainerControl {
public:
    // At the place holder of the parent; hidden until a row is shown.
    void Create(WGContainerControl* parent, UINT placeHolderId);
    void Fill(const KVReinforcementListControl::Row& row);
};
