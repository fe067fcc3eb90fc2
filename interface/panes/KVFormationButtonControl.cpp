/*
 * Builds the row of formation buttons and draws their icons. CreateRow walks one table for the
 * order on screen and looks each formation up in a second table for its place in the icon strip,
 * since the two orders differ. Each button keeps both numbers: the icon index serves DrawContent,
 * the formation the tooltip.
 */
#include "interface/panes/KVFormationButtonControl.h"

#include "ai/planning/FormationType.h"
#include "interface/panes/KVPaneArtFiles.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

#include <algorithm>
#include <array>

namespace {

// The formations with a button, in the row's order (Mob and Square have none).
constexpr std::array<int32_t, 10> kFormationRow = {
    kFormationRoadColumn,
    kFormationLine,
    kFormationSuccessiveLines,
    kFormationArrowhead,
    kFormationLeftEchelon,
    kFormationRightEchelon,
    kFormationVee,
    kFormationAllRoundDefense,
    kFormationInSitu,
    kFormationUnspecified,
};

// The formations in the order of their icons in the strip.
constexpr std::array<int32_t, 10> kFormationIconOrder = {
    kFormationLine,
    kFormationRoadColumn,
    kFormationRightEchelon,
    kFormationLeftEchelon,
    kFormationVee,
    kFormationArrowhead,
    kFormationAllRoundDefense,
    kFormationInSitu,
    kFormationSuccessiveLines,
    kFormationUnspecified,
};

int FormationIconIndex(int32_t formation) {
    // Line gives 0 and RoadColumn 1. A formation missing from the table would give 10, one past
    // the last icon, so each formation in the row must also be listed there.
    return int(std::find(kFormationIconOrder.begin(), kFormationIconOrder.end(), formation) -
               kFormationIconOrder.begin());
}

// Loaded with the first button drawn and kept for the program's life.
MaskedImage& FormationIcons() {
    static MaskedImage* icons = new MaskedImage(KVPaneArtFiles::kFormationIcons, RGB(255, 0, 255));
    return *icons;
}

} // namespace

KVFormationButtonControl::KVFormationButtonControl(int32_t formationType, int iconIndex)
    : m_formationType(formationType), m_iconIndex(iconIndex) {}

std::vector<KVFormationButtonControl*> KVFormationButtonControl::CreateRow(CPoint topLeft,
                                                                           WGContainerControl* parent) {
    std::vector<KVFormationButtonControl*> row;
    for (size_t place = 0; place < kFormationRow.size(); ++place) {
        const int32_t formation = kFormationRow[place];
        auto* button = new KVFormationButtonControl(formation, FormationIconIndex(formation));
        const CPoint at(topLeft.x + int(place) * kButtonSize, topLeft.y);
        // The buttons share one group name and one id, so they are told apart by their formation
        // and not by the id.
        button->Create(CRect(at, CSize(kButtonSize, kButtonSize)), parent, kGroupName, "nothing", kButtonId);
        button->SetType(kWGRadioButtonFace);
        row.push_back(button);
    }
    return row;
}

void KVFormationButtonControl::DrawContent(CDC* dc) {
    MaskedImage& icons = FormationIcons();
    MaskedImageDC* iconDC = icons.GetDC();
    // Leaves before ReleaseDC, as no context was obtained.
    if (iconDC == nullptr)
        return;
    // The selected button's icon sits 2 pixels further right and down, so it looks pressed in.
    const int offset = GetRadioButtonState() == WGRadioButtonSelected ? 3 : 1;
    // Steps one pitch per icon and skips the first pixel: icon 2 starts at two pitches plus 1.
    const int left = KVPaneArtFiles::kFormationIconPitch * m_iconIndex + 1;
    const int size = KVPaneArtFiles::kFormationIconSize;
    iconDC->DrawTransparent(left, 1, left + size, 1 + size, dc, offset, offset);
    icons.ReleaseDC();
}

const char* KVFormationButtonControl::GetToolTipText() {
    // Indexes the names directly with no range check, so the type given to the constructor must be
    // a valid formation.
    return kFormationTypeNames[m_formationType];
}
