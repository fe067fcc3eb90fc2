#pragma once

#include "tools/skin/SkinCanvas.h"

// The crossing-point strip, bitmap 4047: 187 × 16, white transparent; eleven 16 × 16 cells 17
// pixels apart: a blown crossing, the ferry, the light, medium and heavy road bridges and the rail
// bridge, then the five of them with their demolition charges laid.
SkinCanvas PaintCrossingStrip();
