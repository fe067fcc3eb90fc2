#pragma once

// A drawn control that holds other drawn controls in its client area: it owns them, draws them in
// the order they were added (later ones on top), finds the control under a point, passes
// notifications upwards and remembers which children changed since the last drawing, so that a
// window repaints only those. It may show a drawn frame and caption strip around its client area.

#include "wgui/controls/WGControl.h"

#include <vector>

// Non-client flags.
constexpr int kWGNonClientCaption = 1;
constexpr int kWGNonClientFrame = 2;

// Non-client items under a point.
constexpr int kWGNonClientNone = 0;
constexpr int kWGNonClientCaptionItem = 1;
constexpr int kWGNonClientFrameItem = 2;

class WGUI_API WGContainerControl : public WGControl {
public:
    WGContainerControl();
    // Deletes every child still in the list, first to last.
    ~WGContainerControl() override;

    CRect GetClientRect() const override;
    WGControl* GetControlFromPoint(CPoint local) override;
    void Draw(CDC* dc) override;
    // Only what changed since the last drawing, or everything after InvalidateAll.
    void Redraw(CDC* dc) override;
    // The tiled background texture, aligned to the window.
    void DrawBackground(CDC* dc, CRect rect) override;
    // Depth first, in list order.
    WGControl* GetControl(UINT id) override;

    virtual void ReceiveNotification(int code, WGControl* sender);
    // The control's parent must already be this container. A control is added at most once: a second
    // call for the same control is ignored, so the destructor never deletes it twice.
    virtual void AddControl(WGControl* control);
    virtual void Notify_ControlDestroyed(WGControl* control);
    virtual void Notify_ControlVisibilityChanged(WGControl* control);
    // Needs a parent: the window keeps the focus control.
    virtual void Notify_WantFocus(WGControl* control);
    virtual void InvalidateControl(WGControl* control);
    virtual void InvalidateAll();
    // A derived container may make its own drawn control for a template control of that id.
    virtual bool CreateReplacementControl(UINT controlId, WGControl** result);
    // A transparent container is not itself the answer of a hit test on its empty area.
    virtual bool IsTransparent();

    // Sizes the container to the right and bottom edges of its children.
    void ResizeToFit();
    // Clears the bits of remove, then sets those of add.
    void ModifyNonClientFlags(int add, int remove);
    int GetNonClientFlags() const { return m_nonClientFlags; }
    int GetNonClientItemAt(CPoint local) const;
    bool NeedsUpdating() const;
    // Walking the children: GetFrontPosition, then GetNextControl until it answers null. The list must
    // not change meanwhile.
    DWORD GetFrontPosition() const;
    WGControl* GetNextControl(DWORD& position) const;
    // The dialog template the controls came from; 0 for none. Drawing a filled container is recorded
    // as the panel shown when a run records what the player reached.
    void SetTemplateId(UINT templateId) { m_templateId = templateId; }
    UINT GetTemplateId() const { return m_templateId; }

private:
    std::vector<WGControl*> m_children;
    std::vector<WGControl*> m_changedChildren;
    bool m_allChanged = false;
    int m_nonClientFlags = 0;
    UINT m_templateId = 0;
};
