/*
 * Paints the unit-symbol sheet section by section onto one canvas of 128 × 404. PaintSymbolSheet
 * fills the canvas with the paper colour and hands it to one painter per section; each painter
 * turns an index into a cell by fixed arithmetic and draws there. The cells are a contract with
 * whatever reads the sheet, so the order of the tables and the numbers in the position formulas
 * matter as much as the drawings. Simple shapes are built from fills and lines, the others are
 * stamped from pictures written as text, with a palette giving each character its colour.
 */
#include "tools/art/SymbolSheet.h"

#include "tools/art/ArtCanvas.h"
#include "tools/art/PixelFont.h"

#include <array>
#include <functional>

namespace {

constexpr int kSheetWidth = 128;
constexpr int kSheetHeight = 404;
// Added to the glyph rows in PaintFont. The size marks above end at row 340, since their second
// row starts at 334 and is 7 high.
constexpr int kFontTop = 342;
// The symbol sheet's class symbols start at this index with unit type 0.
constexpr int kFirstUnitSymbol = 8;

// PixelPicture rows use '#' for the main colour and, in the silhouettes and small icons, '+' for a
// lighter second tone. Dots have no entry.
const ArtPalette kInkPalette = {{'#', kArtInk}};
const ArtPalette kSilhouettePalette = {{'#', SkinColour{32, 34, 30}}, {'+', SkinColour{112, 116, 104}}};

// --- Military class symbols: 16 × 10 frames, the symbol inside drawn in the line weight of the frame.

using SymbolMarks = std::function<void(SkinCanvas&, int, int)>;

// Like the other marks, this takes the frame's top left corner and stays in columns 1 to 14 and
// rows 1 to 8, which leaves the frame's own lines untouched.
void Cross(SkinCanvas& canvas, int x, int y) {
    DrawArtLine(canvas, x + 1, y + 1, x + 14, y + 8, kArtInk);
    DrawArtLine(canvas, x + 14, y + 1, x + 1, y + 8, kArtInk);
}

// The armour's track: an oval whose inside is cleared of whatever crosses it, so it reads over a cross
// or a slash.
void Track(SkinCanvas& canvas, int x, int y) {
    // The paper fill clears the six by two pixels inside the oval, so a mark that should show
    // behind the track has to be drawn before it.
    canvas.Fill(x + 5, y + 4, x + 11, y + 6, kArtPaper);
    canvas.Fill(x + 5, y + 3, x + 11, y + 4, kArtInk);
    canvas.Fill(x + 5, y + 6, x + 11, y + 7, kArtInk);
    canvas.Fill(x + 4, y + 4, x + 5, y + 6, kArtInk);
    canvas.Fill(x + 11, y + 4, x + 12, y + 6, kArtInk);
}

// Two crossing bars, one two wide and four high, the other four wide and two high, make a four by
// four dot with its corners missing.
void GunDot(SkinCanvas& canvas, int x, int y) {
    canvas.Fill(x + 7, y + 3, x + 9, y + 7, kArtInk);
    canvas.Fill(x + 6, y + 4, x + 10, y + 6, kArtInk);
}

void SmallDot(SkinCanvas& canvas, int x, int y) {
    canvas.Fill(x + 7, y + 4, x + 9, y + 6, kArtInk);
}

void Slash(SkinCanvas& canvas, int x, int y) {
    DrawArtLine(canvas, x + 1, y + 8, x + 14, y + 1, kArtInk);
}

// The two strokes end side by side in columns 7 and 8, because a frame 16 wide has no single
// middle column.
void Chevron(SkinCanvas& canvas, int x, int y) {
    DrawArtLine(canvas, x + 1, y + 8, x + 7, y + 2, kArtInk);
    DrawArtLine(canvas, x + 8, y + 2, x + 14, y + 8, kArtInk);
}

// Built from the feet upwards in mirrored pairs, columns 2 and 13, then 3 and 12, and so on, with
// a single bar of four pixels closing the top in row 3.
void Dome(SkinCanvas& canvas, int x, int y) {
    canvas.Fill(x + 2, y + 7, x + 3, y + 9, kArtInk);
    canvas.Fill(x + 13, y + 7, x + 14, y + 9, kArtInk);
    canvas.Fill(x + 3, y + 5, x + 4, y + 7, kArtInk);
    canvas.Fill(x + 12, y + 5, x + 13, y + 7, kArtInk);
    canvas.Fill(x + 4, y + 4, x + 6, y + 5, kArtInk);
    canvas.Fill(x + 10, y + 4, x + 12, y + 5, kArtInk);
    canvas.Fill(x + 6, y + 3, x + 10, y + 4, kArtInk);
}

void EngineerBridge(SkinCanvas& canvas, int x, int y) {
    canvas.Fill(x + 3, y + 3, x + 13, y + 4, kArtInk);
    // The two middle legs touch and read as one thick pier, which keeps the bridge symmetrical in
    // a frame of even width.
    for (const int leg : {3, 7, 8, 12})
        canvas.Fill(x + leg, y + 4, x + leg + 1, y + 7, kArtInk);
}

// The direct-fire weapon's arrow, its shaft ending at the given row.
void UpArrow(SkinCanvas& canvas, int x, int y, int shaftEnd) {
    canvas.Fill(x + 7, y + 1, x + 9, y + 2, kArtInk);
    canvas.Fill(x + 6, y + 2, x + 10, y + 3, kArtInk);
    canvas.Fill(x + 5, y + 3, x + 11, y + 4, kArtInk);
    // The end row is exclusive: with 9 the shaft runs through row 8 to the frame's bottom line,
    // with 6 it stops after row 5 and leaves three rows for a mark below.
    canvas.Fill(x + 7, y + 4, x + 9, y + shaftEnd, kArtInk);
}

void Letters(SkinCanvas& canvas, int x, int y, const PixelPicture& picture) {
    StampPicture(canvas, x, y, picture, kInkPalette);
}

// By unit type, what goes inside the frame.
const std::array<SymbolMarks, 20> kClassMarks = {{
    Track,
    [](SkinCanvas& c, int x, int y) { Chevron(c, x, y), Track(c, x, y); },
    [](SkinCanvas& c, int x, int y) { Slash(c, x, y), Track(c, x, y); },
    [](SkinCanvas& c, int x, int y) {
        // The two small blocks stand in rows 7 and 8, on the frame's bottom line.
        Slash(c, x, y);
        c.Fill(x + 4, y + 7, x + 6, y + 9, kArtInk);
        c.Fill(x + 10, y + 7, x + 12, y + 9, kArtInk);
    },
    GunDot,
    Chevron,
    [](SkinCanvas& c, int x, int y) { Dome(c, x, y), SmallDot(c, x, y + 2); },
    Dome,
    [](SkinCanvas& c, int x, int y) {
        // The dot is moved down a row, to rows 4 to 7, to make room for the bar above it. The side
        // dots leave one empty column each, 5 and 10, so the parts stay separate.
        GunDot(c, x, y + 1);
        c.Fill(x + 7, y + 1, x + 9, y + 2, kArtInk);
        c.Fill(x + 3, y + 4, x + 5, y + 6, kArtInk);
        c.Fill(x + 11, y + 4, x + 13, y + 6, kArtInk);
    },
    [](SkinCanvas& c, int x, int y) { Track(c, x, y), SmallDot(c, x, y); },
    EngineerBridge,
    [](SkinCanvas& c, int x, int y) {
        // The added bar lies in row 7, directly under the legs, which end in row 6.
        EngineerBridge(c, x, y);
        c.Fill(x + 2, y + 7, x + 14, y + 8, kArtInk);
    },
    [](SkinCanvas& c, int x, int y) { Cross(c, x, y), Track(c, x, y); },
    [](SkinCanvas& c, int x, int y) { Cross(c, x, y), c.Fill(x + 7, y + 1, x + 9, y + 9, kArtInk); },
    Cross,
    [](SkinCanvas& c, int x, int y) {
        Cross(c, x, y);
        c.Fill(x + 5, y + 6, x + 11, y + 7, kArtInk);
        c.Fill(x + 4, y + 7, x + 5, y + 9, kArtInk);
        c.Fill(x + 11, y + 7, x + 12, y + 9, kArtInk);
    },
    [](SkinCanvas& c, int x, int y) {
        // Seven rows starting at row 2 end in row 8, the last one inside the frame.
        Letters(c, x + 3, y + 2,
                {"#.#.###", "#.#.#.#", "###.#.#", "#.#.#.#", "#.#.###", ".......", "......#"});
    },
    [](SkinCanvas& c, int x, int y) {
        UpArrow(c, x, y, 9);
        c.Fill(x + 5, y + 6, x + 11, y + 7, kArtInk);
    },
    [](SkinCanvas& c, int x, int y) {
        UpArrow(c, x, y, 6);
        // The ring fills rows 6 to 8, just below the shortened shaft.
        Letters(c, x + 6, y + 6, {".##.", "#..#", ".##."});
    },
    [](SkinCanvas& c, int x, int y) { c.Fill(x + 1, y + 6, x + 15, y + 7, kArtInk); },
}};

// The frame is drawn for each index, but a mark only when the index belongs to a unit type.
// Indices 0 to 7 give a negative type and stay empty frames; index 8 is type 0 and gets the first
// entry of kClassMarks.
void PaintClassSymbol(SkinCanvas& canvas, int x, int y, int index) {
    FrameArtRect(canvas, x, y, x + 16, y + 10, kArtInk);
    const int unitType = index - kFirstUnitSymbol;
    if (unitType >= 0 && unitType < int(kClassMarks.size()))
        kClassMarks[std::size_t(unitType)](canvas, x, y);
}

// Cells are 17 × 11, one pixel more than the frame each way. Index 8 falls in column 3 of row 1,
// so its frame starts at (52, 12) in the first set and at (52, 122) in the second. A new entry in
// kClassMarks lengthens both sets.
void PaintClassSymbols(SkinCanvas& canvas) {
    // Both sets alike: the second set starts ten rows down.
    for (int variantRows : {0, 10})
        for (int index = 0; index < kFirstUnitSymbol + int(kClassMarks.size()); ++index)
            PaintClassSymbol(canvas, index % 5 * 17 + 1, (index / 5 + variantRows) * 11 + 1, index);
}

// Uses the same index as the class symbols, so type 0 is again index 8, here at (53, 235). The
// eight rows of 13 end at row 326, where the size marks begin. The first eight indices ask
// UnitSilhouette for the negative numbers -8 to -1.
void PaintPictureSymbols(SkinCanvas& canvas) {
    for (int index = 0; index < 40; ++index)
        StampPicture(canvas, index % 5 * 17 + 2, index / 5 * 13 + 222,
                     UnitSilhouette(index - kFirstUnitSymbol), kSilhouettePalette);
}

// --- Facing arrows: north and north-east drawn, the others turned from them; row d points d eighths
// of a turn clockwise from north.

const PixelPicture kNorthArrow = {".....#.....", "....###....", "...#####...", "..#######..",
                                  ".#########.", "....###....", "....###....", "....###....",
                                  "....###....", "....###....", "..........."};
const PixelPicture kNorthEastArrow = {"...........", "....######.", ".....#####.", "......####.",
                                      ".....#####.", "....###.##.", "...###...#.", "..###......",
                                      ".###.......", "..#........", "..........."};

// Each pass stamps one straight and one diagonal arrow 12 rows apart and then turns both by a
// quarter, so the rows alternate between the two pictures. In the second pass the north arrow has
// become east and lands at row 25, which is 2 × 12 + 1 for two eighths of a turn.
void PaintFacingArrows(SkinCanvas& canvas) {
    PixelPicture straight = kNorthArrow;
    PixelPicture diagonal = kNorthEastArrow;
    for (int quarter = 0; quarter < 4; ++quarter) {
        StampPicture(canvas, 88, quarter * 24 + 1, straight, kInkPalette);
        StampPicture(canvas, 88, quarter * 24 + 13, diagonal, kInkPalette);
        straight = TurnedClockwise(straight);
        diagonal = TurnedClockwise(diagonal);
    }
}

// --- State icons (deployment), status icons (rout status) and count-box grounds: 11 × 11 cells in
// the column at x 88.

const std::array<PixelPicture, 6> kStateIcons = {{
    {"...........", "...........", "...........", "#.........#", "#.........#", "##.......##", ".##.....##.",
     "..#######..", "...........", "...........", "..........."},
    {"...........", "#....#.....", ".#....#....", "..#....#...", "...#....#..", "....#....#.", "...#....#..",
     "..#....#...", ".#....#....", "#....#.....", "..........."},
    {"...#####...", "..#.....#..", ".#...#...#.", "#....#....#", "#....#....#", "#....###..#", "#.........#",
     "#.........#", ".#.......#.", "..#.....#..", "...#####..."},
    {"....###....", "....###....", "...........", "....###....", "....###....", "...........", "....###....",
     "....###....", "...........", "....###....", "....###...."},
    {"...........", "...........", "...........", "...........", "##.##.##.##", "##.##.##.##", "...........",
     "...........", "...........", "...........", "..........."},
    {"...........", ".....#.....", "....###....", "...........", "..##...##..", ".####.####.", "...........",
     "##.......##", "##.......##", "...........", "..........."},
}};

// Stamped darkened at its full 11 × 11 size, to serve as the rim of each disc.
const PixelPicture kStatusDisc = {"...#####...", "..#######..", ".#########.", "###########",
                                  "###########", "###########", "###########", "###########",
                                  ".#########.", "..#######..", "...#####..."};

// The mark drawn on each status disc, in the disc's dark colour or white.
const std::array<PixelPicture, 6> kStatusMarks = {{
    {"...........", "...........", "...........", "........w..", ".......ww..", "..w...ww...", "..ww.ww....",
     "...www.....", "....w......", "...........", "..........."},
    {"...........", "...........", "...........", "...ww.ww...", "...ww.ww...", "...ww.ww...", "...ww.ww...",
     "...ww.ww...", "...........", "...........", "..........."},
    {"...........", "...........", ".....w.....", ".....w.....", ".....w.....", "..w..w..w..", "...w.w.w...",
     "....www....", ".....w.....", "...........", "..........."},
    {"...........", "...........", "....www....", "....www....", "....www....", "....www....", "...........",
     "....www....", "....www....", "...........", "..........."},
    {"...........", "...........", "....www....", "...w...w...", "..w.....w..", "..w......w.", "..w.....www",
     "...w....w..", "....www....", "...........", "..........."},
    {"...........", "...........", "....www....", "...w...w...", "..w.....w..", "..w......w.", "..w.....www",
     "...w....w..", "....www....", "...........", "..........."},
}};
// Entries 4 and 5 repeat the colours of 2 and 3. Their own two marks are identical, so only the
// colour tells them apart.
const std::array<SkinColour, 6> kStatusColours = {
    {{46, 150, 60}, {226, 196, 40}, {226, 124, 28}, {200, 30, 30}, {226, 124, 28}, {200, 30, 30}}};

const std::array<SkinColour, 6> kCountGrounds = {
    {{30, 110, 44}, {150, 118, 0}, {196, 88, 0}, {170, 22, 22}, {40, 72, 150}, {110, 40, 120}}};

// Three groups of six follow each other down the column, each cell 11 high with one row between. A
// group takes 6 × 12 = 72 rows, which gives the starts 97, 169 and 241; a seventh entry in one of
// the first two tables would run into the next group.
void PaintColumnIcons(SkinCanvas& canvas) {
    for (int index = 0; index < int(kStateIcons.size()); ++index)
        StampPicture(canvas, 88, index * 12 + 97, kStateIcons[std::size_t(index)], kInkPalette);
    for (int index = 0; index < int(kStatusMarks.size()); ++index) {
        const SkinColour colour = kStatusColours[std::size_t(index)];
        const int top = index * 12 + 169;
        // The order makes the layers: the dark disc, then a disc two pixels smaller and one pixel
        // further in, which leaves a dark rim, then the mark on top.
        StampPicture(canvas, 88, top, kStatusDisc, {{'#', colour.Scaled(60)}});
        StampPicture(canvas, 89, top + 1,
                     {"..#####..", ".#######.", "#########", "#########", "#########", "#########",
                      "#########", ".#######.", "..#####.."},
                     {{'#', colour}});
        // The palette holds only 'w', so the marks come out white whatever the disc's colour.
        StampPicture(canvas, 88, top, kStatusMarks[std::size_t(index)], {{'w', kArtWhite}});
    }
    for (int kind = 0; kind < int(kCountGrounds.size()); ++kind) {
        const SkinColour ground = kCountGrounds[std::size_t(kind)];
        const int top = kind * 12 + 241;
        // The ground is 9 × 9, one pixel in from the cell on each side, with a lighter first row
        // and a darker last one to make it look raised.
        canvas.Fill(89, top + 1, 98, top + 10, ground);
        canvas.Fill(89, top + 1, 98, top + 2, ground.Shifted(40));
        canvas.Fill(89, top + 9, 98, top + 10, ground.Scaled(70));
    }
}

// --- Gauges: for each kind a strip 9 wide and 43 high from the worst reading at the top to the best at
// the bottom; a 9 × 9 window slides down it with the value.

struct GaugeStrip {
    // The first row of the strip on the sheet. The table is ordered by kind and not by position:
    // the first strip lies lowest, at row 288.
    int top;
    SkinColour worst;
    SkinColour best;
};

const std::array<GaugeStrip, 7> kGaugeStrips = {{
    {288, {196, 32, 28}, {44, 168, 56}},  // strength
    {1, {196, 32, 28}, {48, 112, 208}},   // cohesion
    {49, {196, 32, 28}, {44, 168, 56}},   // fatigue (read upside down)
    {97, {196, 32, 28}, {232, 188, 36}},  // morale
    {145, {72, 72, 72}, {20, 184, 184}},  // further values
    {193, {116, 60, 24}, {236, 196, 64}}, // ammunition
    {241, {88, 40, 116}, {196, 120, 236}},
}};

void PaintGauges(SkinCanvas& canvas) {
    for (const GaugeStrip& strip : kGaugeStrips) {
        // A strip of 43 rows gives a window 9 high 35 places to stand, from offset 0 to 34.
        for (int row = 0; row < 43; ++row) {
            // The divisor is 42, one less than the number of rows, so that row 0 is the pure worst
            // colour and row 42 the pure best. Row 21 is halfway: strength has {120, 100, 42}
            // there.
            const SkinColour colour = BlendArt(strip.worst, strip.best, row, 42);
            canvas.Fill(101, strip.top + row, 110, strip.top + row + 1, colour);
            // A lit left edge and a shaded right one make the strip read as a rounded bar.
            canvas.Set(101, strip.top + row, colour.Shifted(36));
            canvas.Set(109, strip.top + row, colour.Scaled(72));
        }
    }
}

// --- Size marks by echelon: army group to section, 18 × 7, centred.

const PixelPicture kBigCross = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
const PixelPicture kSmallCross = {"#.#", ".#.", "#.#"};

// Centres a row of equal pictures in a box of 18 × 7. The picture needs at least one row, as its
// first row gives the width.
void PaintRepeated(SkinCanvas& canvas, int left, int top, const PixelPicture& picture, int count, int gap) {
    const int width = int(picture[0].size());
    const int total = count * width + (count - 1) * gap;
    // Three big crosses with a gap of 1 take 3 × 5 + 2 = 17 pixels and start at the box's left
    // edge, as 1 / 2 rounds down to 0. One big cross takes 5 and starts 6 pixels in. A total over
    // 18 would no longer fit the box.
    const int x = left + (18 - total) / 2;
    const int y = top + (7 - int(picture.size())) / 2;
    for (int mark = 0; mark < count; ++mark)
        StampPicture(canvas, x + mark * (width + gap), y, picture, kInkPalette);
}

void PaintSizeMarks(SkinCanvas& canvas) {
    const PixelPicture bar = {"#", "#", "#", "#", "#"};
    const PixelPicture dot = {"##", "##"};
    struct Mark {
        const PixelPicture* picture;
        int count;
        int gap;
    };
    // From the largest echelon to the smallest. The five small crosses have no gap because with a
    // gap of 1 they would need 19 pixels. The pointers to bar and dot refer to locals, so this
    // table must not outlive the function.
    const std::array<Mark, 9> marks = {{{&kSmallCross, 5, 0},
                                        {&kSmallCross, 4, 1},
                                        {&kBigCross, 3, 1},
                                        {&kBigCross, 2, 1},
                                        {&kBigCross, 1, 0},
                                        {&bar, 2, 2},
                                        {&bar, 1, 0},
                                        {&dot, 3, 2},
                                        {&dot, 2, 2}}};
    for (int index = 0; index < int(marks.size()); ++index)
        PaintRepeated(canvas, index % 5 * 19 + 2, index / 5 * 8 + 326, *marks[std::size_t(index)].picture,
                      marks[std::size_t(index)].count, marks[std::size_t(index)].gap);
}

// --- The pixel font, each glyph at its rectangle.

struct GlyphPlace {
    char character;
    int left;
    int top;
};

// Collects a place for each character first and stamps them together. The places are not evenly
// spaced because the glyphs differ in width: 'I' at 55 leaves 3 pixels before 'J', while 'W' at 65
// leaves 9 before 'X'.
void PaintFont(SkinCanvas& canvas) {
    std::vector<GlyphPlace> places = {{',', 64, 1}, {'-', 72, 1}, {'.', 69, 1}, {'/', 60, 1},
                                      {'0', 54, 1}, {'1', 1, 1},  {'?', 84, 1}};
    // The digits 2 to 9 are evenly spaced, from x 6 to x 48. The 1 stands before them and the 0
    // after them, at 54.
    for (int k = 0; k < 8; ++k)
        places.push_back({char('2' + k), 6 + 6 * k, 1});
    const std::array<int, 13> firstRow = {1, 8, 15, 22, 29, 35, 41, 48, 55, 58, 64, 71, 77};
    const std::array<int, 13> secondRow = {1, 8, 15, 22, 30, 37, 44, 51, 58, 65, 74, 81, 88};
    // One pass places a letter of each half of the alphabet: k = 0 gives 'A' and 'N', k = 12 gives
    // 'M' and 'Z'. This relies on the capital letters having consecutive codes.
    for (int k = 0; k < 13; ++k) {
        places.push_back({char('A' + k), firstRow[std::size_t(k)], 11});
        places.push_back({char('N' + k), secondRow[std::size_t(k)], 19});
    }
    for (const GlyphPlace& place : places)
        StampPicture(canvas, place.left, place.top + kFontTop, PixelGlyph(place.character), kInkPalette);
}

// --- Small icons of the equipment lists: 18 × 8.

const std::array<PixelPicture, 6> kSmallIcons = {{
    {"..................", "..................", "##############....", "...####.##########",
     "....##...######...", "........##........", "..................", ".................."},
    {"....#.............", "....#.............", "..############....", "..#.++++.#..#.....",
     "..#.++++.#..#.....", "..#.........#.....", "..############....", ".................."},
    {"..................", ".#######.####.....", ".#######.#####....", ".#######.######...",
     ".##############...", "..##++#....##++#..", "...##.......##....", ".................."},
    {"......####........", ".....######.......", ".....############.", "...##########.....",
     "..############....", "..#+#+#+#+#+#+....", "...##########.....", ".................."},
    {"...............##.", ".............##...", "...........##.....", ".......#####......",
     "......##..##......", "....#+#..#+#......", ".....#....#.......", ".................."},
    {"..................", "...#..#..#........", "..###.###.###.....", "..###.###.###.....",
     "..###.###.###.....", "..###.###.###.....", "..###.###.###.....", ".................."},
}};

void PaintSmallIcons(SkinCanvas& canvas) {
    // These run down the column first, three to a column, unlike the symbols above, which run
    // along the row. Index 4 is the middle icon of the second column, at (96, 380).
    for (int index = 0; index < int(kSmallIcons.size()); ++index)
        StampPicture(canvas, index / 3 * 19 + 77, index % 3 * 9 + 371, kSmallIcons[std::size_t(index)],
                     kSilhouettePalette);
}

} // namespace

SkinCanvas PaintSymbolSheet() {
    SkinCanvas canvas(kSheetWidth, kSheetHeight, kArtPaper);
    PaintClassSymbols(canvas);
    PaintPictureSymbols(canvas);
    PaintFacingArrows(canvas);
    PaintColumnIcons(canvas);
    PaintGauges(canvas);
    PaintSizeMarks(canvas);
    PaintFont(canvas);
    PaintSmallIcons(canvas);
    return canvas;
}
