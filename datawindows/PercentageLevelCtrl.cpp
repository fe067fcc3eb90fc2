#include "datawindows/PercentageLevelCtrl.h"

#include "platform/window/User.h"

bool RegisterPercentageLevelCtrlClass() {
    WNDCLASS windowClass{};
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kPercentageLevelCtrlClass;
    return RegisterClass(&windowClass) != 0;
}
