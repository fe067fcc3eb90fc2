#pragma once

// A choice among a group of drawn buttons: selecting one deselects the others of its group. The
// library keeps the groups, process-wide, keyed by the parent container and a group name; the first
// member of a group carries its identity, so a group lasts while one member is left. The choice is
// made on the press and sends kWGNotify_RadioButtonSelected.

#include "wgui/controls/WGControl.h"

#include <vector>

// 0: a flat coloured box; 1: drawn with the push-button faces. Any other type draws only its caption.
using WGRadioButtonType = int;
constexpr WGRadioButtonType kWGRadioButtonBox = 0;
constexpr WGRadioButtonType kWGRadioButtonFace = 1;

enum WGRadioButtonState {
    WGRadioButtonNormal = 0,
    WGRadioButtonHover = 1,
    WGRadioButtonSelected = 2,
};

class WGUI_API WGRadioButtonControl : public WGControl {
public:
    using Group = std::vector<WGRadioButtonControl*>;

    WGRadioButtonControl();
    // Leaves its group; the last member's leaving removes the group.
    ~WGRadioButtonControl() override;

    // Type 0, the group name stored, placed as WGControl::Create does, then joins its group.
    void Create(CRect rect, WGContainerControl* parent, const char* groupName, const char* text, UINT id);
    // Selecting deselects the other members; no notification.
    void Select(bool select);
    bool IsSelected() const { return m_selected; }
    void SetType(WGRadioButtonType type);
    WGRadioButtonType GetType() const { return m_type; }
    const CString& GetGroupName() const { return m_groupName; }

    // The template text is "group name:caption"; without a colon the group name is empty.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnMouseMove(CPoint local) override;
    void OnMouseLeave() override;

    virtual void DrawContent(CDC* dc);

    // How many groups exist, for tests of their lifetime.
    static int GetGroupCount();

protected:
    WGRadioButtonState GetRadioButtonState() const;

private:
    static Group* AddRadioButtonToGroup(WGRadioButtonControl* button);

    WGRadioButtonType m_type = kWGRadioButtonBox;
    bool m_hover = false;
    bool m_selected = false;
    CString m_groupName;
    Group* m_group = nullptr;
};
