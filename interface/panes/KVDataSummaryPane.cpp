/*
 * Puts a new pane hidden into the data area, and refills it by asking its claim again.
 */
#include "interface/panes/KVDataSummaryPane.h"

#include "interface/panes/KVDataSummaryControl.h"

void KVDataSummaryPane::Refresh() {
    ShowIfApplicable();
}

void KVDataSummaryPane::Create(KVDataSummaryControl* control) {
    WGContainerControl::Create(CRect(0, 0, kWidth, 0), control, "", UINT(-1));
    control->AddPane(this);
    Show(false);
}
