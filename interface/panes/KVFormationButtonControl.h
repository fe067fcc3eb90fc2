#pragma once

// One of the ten formation buttons of the task edit pane: a push-button face with the formation's
// icon, which sinks while the button is the chosen one of its group. Its tooltip names the
// formation.

#include "wgui/controls/WGRadioButtonControl.h"

#include <cstdint>
#include <vector>

class KVFormationButtonControl : public WGRadioButtonControl {
public:
    static constexpr UINT kButtonId = 5201;
    static constexpr int kButtonSize = 19;
    static constexpr const char* kGroupName = "formations";

    KVFormationButtonControl(int32_t formationType, int iconIndex);

    // The ten buttons in one row from the top left, each 19 pixels right of the one before, in the
    // order the row shows them.
    static std::vector<KVFormationButtonControl*> CreateRow(CPoint topLeft, WGContainerControl* parent);

    int32_t GetFormationType() const { return m_formationType; }
    int GetIconIndex() const { return m_iconIndex; }

    void DrawContent(CDC* dc) override;
    const char* GetToolTipText() override;

private:
    int32_t m_formationType;
    int m_iconIndex;
};
