#pragma once

// The raised square with a black triangle that scroll bars and combo boxes draw for their arrows.

#include "platform/window/User.h"

namespace user {

enum class ArrowDirection { Up, Down, Left, Right };

// Pushed draws the square sunken with the triangle one pixel down and right, as a held button; a
// disabled arrow is greyed: embossed in the shadow colour over the highlight.
void DrawArrowButton(HDC dc, RECT area, ArrowDirection direction, bool pushed, bool enabled = true);

} // namespace user
