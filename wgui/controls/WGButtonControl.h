#pragma once

// The push button: it looks pressed while the left button is held over it and triggers only when the
// button is released over it. Triggering sends kWGNotify_ButtonTriggered, which a window turns into a
// command carrying the button's id. The left/right button, the check box, the link and the option
// cycler share this press logic.

#include "wgui/controls/WGControl.h"

// Style bit: a disabled button is drawn flat, on the panel picture with a dark frame.
constexpr int kWGButtonFlatWhenDisabled = 1;

class WGUI_API WGButtonControl : public WGControl {
public:
    WGButtonControl();

    static WGButtonControl* New(CRect rect, WGContainerControl* parent, const char* text, UINT id);

    // Sets the bits of add, then clears those of remove.
    void ModifyStyle(int add, int remove);
    int GetStyle() const { return m_style; }

    // The style comes from the template control: flat when disabled if it has a modal frame.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonUp(CPoint local) override;
    void OnLButtonMove(CPoint local) override;

    virtual void OnButtonTriggered();
    // The caption, centred, shifted when pressed.
    virtual void DrawContent(CDC* dc);

protected:
    bool IsButtonDown() const { return m_pressed; }
    void SetPressed(bool pressed);

private:
    bool m_pressed = false;
    int m_style = 0;
};
