#pragma once

// The orders tab's button pictures: the small task icons and the tool icons.

#include "tools/skin/SkinCanvas.h"

// Bitmap 2037: each task type's pictogram in black on white, one 11 x 11 cell each.
SkinCanvas PaintTaskIconSheet();
// Bitmap 2055, on magenta: the cancel cross and the aircraft in black, to be tinted; the sight and
// threat icons in colour over their greyed copies.
SkinCanvas PaintToolIconSheet();
