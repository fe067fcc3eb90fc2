#include "tools/art/CrossingStrip.h"

#include "tools/art/ArtCanvas.h"

namespace {

constexpr int kCellPitch = 17;
constexpr int kCellSize = 16;
constexpr int kKindCount = 6;
constexpr SkinColour kWater{58, 104, 178};
constexpr SkinColour kStone{150, 140, 120};
constexpr SkinColour kDeck{96, 86, 70};
constexpr SkinColour kRail{40, 40, 40};
constexpr SkinColour kCharge{222, 30, 20};
constexpr SkinColour kHull{120, 80, 40};

// Every cell sits on a round plate of water with a dark rim, so that it reads on any ground.
void PaintPlate(SkinCanvas& canvas, int left) {
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            const int dx = 2 * x - (kCellSize - 1);
            const int dy = 2 * y - (kCellSize - 1);
            const int distance = dx * dx + dy * dy;
            if (distance <= 15 * 15)
                canvas.Set(left + x, y, distance > 13 * 13 ? kArtInk : kWater);
        }
    }
}

// A bridge deck across the plate, wider for a heavier bridge, with railings.
void PaintBridge(SkinCanvas& canvas, int left, int halfWidth, SkinColour deck) {
    const int top = 8 - halfWidth;
    const int bottom = 8 + halfWidth;
    canvas.Fill(left + 1, top, left + kCellSize - 1, bottom, deck);
    DrawArtLine(canvas, left + 1, top - 1, left + kCellSize - 2, top - 1, kArtInk);
    DrawArtLine(canvas, left + 1, bottom, left + kCellSize - 2, bottom, kArtInk);
}

void PaintKind(SkinCanvas& canvas, int left, int kind) {
    PaintPlate(canvas, left);
    switch (kind) {
    case 0: // blown: two stubs with a gap of water between
        canvas.Fill(left + 1, 6, left + 6, 10, kStone);
        canvas.Fill(left + 10, 6, left + 15, 10, kStone);
        DrawArtLine(canvas, left + 6, 6, left + 7, 10, kArtInk);
        DrawArtLine(canvas, left + 9, 6, left + 10, 10, kArtInk);
        break;
    case 1: // ferry: a boat hull on a cable
        DrawArtLine(canvas, left + 1, 8, left + 14, 8, kArtInk);
        canvas.Fill(left + 5, 6, left + 11, 11, kHull);
        FrameArtRect(canvas, left + 5, 6, left + 11, 11, kArtInk);
        break;
    case 2:
        PaintBridge(canvas, left, 1, kStone);
        break;
    case 3:
        PaintBridge(canvas, left, 2, kStone);
        break;
    case 4:
        PaintBridge(canvas, left, 3, kDeck);
        break;
    default: // rail: a deck with sleepers
        PaintBridge(canvas, left, 2, kDeck);
        for (int x = left + 2; x < left + kCellSize - 2; x += 3)
            DrawArtLine(canvas, x, 7, x, 9, kRail);
        break;
    }
}

// The charges: red blocks along the deck.
void PaintCharges(SkinCanvas& canvas, int left) {
    for (const int x : {3, 7, 11})
        canvas.Fill(left + x, 3, left + x + 2, 5, kCharge);
    for (const int x : {3, 7, 11})
        canvas.Fill(left + x, 11, left + x + 2, 13, kCharge);
}

} // namespace

SkinCanvas PaintCrossingStrip() {
    SkinCanvas strip(11 * kCellPitch, kCellSize, kArtPaper);
    for (int kind = 0; kind < kKindCount; ++kind)
        PaintKind(strip, kind * kCellPitch, kind);
    for (int kind = 1; kind < kKindCount; ++kind) {
        const int left = (kind + kKindCount - 1) * kCellPitch;
        PaintKind(strip, left, kind);
        PaintCharges(strip, left);
    }
    return strip;
}
