#pragma once

// What the dialog class keeps for each dialog beside the platform's DWLP_* values: its font and dialog
// units, the default button, and the state of a modal loop running for it.

#include "platform/window/User.h"

#include <functional>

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

// A modal dialog's run: the owner (the root window of parent) is disabled, create(owner) makes the
// dialog, which is shown unless it ended while it was made; each message is offered to preTranslate
// and translated and dispatched unless that answers true, until EndDialog; then the owner is enabled
// and activated again and the dialog destroyed. EndDialog's result, or -1 when the dialog could not
// be made or went away.
INT_PTR RunModalDialog(HWND parent, const std::function<HWND(HWND owner)>& create,
                       const std::function<bool(HWND dialog, MSG& message)>& preTranslate);

// The dialog base units of a font (the system font for null): the average width of the 52 letters
// rounded, and the character height.
SIZE DialogBaseUnitsOf(HFONT font);

} // namespace user
