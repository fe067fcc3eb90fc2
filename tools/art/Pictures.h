#pragma once

// Small pictures given as rows of characters: '#' dark ink, '+' mid tone, '.' paper (left as it is).

#include <string>
#include <vector>

using PixelPicture = std::vector<std::string>;

// The 16 × 10 silhouette of a unit type (0 to 19); empty for others.
const PixelPicture& UnitSilhouette(int unitType);
// The 11 × 10 picture of a task-type icon (0 to 26, 27 a point on the way).
const PixelPicture& TaskPictogram(int icon);
