#pragma once

#include "wgui/controls/WGContainerControl.h"

class KVDataSummaryControl;

// One page of the side bar's data area. The data area asks its panes, newest first, whether they
// want the current selection; the first to claim it is shown and the others stay hidden.
class KVDataSummaryPane : public WGContainerControl {
public:
    static constexpr int kWidth = 196;

    // Fills the pane's controls from the current selection; true when the pane wants to be shown.
    virtual bool ShowIfApplicable() = 0;
    // Refills the pane in place; the answer of ShowIfApplicable does not matter here.
    virtual void Refresh();

protected:
    // The first step of every pane's own creation: a hidden child of the control, 196 wide and 0
    // high, put at the front of the control's list of panes.
    void Create(KVDataSummaryControl* control);
};
