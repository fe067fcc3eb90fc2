#pragma once

#include "tools/skin/SkinCanvas.h"

// The unit-symbol sheet, bitmap 4010: 128 × 404, white transparent, every piece at the place the
// symbol drawing reads it from.
SkinCanvas PaintSymbolSheet();
