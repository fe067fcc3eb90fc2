/*
 * Paints two sheets of small button pictures in code, pixel by pixel, instead of loading them.
 * Each sheet starts as one plain ground colour, and the painters then fill rectangles whose
 * positions come from ToolButtonArt. A painter measures from its rectangle's left and top, so
 * running it again on another rectangle with other inks gives the same shape in new colours.
 * Pixels a painter leaves alone keep the ground colour.
 */
#include "tools/art/ToolPaletteIcons.h"

#include "interface/sidebar/ToolButtonArt.h"
#include "tools/art/ArtCanvas.h"

#include <cmath>

namespace {

using ToolButtonArt::IconRect;

constexpr SkinColour kIconMagenta{255, 0, 255};
constexpr SkinColour kIconBlack{0, 0, 0};

// A stroke two pixels wide.
void ThickLine(SkinCanvas& canvas, int x0, int y0, int x1, int y1, SkinColour colour) {
    DrawArtLine(canvas, x0, y0, x1, y1, colour);
    DrawArtLine(canvas, x0 + 1, y0, x1 + 1, y1, colour);
}

// The right and bottom edges of an area lie just outside it. The stroke also covers x + 1, so
// ending at right - 3 inks up to right - 2 and leaves one clear column.
void PaintCancelCross(SkinCanvas& canvas, IconRect area) {
    const int right = area.right - 3;
    const int bottom = area.bottom - 2;
    ThickLine(canvas, area.left + 2, area.top + 1, right, bottom, kIconBlack);
    ThickLine(canvas, right, area.top + 1, area.left + 2, bottom, kIconBlack);
}

// A fighter-bomber seen from above, nose up, in the icon's left part: the button writes the number
// of strikes at hand just right of it.
void PaintAircraft(SkinCanvas& canvas, IconRect area) {
    static const PixelPicture kAircraft = {
        "....##....", "...####...", "...####...", "...####...", "..######..", ".########.", "##########",
        "##########", "...####...", "...####...", "...####...", "..######..", ".########.", "....##....",
    };
    StampPicture(canvas, area.left, area.top + 1, kAircraft, {{'#', kIconBlack}});
}

struct IconInks {
    SkinColour outline;
    SkinColour light;
    SkinColour accent;
};

constexpr IconInks kColourInks{{24, 24, 24}, {250, 250, 236}, {40, 90, 170}};
constexpr IconInks kThreatInks{{24, 24, 24}, {250, 250, 236}, {190, 30, 20}};
constexpr IconInks kGreyInks{{96, 96, 96}, {200, 200, 200}, {150, 150, 150}};

// An eye looking right along a line of sight.
void PaintEye(SkinCanvas& canvas, IconRect area, const IconInks& inks) {
    const double centreX = area.left + 8.5;
    const double centreY = area.top + 7.5;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const double dx = (x - centreX) / 8.5;
            const double dy = (y - centreY) / 5.0;
            const double lens = dx * dx + dy * dy;
            const double pupil = std::hypot(x - centreX, y - centreY);
            if (lens > 1.0)
                continue;
            if (lens > 0.7)
                canvas.Set(x, y, inks.outline);
            else if (pupil < 1.6)
                canvas.Set(x, y, inks.outline);
            else if (pupil < 3.6)
                canvas.Set(x, y, inks.accent);
            else
                canvas.Set(x, y, inks.light);
        }
    }
}

// Rings round a cross hair, the mark of a threat.
void PaintTarget(SkinCanvas& canvas, IconRect area, const IconInks& inks) {
    const double centreX = area.left + 8.5;
    const double centreY = area.top + 7.5;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const double distance = std::hypot(x - centreX, y - centreY);
            if (distance > 7.6)
                continue;
            if (distance > 6.2 || (distance > 2.6 && distance < 3.8))
                canvas.Set(x, y, inks.accent);
            else
                canvas.Set(x, y, inks.light);
        }
    }
    // Drawn after the rings so that the hair lines cross them unbroken. They run the full height
    // and width of the area, past the disc where the area is larger.
    DrawArtLine(canvas, area.left + 8, area.top, area.left + 8, area.bottom - 1, inks.outline);
    DrawArtLine(canvas, area.left, area.top + 7, area.right - 1, area.top + 7, inks.outline);
}

} // namespace

SkinCanvas PaintTaskIconSheet() {
    SkinCanvas sheet(ToolButtonArt::kTaskSheetWidth, ToolButtonArt::kTaskSheetHeight, kArtPaper);
    for (int type = 0; type < ToolButtonArt::kTaskTypes; ++type) {
        const IconRect cell = ToolButtonArt::TaskIcon(type);
        // The 11 x 10 pictogram sits one pixel down in its 11 x 11 cell.
        StampPicture(sheet, cell.left, cell.top + 1, TaskPictogram(type),
                     {{'#', kIconBlack}, {'+', kIconBlack}});
    }
    return sheet;
}

SkinCanvas PaintToolIconSheet() {
    using namespace ToolButtonArt;
    SkinCanvas sheet(kToolSheetWidth, kToolSheetHeight, kIconMagenta);
    PaintCancelCross(sheet, kCancelIcon);
    PaintAircraft(sheet, kAirStrikeIcon);
    PaintEye(sheet, kLineOfSightIcon, kColourInks);
    // The grey copy uses the same painter, so a change to the eye's shape reaches both states.
    PaintEye(sheet, Greyed(kLineOfSightIcon), kGreyInks);
    PaintTarget(sheet, kThreatsIcon, kThreatInks);
    PaintTarget(sheet, Greyed(kThreatsIcon), kGreyInks);
    return sheet;
}
