#pragma once

// The tooltip of a drawn window: a topmost popup, so that it may reach beyond the window, that the
// window's hook tells on every mouse move which control lies under the pointer (its identity, 0 for
// none) and what that control's tooltip text is. It appears 500 ms after the pointer came to rest on
// a control with a tip, at once when another tip was hidden less than 100 ms before or is showing,
// 10 pixels right of and below the pointer; it hides when the pointer leaves every tool or comes onto
// the tip itself.

#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"
#include "wgui/WGUIExport.h"

class WGUI_API WGToolTip : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 9078;
    static constexpr UINT kShowDelay = 500;
    // A tip hidden less than this long ago shows again at once.
    static constexpr DWORD kReshowTime = 100;
    // The text lies this far inside the tip's edges.
    static constexpr int kTextInset = 3;
    // Where the tip goes from the pointer; the process's offsets, set when the library loads.
    static int s_offsetX;
    static int s_offsetY;

    WGToolTip();
    ~WGToolTip() override;

    // The hidden popup "ToolTip", owned by the parent's window; then the font, Arial 12 pixels high.
    BOOL Create(CWnd* parent);
    void Destroy();
    // tool: the control's identity, 0 for no control or one without tooltip text.
    void NotifyMouseOverTool(DWORD_PTR tool, const char* text);

protected:
    void ShowToolTip(const char* text);
    void Hide();
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;

private:
    CFont m_font;
    DWORD m_hideTime = 0;
    DWORD_PTR m_tool = 0;
    CString m_pendingText;
};
