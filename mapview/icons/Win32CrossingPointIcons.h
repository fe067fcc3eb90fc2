#pragma once

// The crossing-point icons from their strip (bitmap resource 4047, 187 × 16): one 16 × 16 cell per
// crossing kind, 17 pixels apart, kind 0 (a blown crossing) first; the form with the demolition
// charges laid lies five cells further right. One object for the program.

#include "mapview/icons/GameIcons.h"
#include "platform/base/CRect.h"

class CDC;

class Win32CrossingPointIcons : public GameIcons {
public:
    static constexpr UINT kStripResource = 4047;
    static constexpr int kKindCount = 6;
    static constexpr int kCellSize = 16;
    static constexpr int kCellPitch = 17;
    static constexpr int kPreparedShift = 85;

    Win32CrossingPointIcons();

    static Win32CrossingPointIcons& Instance();

    // Empty for a kind outside 0-5; a blown crossing (kind 0) has no prepared form.
    static CRect GetCellRect(int kind, bool prepared);
    void DrawIcon(CDC* dc, CPoint point, int kind, bool prepared);
};
