#pragma once

// The program's version line, "a.b.d" from file version a.b.c.d, in the pixel font of the unit-symbol
// sheet: the start window and the map view draw it in their bottom-right corner.

#include "platform/framework/CDC.h"

#include <string>

// The version text of the program's version resource; empty when the program has none.
std::string ProgramVersionText();
// The text's right edge 2 pixels left of right, its top 10 pixels above bottom.
void AboutBoxVersionPaint(CDC* dc, int right, int bottom, COLORREF colour);
