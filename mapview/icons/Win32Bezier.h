#pragma once

#include "foundation/Bezier.h"

class CDC;

// Draws a curve's outline on a device context: routes, way-point paths and vector map lines.
class Win32Bezier : public Bezier {
public:
    // One poly-line through the outline's points in order, with the context's pen; nothing for an
    // empty outline.
    void DrawPolyline(CDC* dc) const;
};
