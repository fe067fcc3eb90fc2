#pragma once

// What a template combo box becomes: no drop-down list but a button that shows the current option as
// its caption and steps through the options, forwards with a left click and backwards with a right
// click. Every click sends kWGNotify_ComboBoxClicked; the receiver reads GetCurrentOption.

#include "wgui/controls/WGLeftRightClickButtonControl.h"

#include <string>
#include <vector>

class WGUI_API WGComboBoxControl : public WGLeftRightClickButtonControl {
public:
    WGComboBoxControl();
    ~WGComboBoxControl() override;

    // The current option and the caption do not change.
    void AddItem(const char* text);
    // "" for an index outside the options.
    const char* GetItem(int index) const;
    UINT GetItemCount() const { return static_cast<UINT>(m_options.size()); }
    // The caption keeps its text until the current option next changes.
    void ClearAllItems();
    // -1 or an option's index; any other index is ignored. No notification.
    void SetCurrentOption(int index);
    int GetCurrentOption() const { return m_current; }

    // Takes the template's list; the caption then shows "-" until the program chooses an option.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void OnButtonTriggeredLeftClick() override;
    void OnButtonTriggeredRightClick() override;

    static bool CreateReplacementControl(CWnd* win32Control, const CString& className, const CString& caption,
                                         WGControl** result);

protected:
    void UpdateButtonText();

private:
    void Step(int next);

    std::vector<std::string> m_options;
    int m_current = -1;
};
