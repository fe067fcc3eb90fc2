#pragma once

#include "tools/skin/SkinCanvas.h"

// The task-icon sheet, bitmap 4012: 447 × 153, white transparent; 28 columns of icons, 9 rows for
// the five styles and their selected forms.
SkinCanvas PaintTaskSheet();
