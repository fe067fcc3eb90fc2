/*
 * Paints the 32-pixel tiles that fill areas of a map, the masks that let the ground show between
 * their marks, and a contact sheet for viewing them. The shape helpers draw through a
 * PatternPainter, which keeps pattern and mask in step, and AddPair then files the two under
 * separate resource numbers. Tiles that cover the ground completely are stored without a mask.
 * MapPatternContactSheet works from the finished list but has its own table of pattern and mask
 * numbers, which must agree with the AddPair calls.
 */
#include "tools/art/MapPatterns.h"

#include <map>
#include <random>

namespace {

constexpr int kSize = 32;
const SkinColour kMaskOpaque{0, 0, 0};
const SkinColour kMaskClear{255, 255, 255};
const SkinColour kCream{243, 234, 189};

// A pattern and its mask painted together: every mark goes on both, so the mask is opaque exactly
// where the pattern has ink.
class PatternPainter {
public:
    // A masked painter starts fully clear and becomes opaque dot by dot. An unmasked one starts
    // fully opaque, so its mask carries no information and the callers drop it.
    explicit PatternPainter(SkinColour ground, bool masked)
        : m_pattern(kSize, kSize, ground), m_mask(kSize, kSize, masked ? kMaskClear : kMaskOpaque) {}

    // A pixel, wrapped onto the tile so that marks across the edge continue on the other side.
    void Dot(int x, int y, SkinColour colour) {
        // The remainder of a negative number is negative in C++, hence the second step: -1 gives
        // -1, then 31, while 33 gives 1.
        x = ((x % kSize) + kSize) % kSize;
        y = ((y % kSize) + kSize) % kSize;
        m_pattern.Set(x, y, colour);
        m_mask.Set(x, y, kMaskOpaque);
    }
    void Block(int left, int top, int width, int height, SkinColour colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                Dot(x, y, colour);
    }
    // The extra radius in the limit fills out small discs: radius 1 becomes a full 3 by 3 square,
    // and radius 2 a 5 by 5 square without its corners.
    void Disc(int cx, int cy, int radius, SkinColour colour) {
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius + radius)
                    Dot(cx + x, cy + y, colour);
    }
    void Row(int left, int y, int length, SkinColour colour) { Block(left, y, length, 1, colour); }

    const SkinCanvas& Pattern() const { return m_pattern; }
    const SkinCanvas& Mask() const { return m_mask; }

private:
    SkinCanvas m_pattern;
    SkinCanvas m_mask;
};

// Water: a calm blue with short crests in staggered rows.
SkinCanvas Water(SkinColour body, SkinColour crest) {
    PatternPainter water(body, false);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            // Odd rows shift by 8, half the column distance. In even rows the first crest starts
            // at 0, so its trailing dot at -1 wraps to column 31.
            const int x = column * 16 + (row % 2) * 8;
            const int y = row * 8 + 3;
            water.Row(x, y, 4, crest);
            water.Dot(x + 4, y - 1, crest);
            water.Dot(x - 1, y + 1, crest);
        }
    return water.Pattern();
}

// Trees as round crowns with a darker rim on the shadow side, on a regular but jittered lattice.
PatternPainter Trees(SkinColour crown, SkinColour shadow, int spacing, int radius, unsigned seed) {
    PatternPainter trees({0, 0, 0}, true);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-1, 1);
    for (int y = spacing / 2; y < kSize; y += spacing)
        for (int x = (y / spacing % 2) * spacing / 2; x < kSize; x += spacing) {
            const int cx = x + jitter(random);
            const int cy = y + jitter(random);
            // The shadow must come first: the crown, one pixel up and to the left, covers all but
            // a rim at the lower right.
            trees.Disc(cx + 1, cy + 1, radius, shadow);
            trees.Disc(cx, cy, radius, crown);
        }
    return trees;
}

// Houses as small squares with a dark roof line, spaced by the density of the settlement.
PatternPainter Houses(SkinColour wall, SkinColour roof, int spacing, int side, unsigned seed) {
    PatternPainter houses({0, 0, 0}, true);
    std::mt19937 random(seed);
    // Keeps a house inside its cell with at least one pixel free, so neighbours do not touch. With
    // spacing 8 and side 6 the jitter is 0 or 1. The spacing must be larger than the side, or the
    // range would be empty.
    std::uniform_int_distribution<int> jitter(0, spacing - side - 1);
    for (int y = 0; y < kSize; y += spacing)
        for (int x = 0; x < kSize; x += spacing) {
            const int left = x + jitter(random);
            const int top = y + jitter(random);
            houses.Block(left, top, side, side, wall);
            houses.Row(left, top, side, roof);
        }
    return houses;
}

// Marks scattered over the tile: short strokes of grass, heather or rubble.
PatternPainter Scatter(SkinColour ink, int count, int length, unsigned seed) {
    PatternPainter scatter({0, 0, 0}, true);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> place(0, kSize - 1);
    // Strokes may land on one another, so count is the upper limit of what is visible. A stroke
    // that crosses the right edge continues on the left.
    for (int mark = 0; mark < count; ++mark) {
        const int x = place(random);
        const int y = place(random);
        scatter.Row(x, y, length, ink);
    }
    return scatter;
}

// Diagonal hatching, every gap pixels, in the given direction.
PatternPainter Hatch(SkinColour ground, SkinColour ink, int gap, bool rising, bool masked) {
    PatternPainter hatch(ground, masked);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (((rising ? x + y : x - y + kSize) % gap) == 0)
                hatch.Dot(x, y, ink);
    return hatch;
}

void AddPair(std::vector<MapPatternPicture>& out, int pattern, int mask, const PatternPainter& painter) {
    out.push_back({pattern, painter.Pattern()});
    out.push_back({mask, painter.Mask()});
}

// The altitude bands: ground that darkens from the lowlands' sand to the heights' ochre, with a
// sparse stipple so that neighbouring bands stay apart in grey print.
SkinCanvas AltitudeBand(int band) {
    const SkinColour low{238, 226, 178};
    const SkinColour high{196, 160, 104};
    // Multiplying before dividing keeps the integer steps even, and bands 0 and 9 hit the end
    // colours exactly. Red in band 3 is 238 - 42 * 3 / 9 = 224.
    const auto mix = [band](int a, int b) { return a + (b - a) * band / 9; };
    const SkinColour ground{mix(low.red, high.red), mix(low.green, high.green), mix(low.blue, high.blue)};
    PatternPainter painter(ground, false);
    const SkinColour stipple = ground.Shifted(-14);
    // Alternate rows are offset by 4, which gives 16 dots on the tile.
    for (int y = 2; y < kSize; y += 8)
        for (int x = (y / 8 % 2) * 4 + 2; x < kSize; x += 8)
            painter.Dot(x, y, stipple);
    return painter.Pattern();
}

} // namespace

std::vector<MapPatternPicture> PaintMapPatterns() {
    std::vector<MapPatternPicture> patterns;
    patterns.push_back({6003, Water({150, 182, 226}, {112, 146, 206})});
    patterns.push_back({6004, Water({128, 164, 218}, {96, 128, 196})});
    {
        PatternPainter polder({0, 0, 0}, true);
        // The strokes start at 0 or 12 and are 20 long, so the shifted ones end exactly at the
        // tile's edge.
        for (int y = 3; y < kSize; y += 8)
            polder.Row((y / 8 % 2) * 12, y, 20, {110, 170, 160});
        AddPair(patterns, 6006, 6023, polder);
    }
    // Takes the numbers 6008 to 6017. An eleventh band would collide with 6018 below and overshoot
    // the division by 9 in AltitudeBand.
    for (int band = 0; band < 10; ++band)
        patterns.push_back({6008 + band, AltitudeBand(band)});
    AddPair(patterns, 6018, 6022, Houses({118, 108, 104}, {64, 56, 54}, 8, 6, 18));
    AddPair(patterns, 6019, 6025, Houses({176, 96, 72}, {110, 50, 36}, 16, 5, 19));
    AddPair(patterns, 6020, 6024, Houses({150, 100, 86}, {90, 54, 44}, 11, 5, 20));
    {
        PatternPainter marsh = Scatter({70, 130, 120}, 14, 3, 26);
        // Adds tufts of three dots, the middle one a pixel higher, on top of the scattered
        // strokes.
        for (int y = 5; y < kSize; y += 10)
            for (int x = (y / 10 % 2) * 8 + 2; x < kSize; x += 16) {
                marsh.Dot(x, y - 1, {40, 100, 90});
                marsh.Dot(x + 2, y - 2, {40, 100, 90});
                marsh.Dot(x + 4, y - 1, {40, 100, 90});
            }
        AddPair(patterns, 6026, 6027, marsh);
    }
    AddPair(patterns, 6028, 6029, Scatter({150, 110, 70}, 22, 2, 28));
    AddPair(patterns, 6030, 6031, Trees({70, 128, 62}, {38, 84, 34}, 8, 3, 30));
    AddPair(patterns, 6032, 6033, Trees({120, 170, 96}, {78, 128, 62}, 11, 2, 32));
    AddPair(patterns, 6034, 6035, Scatter({176, 120, 168}, 30, 2, 34));
    AddPair(patterns, 6036, 6037, Trees({112, 164, 70}, {78, 120, 46}, 8, 1, 36));
    patterns.push_back({6038, Hatch({150, 136, 156}, {96, 80, 104}, 4, true, false).Pattern()});
    AddPair(patterns, 6039, 6041, Hatch({0, 0, 0}, {120, 104, 128}, 5, false, true));
    {
        PatternPainter fort = Hatch({212, 150, 150}, {150, 30, 50}, 6, true, false);
        // Hatch drew the rising lines; this adds the falling ones in the same ink to make a
        // lattice.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if ((x - y + kSize) % 6 == 0)
                    fort.Dot(x, y, {150, 30, 50});
        patterns.push_back({6040, fort.Pattern()});
    }
    return patterns;
}

SkinCanvas MapPatternContactSheet(const std::vector<MapPatternPicture>& patterns) {
    // Holds pointers into the caller's list, which stays unchanged during the call. The map sorts
    // the sheet by resource number, and of two entries with the same number the later one is
    // shown.
    std::map<int, const SkinCanvas*> byResource;
    for (const MapPatternPicture& pattern : patterns)
        byResource[pattern.resource] = &pattern.picture;
    // The masks of the patterns that have one.
    const std::map<int, int> masks = {{6006, 6023}, {6018, 6022}, {6019, 6025}, {6020, 6024},
                                      {6026, 6027}, {6028, 6029}, {6030, 6031}, {6032, 6033},
                                      {6034, 6035}, {6036, 6037}, {6039, 6041}};
    // Three repeats of the tile, 96 pixels, plus a margin of 4 on either side make 104.
    const int cell = kSize * 3 + 8;
    std::vector<int> shown;
    for (const auto& [resource, picture] : byResource) {
        bool isMask = false;
        for (const auto& [pattern, mask] : masks)
            isMask = isMask || mask == resource;
        if (!isMask)
            shown.push_back(resource);
    }
    // Eight cells to a row, with the row count rounded up: the 25 patterns painted above need 4
    // rows.
    SkinCanvas sheet(8 * cell, int((shown.size() + 7) / 8) * cell, {60, 60, 60});
    for (size_t index = 0; index < shown.size(); ++index) {
        const int resource = shown[index];
        const SkinCanvas& picture = *byResource[resource];
        const auto mask = masks.find(resource);
        // If the list lacks the mask, the lookup inserts a null pointer, and the pattern is then
        // drawn as opaque.
        const SkinCanvas* maskPicture = mask == masks.end() ? nullptr : byResource[mask->second];
        const int left = int(index % 8) * cell + 4;
        const int top = int(index / 8) * cell + 4;
        for (int y = 0; y < kSize * 3; ++y)
            for (int x = 0; x < kSize * 3; ++x) {
                // The remainder repeats the tile three times each way, which makes the joins at
                // its edges visible. Clear mask pixels show the cream ground instead of the
                // pattern.
                const bool clear = maskPicture && maskPicture->Get(x % kSize, y % kSize) == kMaskClear;
                sheet.Set(left + x, top + y, clear ? kCream : picture.Get(x % kSize, y % kSize));
            }
    }
    return sheet;
}
