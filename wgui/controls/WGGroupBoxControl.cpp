/*
 * Draws a captioned frame, hit-tests it against the same client rectangle and recognises the
 * template buttons it can replace.
 */
#include "wgui/controls/WGGroupBoxControl.h"

#include "platform/framework/CWnd.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/skin/WGGraphics.h"

WGGroupBoxControl::WGGroupBoxControl() = default;

WGControl* WGGroupBoxControl::GetControlFromPoint(CPoint local) {
    return WGGraphics::GroupFrameHitTest(GetClientRect(), local.x, local.y) ? this : nullptr;
}

void WGGroupBoxControl::Draw(CDC* dc) {
    WGGraphics::DrawGroupFrame(dc, GetClientRect(), m_text);
}

void WGGroupBoxControl::Invalidate() {
    if (m_parent)
        m_parent->InvalidateAll();
}

bool WGGroupBoxControl::CreateReplacementControl(CWnd* win32Control, const CString& className, const CString&,
                                                 WGControl** result) {
    // The low four bits of a button style hold one type number, not separate flags, so they are
    // compared as a whole. On false, result is left untouched.
    if (className != "Button" || (win32Control->GetStyle() & 0xF) != BS_GROUPBOX)
        return false;
    *result = new WGGroupBoxControl;
    return true;
}
