#pragma once

// The data windows' tool-bar buttons and the placeholder unit symbol.

#include "tools/skin/SkinCanvas.h"

#include <string>

// A button of DataWindowArt::kButtonNames in a state of kButtonStates: 'U' raised, 'D' pressed (sunken,
// the picture one pixel down and right), 'X' disabled (the picture embossed in grey).
SkinCanvas PaintDataButton(const std::string& name, char state);
// A grey frame with a question mark, shown where a force's symbol cannot be drawn.
SkinCanvas PaintPlaceholderSymbol();
// Every button in its three states, enlarged three times, one row a button, for a person to look at.
SkinCanvas DataButtonContactSheet();
