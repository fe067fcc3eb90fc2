#pragma once

// The base of every drawn control. A drawn control is no window: it is a rectangle in the client
// area of its parent container, which draws it into the picture of the hosting window and hands it
// mouse, wheel and key events in its local coordinates (0, 0 at its top-left corner). It reports what
// happened by sending a notification code with itself as sender to its parent container.
//
// The program derives its own controls from these classes and overrides the virtual operations, so
// their order and default behaviour are part of the library's interface. Controls are used on the
// interface thread only.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/window/UserTypes.h"
#include "wgui/WGUIExport.h"

class CDC;
class CWnd;
class WGContainerControl;

enum MouseWheelDirectionType {
    MouseWheelAwayFromUser = 0,
    MouseWheelTowardsUser = 1,
};

// The text of a control whose text was never set.
inline constexpr const char* kWGTextNotSet = "@@";

// The answer of GetCursor for a control without a cursor of its own.
inline HICON const kWGNoCursor = reinterpret_cast<HICON>(-1);

class WGUI_API WGControl {
public:
    WGControl();
    virtual ~WGControl();
    // Neither the library nor the program copies a control; a copied container would share its
    // children.
    WGControl(const WGControl&) = delete;
    WGControl& operator=(const WGControl&) = delete;

    virtual CRect GetClientRect() const;
    virtual void SetControlText(const char* text);
    // Needs a parent; the window overrides it.
    virtual CPoint GetPositionInScreen();
    virtual WGControl* GetControlFromPoint(CPoint local);
    // Takes over a dialog-template control: its rectangle, id, text (while ours is still the "@@"
    // marker), enabled and visible state; then joins the container.
    virtual void ReplaceControl(WGContainerControl* container, CWnd* win32Control);
    virtual void Draw(CDC* dc) = 0;
    // The background below the control, then the control.
    virtual void Redraw(CDC* dc);
    // Asks the parent, up to the first container that paints a background. Needs a parent.
    virtual void DrawBackground(CDC* dc, CRect rect);
    virtual WGControl* GetControl(UINT id);
    virtual void OnLButtonDown(CPoint local);
    // A left press on the control while it is disabled: nothing, by default.
    virtual void OnDisabledLButtonDown();
    // A second press, by default.
    virtual void OnLButtonDblClick(CPoint local);
    virtual void OnLButtonUp(CPoint local);
    virtual void OnLButtonMove(CPoint local);
    // A release at (-1, -1), outside every control, by default.
    virtual void OnLButtonCaptureLost();
    virtual void OnRButtonDown(CPoint local);
    virtual void OnRButtonUp(CPoint local);
    virtual void OnRButtonMove(CPoint local);
    virtual void OnRButtonCaptureLost();
    virtual void OnMouseMove(CPoint local);
    virtual void OnMouseLeave();
    virtual void OnMouseWheel(CPoint local, MouseWheelDirectionType direction);
    // Character codes, the editing key codes 256 to 261 and 65535 for a key without editing meaning.
    virtual void OnKey(int code);
    virtual void OnLoseFocus();
    // Null: no tooltip.
    virtual const char* GetToolTipText();
    // kWGNoCursor: the control has no cursor of its own.
    virtual HICON GetCursor();
    // Asks the parent to redraw the control at the window's next paint.
    virtual void Invalidate();

    // Stores parent, rectangle, text and id, shows the control and adds it to the parent.
    void Create(CRect rect, WGContainerControl* parent, const char* text, UINT id);
    // Tells the parent, then deletes the control.
    void Destroy();
    void Show(bool show);
    void Enable(bool enable);
    void SetControlPosition(CPoint topLeft);
    void SetControlSize(CSize size);
    void SetControlRect(CRect rect);
    // The offset of the control's top-left from the hosting window's drawn area.
    CPoint GetPositionInWindow();
    // True for the control itself and for each of its ancestors.
    bool IsContainedIn(const WGControl* control) const;
    void TakeFocus();

    WGContainerControl* GetParent() const { return m_parent; }
    const CRect& GetControlRect() const { return m_rect; }
    const CPoint& GetControlPosition() const { return m_rect.TopLeft(); }
    CSize GetControlSize() const { return m_rect.Size(); }
    const CString& GetControlText() const { return m_text; }
    UINT GetControlID() const { return m_id; }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    void SetControlID(UINT id) { m_id = id; }
    CRect GetNonClientRect() const { return CRect(0, 0, m_rect.Width(), m_rect.Height()); }

protected:
    // Whether a local point lies in the control's own rectangle (right and bottom edges outside).
    bool ContainsLocalPoint(CPoint local) const;
    // The parent's ReceiveNotification with this control as sender.
    void Notify(int code);

    bool m_visible = true;
    bool m_enabled = true;
    WGContainerControl* m_parent = nullptr;
    CRect m_rect;
    CString m_text;
    UINT m_id = 0;

private:
    // After a change of the rectangle: the parent is drawn again when the control shows.
    void RectangleChanged();
};
