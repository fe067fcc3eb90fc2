#pragma once

// The symbol sheet's pixel font: a bold face, 7 pixels to the cap height in glyph cells 8 high, each
// glyph given as rows of '#' (ink) and '.' (paper) as wide as its cell on the sheet.

#include <string>
#include <vector>

// The glyph of a character the font has; empty for others.
const std::vector<std::string>& PixelGlyph(char character);
