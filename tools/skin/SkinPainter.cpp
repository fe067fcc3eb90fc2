/*
 * Bitmap turns a resource id into a call of one private painter, and each painter returns a new
 * canvas: a flat fill, then strokes and grain where the surface has them, then mostly the edges,
 * so that these stay plain. All strokes and grain draw from the one generator m_random, so the
 * pixels of such a picture depend on which pictures the same SkinPainter drew before it; a new
 * call in between, or another order, changes the ones that follow. The group frame, check boxes,
 * cursors and slider take no random numbers and can be drawn at any point.
 */
#include "tools/skin/SkinPainter.h"

#include "wgui/skin/WGSkin.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SkinColour kOutline{32, 32, 16};
constexpr SkinColour kDeepShadow{24, 24, 14};
constexpr SkinColour kOlive{60, 64, 40};
constexpr SkinColour kDarkPanel{36, 38, 25};
constexpr SkinColour kKhaki{168, 158, 104};
constexpr SkinColour kKhakiLight{206, 196, 140};
constexpr SkinColour kFace{104, 106, 64};
constexpr SkinColour kCream{255, 255, 224};
// Transparent around the tabs and the slider's pieces, but a visible colour inside the cursors,
// where magenta is the transparent one.
constexpr SkinColour kWhite{255, 255, 255};
constexpr SkinColour kMagenta{255, 0, 255};
constexpr SkinColour kBlack{0, 0, 0};

// The six fill colours of the percentage bar: green, red, amber, blue, sand and grey.
constexpr SkinColour kBarColours[] = {{96, 160, 64},  {184, 56, 40},   {220, 168, 48},
                                      {64, 112, 184}, {200, 188, 128}, {150, 150, 150}};

// The band of a pixel within a frame of the picture's own edges: 0 on the outermost ring.
int Band(const SkinCanvas& canvas, int x, int y) {
    // The nearest of the four edges decides: in a picture of 10 by 8 the pixel (7, 3) gives min(7,
    // 3, 2, 4) = 2.
    return std::min({x, y, canvas.Width() - 1 - x, canvas.Height() - 1 - y});
}

} // namespace

// Seeded once per painter and not per picture: asking one painter twice for the same grained
// picture gives two different grains.
SkinPainter::SkinPainter() : m_random(0x0C0FFEE) {}

// The size is passed on to the painters except those of the scroll arrows and check boxes, which
// have fixed sizes of 14 by 14 and 8 by 8 and ignore it.
SkinCanvas SkinPainter::Bitmap(UINT id, int width, int height) {
    switch (id) {
    case WGSkin::kBackground:
        return Background(width, height);
    case WGSkin::kCaptionStrip:
        return CaptionStrip(width, height);
    case WGSkin::kScrollThumb:
        return ScrollThumb(width, height);
    case WGSkin::kScrollTrack:
        return ScrollTrack(width, height);
    case WGSkin::kButtonFace:
        return ButtonFace(width, height, false);
    case WGSkin::kButtonFacePressed:
        return ButtonFace(width, height, true);
    case WGSkin::kScrollDownArrow:
        return ScrollArrow(false);
    case WGSkin::kScrollUpArrow:
        return ScrollArrow(true);
    case WGSkin::kSelectedTab:
        return Tab(width, height, true);
    case WGSkin::kUnselectedTab:
        return Tab(width, height, false);
    case WGSkin::kGroupFrame:
        return GroupFrame(width, height);
    case WGSkin::kPanel:
        return Panel(width, height);
    default:
        break;
    }
    // The upper end is included because colour 0 is the empty groove: the id three above
    // kPercentageBarEmpty is colour 3, the third entry of kBarColours. kPercentageBarColours must
    // therefore not exceed the length of that table.
    if (id >= WGSkin::kPercentageBarEmpty &&
        id <= WGSkin::kPercentageBarEmpty + WGSkin::kPercentageBarColours)
        return PercentageBar(static_cast<int>(id - WGSkin::kPercentageBarEmpty), width, height);
    // Relies on the check box ids being consecutive, with the disabled one lowest and the pressed
    // one highest.
    if (id >= WGSkin::kCheckBoxDisabled && id <= WGSkin::kCheckBoxPressed)
        return CheckBox(id);
    // Whatever id is left ends here, even one that is no frame piece: it belongs to no side, so
    // FramePiece fills the whole picture with the innermost band's colour and grains it.
    return FramePiece(id, width, height);
}

SkinCanvas SkinPainter::Background(int width, int height) {
    SkinCanvas canvas(width, height, kOlive);
    canvas.BrushStrokes(0, 0, width, height, 1400, 3, m_random);
    canvas.Grain(0, 0, width, height, 4, m_random);
    return canvas;
}

// The window frame is three bands deep: a dark outer line, a khaki middle and a darker inner line.
// Each piece takes the bands of the frame's side it belongs to, so corners join their edges.
SkinCanvas SkinPainter::FramePiece(UINT id, int width, int height) {
    static constexpr SkinColour kBands[] = {kDeepShadow, kKhaki, {86, 88, 54}};
    SkinCanvas canvas(width, height, kKhaki);
    // A corner sets two of these four flags and an edge piece one.
    const bool left =
        id == WGSkin::kFrameLeft || id == WGSkin::kFrameTopLeft || id == WGSkin::kFrameBottomLeft;
    const bool right =
        id == WGSkin::kFrameRight || id == WGSkin::kFrameTopRight || id == WGSkin::kFrameBottomRight;
    const bool top = id == WGSkin::kFrameTop || id == WGSkin::kFrameTopLeft || id == WGSkin::kFrameTopRight;
    const bool bottom =
        id == WGSkin::kFrameBottom || id == WGSkin::kFrameBottomLeft || id == WGSkin::kFrameBottomRight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Starts at the innermost band and is lowered by the distance to each side the piece
            // has. In a top left corner the pixel (1, 5) gives min(2, 1, 5) = 1, khaki, just as
            // column 1 of the left edge does, so the lines run on from piece to piece. The start
            // at 2 also keeps the index within kBands.
            int band = 2;
            if (left)
                band = std::min(band, x);
            if (right)
                band = std::min(band, width - 1 - x);
            if (top)
                band = std::min(band, y);
            if (bottom)
                band = std::min(band, height - 1 - y);
            canvas.Set(x, y, kBands[band]);
        }
    }
    canvas.Grain(0, 0, width, height, 5, m_random);
    return canvas;
}

SkinCanvas SkinPainter::CaptionStrip(int width, int height) {
    SkinCanvas canvas(width, height, kKhaki);
    // Darkens row by row from the light khaki. With a height of 28, row 0 is shifted by 0, row 14
    // by -28 and the last row by -54; multiplying before dividing keeps the steps fine in whole
    // numbers.
    for (int y = 0; y < height; ++y)
        canvas.Fill(0, y, width, y + 1, kKhakiLight.Shifted(-y * 56 / height));
    canvas.BrushStrokes(0, 0, width, height, 260, 5, m_random);
    canvas.Grain(0, 0, width, height, 3, m_random);
    return canvas;
}

// Only the top eight rows and the bottom end are ever shown, so the body is the same all the way down.
SkinCanvas SkinPainter::ScrollThumb(int width, int height) {
    SkinCanvas canvas(width, height, {150, 142, 92});
    canvas.Grain(1, 1, width - 1, height - 1, 4, m_random);
    canvas.Fill(0, 0, 1, height, kKhakiLight);
    canvas.Fill(width - 1, 0, width, height, {70, 68, 40});
    canvas.Fill(0, 0, width, 1, kKhakiLight);
    canvas.Fill(0, height - 1, width, height, {70, 68, 40});
    // A half-dark row above the bottom edge; it runs the full width and so also covers the light
    // left and dark right columns there.
    canvas.Fill(0, height - 2, width, height - 1, {104, 100, 64});
    // The four corner pixels take the ground colour of ScrollTrack, so the thumb looks rounded
    // when it lies on the track. They must come after the edges, which cross at these pixels.
    canvas.Set(0, 0, {46, 48, 32});
    canvas.Set(width - 1, 0, {46, 48, 32});
    canvas.Set(0, height - 1, {46, 48, 32});
    canvas.Set(width - 1, height - 1, {46, 48, 32});
    return canvas;
}

SkinCanvas SkinPainter::ScrollTrack(int width, int height) {
    SkinCanvas canvas(width, height, {46, 48, 32});
    canvas.Grain(0, 0, width, height, 3, m_random);
    // Dark lines at the left and a light one at the right make the track look sunken. They follow
    // the grain so that it does not roughen them.
    canvas.Fill(0, 0, 1, height, kDeepShadow);
    canvas.Fill(1, 0, 2, height, {34, 36, 24});
    canvas.Fill(width - 1, 0, width, height, {96, 96, 62});
    return canvas;
}

SkinCanvas SkinPainter::ButtonFace(int width, int height, bool pressed) {
    SkinCanvas canvas(width, height, pressed ? kFace.Shifted(-14) : kFace);
    canvas.BrushStrokes(0, 0, width, height, 90, 4, m_random);
    canvas.Grain(0, 0, width, height, 3, m_random);
    // Raised: light above and left, dark below and right; pressed: the other way round and deeper.
    const SkinColour upper[] = {{182, 174, 116}, {142, 136, 90}};
    const SkinColour lower[] = {{56, 56, 34}, {78, 78, 48}};
    const SkinColour sunk[] = {{44, 44, 26}, {62, 62, 38}, {74, 74, 46}, {80, 80, 50}};
    // Must match the tables: sunk has four entries, upper only two.
    const int topBands = pressed ? 4 : 2;
    for (int band = 0; band < topBands; ++band) {
        const SkinColour colour = pressed ? sunk[band] : upper[band];
        // Each band is a row and a column starting one pixel further in, so they meet in a slanted
        // corner: band 1 is row 2 from x = 2 and column 2 from y = 2.
        canvas.Fill(1 + band, 1 + band, width - 1, 2 + band, colour);
        canvas.Fill(1 + band, 1 + band, 2 + band, height - 1, colour);
    }
    if (!pressed) {
        for (int band = 0; band < 2; ++band) {
            // The shadow bands step inwards from the bottom right. At a height of 14, band 0 is
            // row 12 and band 1 is row 11, each ending one pixel earlier. Drawn after the light
            // bands, they win where the two cross.
            canvas.Fill(1, height - 2 - band, width - 1 - band, height - 1 - band, lower[band]);
            canvas.Fill(width - 2 - band, 1, width - 1 - band, height - 1 - band, lower[band]);
        }
    } else {
        // One light line at the bottom and right; starting at 2 leaves the darkest sunken band
        // whole in row 1 and column 1.
        canvas.Fill(2, height - 2, width - 1, height - 1, {128, 124, 80});
        canvas.Fill(width - 2, 2, width - 1, height - 1, {128, 124, 80});
    }
    // The outline comes last because strokes and grain were laid over the outermost ring too.
    canvas.Fill(0, 0, width, 1, kOutline);
    canvas.Fill(0, height - 1, width, height, kOutline);
    canvas.Fill(0, 0, 1, height, kOutline);
    canvas.Fill(width - 1, 0, width, height, kOutline);
    return canvas;
}

// Colour 0 is the empty groove; the others are rounded bars lit from above.
SkinCanvas SkinPainter::PercentageBar(int colour, int width, int height) {
    SkinCanvas canvas(width, height, {52, 54, 36});
    if (colour == 0) {
        canvas.Fill(1, 1, width - 1, 2, {40, 42, 28});
        canvas.Grain(1, 1, width - 1, height - 1, 2, m_random);
    } else {
        const SkinColour base = kBarColours[colour - 1];
        // Brightness by row is 135, 115, 100, 93, 86 percent and so on, 7 less each time. Scaled
        // holds the results in range: amber's red of 220 at 135 percent would be 297 and becomes
        // 255, and from row 18 on the percentage is negative and the row black.
        for (int y = 1; y < height - 1; ++y)
            canvas.Fill(1, y, width - 1, y + 1, base.Scaled(y == 1 ? 135 : y == 2 ? 115 : 100 - (y - 3) * 7));
        canvas.Grain(1, 1, width - 1, height - 1, 3, m_random);
    }
    canvas.Fill(0, 0, width, 1, kDeepShadow);
    canvas.Fill(0, height - 1, width, height, {110, 108, 72});
    // The sides stop short of the bottom row, so its light line reaches both corners.
    canvas.Fill(0, 1, 1, height - 1, kDeepShadow);
    canvas.Fill(width - 1, 1, width, height - 1, kDeepShadow);
    return canvas;
}

SkinCanvas SkinPainter::ScrollArrow(bool up) {
    SkinCanvas canvas = ButtonFace(14, 14, false);
    static const std::vector<std::string> kArrow = {"    #    ", "   ###   ", "  #####  ", " ####### "};
    std::vector<std::string> rows = kArrow;
    // The rows are drawn pointing up; the down arrow reverses its own copy, leaving the shared
    // static rows as they are.
    if (!up)
        std::reverse(rows.begin(), rows.end());
    // The widest row fills columns 4 to 10 and the arrow rows 5 to 8, inside the button's bevel.
    // Stamp wants two characters, so the only one is given twice.
    canvas.Stamp(3, 5, rows, '#', kCream, '#', kCream);
    return canvas;
}

// A tab with slanted sides on white, which is transparent: the left slope lies within the corner
// piece, the right one at the picture's right end, and the rows between are alike.
SkinCanvas SkinPainter::Tab(int width, int height, bool selected) {
    SkinCanvas canvas(width, height, kWhite);
    const SkinColour face = selected ? SkinColour{112, 112, 70} : SkinColour{70, 72, 45};
    const SkinColour light = selected ? SkinColour{176, 168, 112} : SkinColour{112, 110, 72};
    constexpr int kSlope = 6;
    for (int y = 0; y < height; ++y) {
        // The slope in whole pixels: at a height of 18 the inset is 6 in rows 0 to 2, 5 in rows 3
        // to 5, and 1 at the bottom. It does not reach 0, since y stays below height.
        const int inset = kSlope - y * kSlope / height;
        canvas.Fill(inset, y, width - inset, y + 1, face);
        // The grain keeps inside the face: a white pixel outside it that changed even slightly
        // would no longer be the transparent colour.
        canvas.Grain(inset + 1, y, width - inset - 1, y + 1, 3, m_random);
        canvas.Set(inset, y, kOutline);
        canvas.Set(width - 1 - inset, y, kOutline);
        canvas.Set(inset + 1, y, light);
    }
    // Drawn after the loop, so that it covers the light pixel the first row got beside its
    // outline. The bottom gets no line.
    canvas.Fill(kSlope, 0, width - kSlope, 1, kOutline);
    canvas.Fill(kSlope, 1, width - kSlope - 1, 2, light);
    return canvas;
}

// An etched frame: dark, light and dark lines all round.
SkinCanvas SkinPainter::GroupFrame(int width, int height) {
    static constexpr SkinColour kBands[] = {{30, 30, 18}, {140, 134, 88}, {52, 52, 32}};
    SkinCanvas canvas(width, height, kDarkPanel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const int band = Band(canvas, x, y); band < 3)
                canvas.Set(x, y, kBands[band]);
    return canvas;
}

SkinCanvas SkinPainter::Panel(int width, int height) {
    SkinCanvas canvas(width, height, kDarkPanel);
    canvas.BrushStrokes(0, 0, width, height, 900, 2, m_random);
    canvas.Grain(0, 0, width, height, 3, m_random);
    return canvas;
}

SkinCanvas SkinPainter::CheckBox(UINT id) {
    const bool disabled = id == WGSkin::kCheckBoxDisabled;
    const bool pressed = id == WGSkin::kCheckBoxPressed;
    const SkinColour border = disabled  ? SkinColour{110, 110, 84}
                              : pressed ? kCream
                                        : SkinColour{200, 200, 150};
    const SkinColour inside = disabled  ? SkinColour{60, 60, 40}
                              : pressed ? SkinColour{84, 84, 52}
                                        : kDarkPanel;
    SkinCanvas canvas(8, 8, border);
    canvas.Fill(1, 1, 7, 7, inside);
    // The mark is 4 by 4 pixels, which leaves a ring of one pixel of the inside colour around it.
    if (id == WGSkin::kCheckBoxChecked)
        canvas.Fill(2, 2, 6, 6, kCream);
    return canvas;
}

SkinCanvas SkinPainter::ArrowCursor() {
    static const std::vector<std::string> kArrow = {
        "X",        "XX",       "X.X",       "X..X",       "X...X",       "X....X",
        "X.....X",  "X......X", "X.......X", "X........X", "X.....XXXXX", "X..X..X",
        "X.X X..X", "XX  X..X", "X    X..X", "     X..X",  "      XX",
    };
    SkinCanvas canvas(WGSkin::kCursorSize, WGSkin::kCursorSize, kMagenta);
    // Stamped at the hotspot itself, so the arrow's tip, the first character of the first row, is
    // the pixel that points.
    canvas.Stamp(WGSkin::kArrowHotspot.x, WGSkin::kArrowHotspot.y, kArrow, 'X', kBlack, '.', kWhite);
    return canvas;
}

SkinCanvas SkinPainter::HandCursor() {
    static const std::vector<std::string> kHand = {
        "     XX",          "    X..X",         "    X..X",         "    X..X",         "    X..X",
        "    X..XXX",       "    X..X..XXX",    "    X..X..X..XX",  " XX X..X..X..X.X", "X..XX........X.X",
        "X...X..........X", " X.............X", "  X............X", "  X...........X",  "   X..........X",
        "   X.........X",   "    X........X",   "    X........X",   "    XXXXXXXXXX",
    };
    SkinCanvas canvas(WGSkin::kCursorSize, WGSkin::kCursorSize, kMagenta);
    // The fingertip's first pixel is column 5 of the first row.
    canvas.Stamp(WGSkin::kHandHotspot.x - 5, WGSkin::kHandHotspot.y, kHand, 'X', kBlack, '.', kWhite);
    return canvas;
}

SkinCanvas SkinPainter::Slider() {
    // The pieces lie in fixed columns: groove 0 to 214, notch mark 217 and 218, thumbs 222 to 227
    // and 229 to 234. The picture must be at least 235 by 11 pixels to hold them.
    SkinCanvas canvas(WGSkin::kSliderWidth, WGSkin::kSliderHeight, kWhite);
    constexpr int kTrackWidth = 215;
    // The groove, with rounded ends.
    canvas.Fill(1, 4, kTrackWidth - 1, 5, kOutline);
    canvas.Fill(0, 5, kTrackWidth, 6, {70, 70, 44});
    canvas.Fill(1, 6, kTrackWidth - 1, 7, {150, 142, 92});
    // The notch mark: ticks above and below the groove.
    canvas.Fill(217, 0, 219, 3, kOutline);
    canvas.Fill(217, 8, 219, 11, kOutline);
    // The thumbs: a bevelled knob, khaki when enabled, grey when not.
    const auto knob = [&canvas](int left, SkinColour body, SkinColour light, SkinColour edge) {
        // Painted from the outside in, each fill covering part of the one before: a 6 by 11 block
        // of edge, a 4 by 9 body within it, then light on the body's left column and top row.
        canvas.Fill(left, 0, left + 6, 11, edge);
        canvas.Fill(left + 1, 1, left + 5, 10, body);
        canvas.Fill(left + 1, 1, left + 2, 10, light);
        canvas.Fill(left + 1, 1, left + 5, 2, light);
    };
    knob(222, {190, 180, 120}, {232, 224, 164}, kOutline);
    knob(229, {130, 130, 112}, {160, 160, 140}, {80, 80, 60});
    return canvas;
}
