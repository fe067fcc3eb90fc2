#pragma once

// The invisible carrier of a template while its controls are converted into a panel: a dialog that
// keeps the font it is given, which is the font the template asks for.

#include "platform/framework/CDialog.h"
#include "wgui/WGUIExport.h"

class WGUI_API WGFontSettingDummyDialog : public CDialog {
public:
    WGFontSettingDummyDialog();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    HFONT m_font = nullptr;
};
