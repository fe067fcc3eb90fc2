#pragma once

// A hyperlink: its text, underlined, in its own colour. Triggering it opens its address (or, while no
// address was set, its text) in the desktop's browser and minimises the program's main window. Only
// http:// and https:// addresses are opened; anything else is left alone. It sends no notification.

#include "wgui/controls/WGButtonControl.h"

class CFont;

class WGUI_API WGLinkButtonControl : public WGButtonControl {
public:
    WGLinkButtonControl();

    // Placed with the id 4294967295.
    void Create(CRect rect, WGContainerControl* parent, const char* text);
    // Nothing is redrawn.
    void SetURL(const char* url);
    const CString& GetURL() const { return m_url; }
    // Not owned; null draws with the device context's font.
    void SetFont(CFont* font);
    void SetColor(COLORREF colour);

    // A template link whose caption is an address opens that address.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    void OnMouseMove(CPoint local) override;
    void OnMouseLeave() override;
    HICON GetCursor() override;
    void OnButtonTriggered() override;

private:
    bool m_hover = false;
    CString m_url;
    CFont* m_font = nullptr;
    COLORREF m_colour = RGB(0, 0, 255);
};
