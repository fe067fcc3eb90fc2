#pragma once

#include "interface/panes/KVReinforcementListControl.h"
#include "wgui/controls/WGContainerControl.h"

// The strength of the reinforcement selected in the Reinforcements tab.
class KVReinforcementDataPane : public WGContainerControl {
public:
    // Hidden, with its top-left corner at the point of the parent.
    void Create(WGContainerControl* parent, CPoint corner);
    void Fill(const KVReinforcementListControl::Row& row);
};
