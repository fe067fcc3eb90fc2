#pragma once

// What the dialog class keeps for each dialog beside the platform's DWLP_* values: its font and dialog
// units, the default button, and the state of a modal loop running for it.

#include "platform/window/User.h"

namespace user {

struct DialogState {
    DLGPROC procedure = nullptr;
    HFONT font = nullptr;
    // The dialog made the font from its template and deletes it.
    bool ownsFont = false;
    // Average character width and height of the font: the dialog base units.
    SIZE baseUnits{0, 0};
    int defaultId = 0;
    // The control that had the focus when the dialog was last deactivated: it gets it back.
    HWND focus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
};

// Null for a window that is not a dialog.
DialogState* DialogStateOf(HWND dialog);

// The dialog base units of a font (the system font for null): the average width of the 52 letters
// rounded, and the character height.
SIZE DialogBaseUnitsOf(HFONT font);

} // namespace user
