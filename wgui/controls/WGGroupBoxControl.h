#pragma once

// A frame with a caption set into its top edge, around controls that lie inside it (its siblings in
// the same container). Only the frame and caption bands answer the mouse; its interior lets clicks
// through to the controls there.

#include "wgui/controls/WGControl.h"

class WGUI_API WGGroupBoxControl : public WGControl {
public:
    WGGroupBoxControl();

    WGControl* GetControlFromPoint(CPoint local) override;
    void Draw(CDC* dc) override;
    // The whole parent, because the frame surrounds other controls.
    void Invalidate() override;

    // True with a new group box for a "Button" of type BS_GROUPBOX.
    static bool CreateReplacementControl(CWnd* win32Control, const CString& className, const CString& caption,
                                         WGControl** result);
};
