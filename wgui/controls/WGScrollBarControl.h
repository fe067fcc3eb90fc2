#pragma once

// A vertical drawn scroll bar with arrows, track and thumb, always 14 pixels wide. The value runs
// from the minimum to maximum - page. Every left press sends kWGNotify_ScrollBarPressed; the wheel
// and thumb drags change the value silently. Lists and multi-line text fields own one as a child.

#include "wgui/controls/WGControl.h"
#include "wgui/skin/WGGraphics.h"

class WGUI_API WGScrollBarControl : public WGControl {
public:
    WGScrollBarControl();

    // Placed with an empty text and the id 4294967295.
    void Create(CRect rect, WGContainerControl* parent);
    // A new scroll bar inside the one-pixel frame at the right edge of its owner (a list or text field).
    static WGScrollBarControl* CreateAtRightEdge(WGContainerControl* owner);
    // The pixels an owner's content moves for one click of an arrow.
    static constexpr int kOwnerLineStep = 15;
    // Stores the range, page and step, and the value clamped; invalidates in every case.
    void SetScrollParams(int minimum, int maximum, int page, int step, int value);
    // Clamped; stored and invalidated only when it changes.
    void SetScrollValue(int value);
    void ChangeScrollValueBy(int delta);
    int GetScrollValue() const { return m_value; }
    // maximum - page, or 0 when that is negative.
    int GetMaxScrollValue() const;

    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonUp(CPoint local) override;
    void OnLButtonMove(CPoint local) override;
    void OnMouseWheel(CPoint local, MouseWheelDirectionType direction) override;

private:
    int Clamp(int value) const;

    bool m_dragging = false;
    WGScrollBarDrag m_drag;
    int m_minimum = -5;
    int m_maximum = 5;
    int m_page = 6;
    int m_step = 1;
    int m_value = -2;
};
