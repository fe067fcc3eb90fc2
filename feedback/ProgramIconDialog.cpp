#include "feedback/ProgramIconDialog.h"

#include "feedback/FeedbackResources.h"
#include "platform/framework/CPaintDC.h"

void ProgramIconDialog::OnPaint() {
    CPaintDC dc(m_hWnd);
    // Seven dialog units in from the left and the top, as the texts beside it are.
    RECT place{7, 7, 0, 0};
    MapDialogRect(m_hWnd, &place);
    FeedbackResources::PaintProgramIcon(dc.GetSafeHdc(), place.left, place.top);
}
