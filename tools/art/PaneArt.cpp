/*
 * Paints the formation strip, the compass dials and the needle in memory and returns them as pairs
 * of path and picture. PaintPaneArt runs the painters, which share nothing but the colours above
 * and the sizes in KVPaneArtFiles. Strip and dials start filled with magenta, so whatever a
 * painter leaves alone stays magenta. The needle instead starts black and carries its outline in a
 * second picture of grey levels.
 */
#include "tools/art/PaneArt.h"

#include "interface/panes/KVPaneArtFiles.h"
#include "tools/art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr SkinColour kPaneArtMagenta{255, 0, 255};
constexpr SkinColour kPaneArtUnitInk{30, 36, 60};
constexpr SkinColour kPaneArtFace{226, 218, 190};
constexpr SkinColour kPaneArtFaceShade{196, 186, 152};
constexpr SkinColour kPaneArtRim{70, 62, 44};
constexpr SkinColour kPaneArtTick{54, 48, 36};
constexpr SkinColour kPaneArtNorth{176, 30, 24};
constexpr SkinColour kPaneArtNeedleTip{200, 28, 20};
constexpr SkinColour kPaneArtNeedleTail{40, 40, 46};
constexpr SkinColour kPaneArtHub{150, 140, 110};
constexpr double kPaneArtPi = 3.14159265358979;

// Offset of a block's top left pixel from the icon's own. Since a block is three wide and two
// high, x may run from 0 to 11 and y from 0 to 12 without leaving the icon.
struct UnitSpot {
    int x;
    int y;
};

// Where the unit blocks of each formation stand inside its 14 x 14 icon, front at the top, in the
// strip's order: Line, Road Column, Right Echelon, Left Echelon, Vee, Arrowhead, AllRoundDefense,
// In-Situ, Successive Lines, Unspecified.
const std::vector<std::vector<UnitSpot>>& FormationSpots() {
    // Built on the first call and then handed out by reference. PaintFormationIcon indexes it by
    // icon number without a range check, so kFormationIconCount may not exceed the ten lists here.
    // The empty last list has to stay to keep that index valid.
    static const std::vector<std::vector<UnitSpot>> spots{
        {{0, 6}, {5, 6}, {10, 6}},
        {{6, 0}, {6, 4}, {6, 8}, {6, 12}},
        {{0, 1}, {4, 4}, {8, 7}, {11, 10}},
        {{11, 1}, {7, 4}, {3, 7}, {0, 10}},
        {{0, 2}, {11, 2}, {3, 6}, {8, 6}, {5, 10}},
        {{5, 1}, {2, 5}, {8, 5}, {0, 9}, {11, 9}},
        {{5, 0}, {1, 3}, {10, 3}, {0, 8}, {11, 8}, {5, 11}},
        {{5, 5}},
        {{0, 3}, {5, 3}, {11, 3}, {0, 9}, {5, 9}, {11, 9}},
        {},
    };
    return spots;
}

// A unit block: three wide, two high.
void StampFormationUnit(SkinCanvas& canvas, int x, int y) {
    canvas.Fill(x, y, x + 3, y + 2, kPaneArtUnitInk);
}

void PaintFormationIcon(SkinCanvas& strip, int icon) {
    const int left = icon * KVPaneArtFiles::kFormationIconPitch + 1;
    const int top = 1;
    for (const UnitSpot& spot : FormationSpots()[std::size_t(icon)])
        StampFormationUnit(strip, left + spot.x, top + spot.y);
    if (icon == 7) {
        // In place: the block stands on a dug-in line.
        DrawArtLine(strip, left + 2, top + 9, left + 11, top + 9, kPaneArtUnitInk);
        DrawArtLine(strip, left + 2, top + 8, left + 2, top + 9, kPaneArtUnitInk);
        DrawArtLine(strip, left + 11, top + 8, left + 11, top + 9, kPaneArtUnitInk);
    }
    // This icon has no blocks; a question mark fills columns 3 to 10 and rows 1 to 9 instead.
    if (icon == 9)
        StampPicture(strip, left + 3, top + 1,
                     {"..####..", ".##..##.", ".....##.", "....##..", "...##...", "...##...", "........",
                      "...##...", "...##..."},
                     {{'#', kPaneArtUnitInk}});
}

SkinCanvas PaintFormationStrip() {
    SkinCanvas strip(KVPaneArtFiles::kFormationIconCount * KVPaneArtFiles::kFormationIconPitch, 16,
                     kPaneArtMagenta);
    for (int icon = 0; icon < KVPaneArtFiles::kFormationIconCount; ++icon)
        PaintFormationIcon(strip, icon);
    return strip;
}

// Plain average in whole numbers: the north red 176, 30, 24 becomes 230 / 3 = 76 in each channel.
SkinColour PaneArtGrey(SkinColour colour) {
    const int mean = (colour.red + colour.green + colour.blue) / 3;
    return {mean, mean, mean};
}

// A round compass face on magenta: a rim, eight ticks, the north tick red.
SkinCanvas PaintAngleDial(int size, bool greyed) {
    SkinCanvas dial(size, size, kPaneArtMagenta);
    // Goes over painted pixels only, so the background of the grey dial stays pure magenta.
    const auto tone = [greyed](SkinColour colour) { return greyed ? PaneArtGrey(colour) : colour; };
    // The halves are whole-number divisions. A size of 40 would give centre 20 and radius 19.5, so
    // pixels 1 to 39 can be painted while row 0 and column 0 stay magenta.
    const double centre = size / 2;
    const double radius = size / 2 - 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            if (distance > radius)
                continue;
            const bool rim = distance > radius - std::max(1.5, size / 24.0);
            // Lit from the top left.
            const bool shaded = (x - centre) + (y - centre) > radius * 0.6;
            dial.Set(x, y, tone(rim ? kPaneArtRim : shaded ? kPaneArtFaceShade : kPaneArtFace));
        }
    }
    for (int tick = 0; tick < 8; ++tick) {
        const double angle = tick * kPaneArtPi / 4;
        const double outer = radius - 2;
        // Even ticks, at the quarter turns, start a fifth of the size in from the radius, the odd
        // ones a ninth.
        const double inner = radius - (tick % 2 == 0 ? size / 5.0 : size / 9.0);
        // Angle 0 points up and angles grow clockwise, since y subtracts the cosine: tick 2, at 90
        // degrees, lies straight to the right.
        const auto at = [&](double length) {
            return std::pair<int, int>(int(std::lround(centre + std::sin(angle) * length)),
                                       int(std::lround(centre - std::cos(angle) * length)));
        };
        const auto [x0, y0] = at(inner);
        const auto [x1, y1] = at(outer);
        DrawArtLine(dial, x0, y0, x1, y1, tone(tick == 0 ? kPaneArtNorth : kPaneArtTick));
    }
    return dial;
}

// Coverage of the needle at a point relative to the centre: a thin kite from the tail below to the
// tip above, and a round hub.
SkinColour NeedleColourAt(double dx, double dy, bool& inside) {
    constexpr double kTip = 15.0;
    constexpr double kTail = 6.0;
    constexpr double kHalfWidth = 2.6;
    inside = true;
    // The hub is tested first so that it covers the middle of the kite.
    if (dx * dx + dy * dy <= 2.2 * 2.2)
        return kPaneArtHub;
    const double along = -dy;
    // The half width shrinks evenly towards the tip: 2.6 at the centre, 1.3 at 7.5 up, 0 at 15.
    // The tail does the same over 6.
    if (along >= 0 && along <= kTip && std::fabs(dx) <= kHalfWidth * (1 - along / kTip))
        return kPaneArtNeedleTip;
    if (along < 0 && -along <= kTail && std::fabs(dx) <= kHalfWidth * (1 + along / kTail))
        return kPaneArtNeedleTail;
    inside = false;
    return {0, 0, 0};
}

// The needle and its alpha picture, each pixel sampled four by four for smooth edges.
std::pair<SkinCanvas, SkinCanvas> PaintNeedle() {
    const int size = KVPaneArtFiles::kNeedleSize;
    const double centre = size / 2;
    SkinCanvas image(size, size, {0, 0, 0});
    SkinCanvas alpha(size, size, {0, 0, 0});
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            SkinColour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    bool inside = false;
                    // Samples lie 0.125 and 0.375 to either side of the pixel's position on both
                    // axes.
                    const SkinColour colour =
                        NeedleColourAt(x + (sx + 0.5) / kSamples - 0.5 - centre,
                                       y + (sy + 0.5) / kSamples - 0.5 - centre, inside);
                    if (!inside)
                        continue;
                    ++covered;
                    sum = {sum.red + colour.red, sum.green + colour.green, sum.blue + colour.blue};
                }
            }
            if (covered == 0)
                continue;
            // Dividing by the covered samples, not by all 16, keeps black out of the edge colours;
            // alpha alone carries the coverage. With 8 samples inside, the level is 8 * 255 / 16 =
            // 127.
            image.Set(x, y, {sum.red / covered, sum.green / covered, sum.blue / covered});
            const int level = covered * 255 / (kSamples * kSamples);
            alpha.Set(x, y, {level, level, level});
        }
    }
    return {image, alpha};
}

} // namespace

std::vector<StartupArtFile> PaintPaneArt() {
    auto [needle, needleAlpha] = PaintNeedle();
    return {
        {KVPaneArtFiles::kFormationIcons, PaintFormationStrip()},
        {KVPaneArtFiles::kDial, PaintAngleDial(KVPaneArtFiles::kDialSize, false)},
        {KVPaneArtFiles::kGreyDial, PaintAngleDial(KVPaneArtFiles::kDialSize, true)},
        {KVPaneArtFiles::kZoomDial, PaintAngleDial(KVPaneArtFiles::kZoomDialSize, false)},
        {KVPaneArtFiles::kNeedle, std::move(needle)},
        {KVPaneArtFiles::kNeedleAlpha, std::move(needleAlpha)},
    };
}
