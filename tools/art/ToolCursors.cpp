/*
 * Draws the map tools' cursors and a sheet showing them all enlarged. A table gives each resource
 * number a shape and, for pointers, a task pictogram; PaintToolCursor looks the number up and
 * passes a transparent canvas to the painter for that shape. The painters work with fixed
 * coordinates reaching 29, so the cursor's side must be at least 30. ToolCursorContactSheet goes
 * through the whole resource range with the same function and marks each hot spot, which shows
 * whether drawing and hot spot agree.
 */
#include "tools/art/ToolCursors.h"

#include "mapview/icons/GameArtFiles.h"
#include "tools/art/ArtCanvas.h"

#include <map>
#include <utility>

namespace {

constexpr int kCursorSide = GameArtFiles::kCursorSize;
constexpr SkinColour kCursorInk{16, 16, 16};
constexpr SkinColour kCursorLight{250, 250, 250};
constexpr SkinColour kGlass{176, 214, 236};
constexpr SkinColour kSightRed{200, 40, 32};

enum class CursorShape { Pointer, Sight, Ring, MoveMap, Magnifier, UnitToUnit };

struct CursorDesign {
    CursorShape shape;
    // The task pictogram a pointer carries; -1 for none.
    int task;
};

// What each resource shows. The new-task cursors carry their task type's pictogram.
const std::map<int, CursorDesign>& Designs() {
    // Built on the first call and shared afterwards. Each number from 10002 to 10029 has an entry,
    // and PaintToolCursor depends on that for whatever it is asked to draw.
    static const std::map<int, CursorDesign> designs = {
        {10002, {CursorShape::Ring, -1}},    {10003, {CursorShape::Sight, -1}},
        {10004, {CursorShape::MoveMap, -1}}, {10005, {CursorShape::Magnifier, -1}},
        {10006, {CursorShape::Ring, -1}},    {10007, {CursorShape::Pointer, 0}},
        {10008, {CursorShape::Pointer, 9}},  {10009, {CursorShape::Pointer, 13}},
        {10010, {CursorShape::Ring, -1}},    {10011, {CursorShape::Pointer, 11}},
        {10012, {CursorShape::Pointer, 12}}, {10013, {CursorShape::Pointer, 8}},
        {10014, {CursorShape::Pointer, 22}}, {10015, {CursorShape::Sight, -1}},
        {10016, {CursorShape::Ring, -1}},    {10017, {CursorShape::Pointer, 10}},
        {10018, {CursorShape::Pointer, 19}}, {10019, {CursorShape::Pointer, 4}},
        {10020, {CursorShape::Pointer, 3}},  {10021, {CursorShape::Pointer, 6}},
        {10022, {CursorShape::Pointer, 7}},  {10023, {CursorShape::Pointer, 2}},
        {10024, {CursorShape::Pointer, 5}},  {10025, {CursorShape::Pointer, 25}},
        {10026, {CursorShape::Pointer, 17}}, {10027, {CursorShape::Pointer, 14}},
        {10028, {CursorShape::Pointer, 15}}, {10029, {CursorShape::UnitToUnit, -1}},
    };
    return designs;
}

// An arrow pointer with its tip at (1, 1): ink outline, light inside.
const PixelPicture& PointerPicture() {
    static const PixelPicture picture = {
        "#",        "##",       "#+#",       "#++#",       "#+++#",       "#++++#",
        "#+++++#",  "#++++++#", "#+++++++#", "#++++++++#", "#+++++#####", "#++#++#",
        "#+# #++#", "##  #++#", "#    #++#", "     #++#",  "      ##",
    };
    return picture;
}

// A line one pixel wide with a light edge on each side, so it shows on any ground.
void EdgedLine(SkinCanvas& canvas, int x0, int y0, int x1, int y1) {
    // The light edges have to lie beside the line: above and below one that runs across, left and
    // right of one that runs down.
    const bool across = y0 == y1;
    for (int side : {-1, 1})
        DrawArtLine(canvas, x0 + (across ? 0 : side), y0 + (across ? side : 0), x1 + (across ? 0 : side),
                    y1 + (across ? side : 0), kCursorLight);
    DrawArtLine(canvas, x0, y0, x1, y1, kCursorInk);
}

// Draws a ring by testing the squared distance of each pixel, which avoids roots.
void Circle(SkinCanvas& canvas, int centreX, int centreY, int radius, SkinColour colour) {
    for (int y = -radius - 1; y <= radius + 1; ++y)
        for (int x = -radius - 1; x <= radius + 1; ++x) {
            const int distance = x * x + y * y;
            // The outer limit is close to the square of radius + 0.5. For radius 6 the range is 25
            // to 42, so along an axis the pixels at 5 and 6 are set, and (6, 2) with 40 still
            // belongs while (6, 3) with 45 does not.
            if (distance >= (radius - 1) * (radius - 1) && distance <= radius * radius + radius)
                canvas.Set(centreX + x, centreY + y, colour);
        }
}

// Four arms around (15, 15), each from 4 to 13 pixels away from it, so the 3 × 3 centre stands
// free with the map visible around it.
void PaintSight(SkinCanvas& canvas, SkinColour centre) {
    EdgedLine(canvas, 15, 2, 15, 11);
    EdgedLine(canvas, 15, 19, 15, 28);
    EdgedLine(canvas, 2, 15, 11, 15);
    EdgedLine(canvas, 19, 15, 28, 15);
    canvas.Fill(14, 14, 17, 17, centre);
}

void PaintPointer(SkinCanvas& canvas, int task) {
    StampPicture(canvas, 1, 1, PointerPicture(), {{'#', kCursorInk}, {'+', kCursorLight}});
    // A negative task leaves a bare arrow.
    if (task < 0)
        return;
    // The card starts at column 14, clear of the arrow, which reaches column 11. The pictogram is
    // set two pixels in from the card's corner, one of them taken by the frame.
    canvas.Fill(14, 16, 30, 30, kCursorLight);
    FrameArtRect(canvas, 14, 16, 30, 30, kCursorInk);
    StampPicture(canvas, 16, 18, TaskPictogram(task), {{'#', kCursorInk}, {'+', {120, 120, 120}}});
}

void PaintMoveMap(SkinCanvas& canvas) {
    EdgedLine(canvas, 15, 3, 15, 27);
    EdgedLine(canvas, 3, 15, 27, 15);
    // Each arrowhead grows by a pixel on both sides per step: the upper one is 3 wide in row 4 and
    // 9 wide in row 7. The heads come after the lines so that their ink covers the light edges.
    for (int step = 1; step <= 4; ++step) {
        canvas.Fill(15 - step, 3 + step, 16 + step, 4 + step, kCursorInk);
        canvas.Fill(15 - step, 26 - step, 16 + step, 27 - step, kCursorInk);
        canvas.Fill(3 + step, 15 - step, 4 + step, 16 + step, kCursorInk);
        canvas.Fill(26 - step, 15 - step, 27 - step, 16 + step, kCursorInk);
    }
}

void PaintMagnifier(SkinCanvas& canvas) {
    for (int y = -7; y <= 7; ++y)
        for (int x = -7; x <= 7; ++x)
            if (x * x + y * y <= 49)
                canvas.Set(11 + x, 11 + y, kGlass);
    // The rim starts at squared distance 49, where the glass ends, so no gap opens between them;
    // drawn after the glass, it wins the pixels they share.
    Circle(canvas, 11, 11, 8, kCursorInk);
    // Three lines side by side make the handle thick. It starts just below the rim's corner at
    // (17, 17), which is 6 right of and 6 below the centre.
    for (int width = -1; width <= 1; ++width)
        DrawArtLine(canvas, 17 + width, 18, 28 + width, 29, kCursorInk);
    DrawArtLine(canvas, 8, 11, 14, 11, kCursorInk);
    DrawArtLine(canvas, 11, 8, 11, 14, kCursorInk);
}

void PaintUnitToUnit(SkinCanvas& canvas) {
    for (const auto& [left, top] : {std::pair{2, 20}, std::pair{20, 3}}) {
        canvas.Fill(left, top, left + 10, top + 8, kCursorLight);
        FrameArtRect(canvas, left, top, left + 10, top + 8, kCursorInk);
        DrawArtLine(canvas, left, top, left + 9, top + 7, kCursorInk);
        DrawArtLine(canvas, left, top + 7, left + 9, top, kCursorInk);
    }
    // Four short strokes of two pixels join into one diagonal from (11, 20), the lower box's top
    // right corner, to (18, 13), just short of the upper box.
    for (int step = 0; step < 8; step += 2)
        DrawArtLine(canvas, 11 + step, 20 - step, 12 + step, 19 - step, kSightRed);
    canvas.Fill(14, 14, 17, 17, kSightRed);
}

} // namespace

SkinCanvas PaintToolCursor(int resource) {
    SkinCanvas canvas(kCursorSide, kCursorSide, kCursorTransparent);
    // A number without a design makes at() throw std::out_of_range.
    const CursorDesign design = Designs().at(resource);
    switch (design.shape) {
    case CursorShape::Pointer:
        PaintPointer(canvas, design.task);
        break;
    case CursorShape::Sight:
        PaintSight(canvas, kSightRed);
        break;
    case CursorShape::Ring:
        PaintSight(canvas, kCursorInk);
        // The ring follows the arms, so its ink crosses their light edges unbroken.
        Circle(canvas, 15, 15, 6, kCursorInk);
        break;
    case CursorShape::MoveMap:
        PaintMoveMap(canvas);
        break;
    case CursorShape::Magnifier:
        PaintMagnifier(canvas);
        break;
    case CursorShape::UnitToUnit:
        PaintUnitToUnit(canvas);
        break;
    }
    return canvas;
}

SkinCanvas ToolCursorContactSheet() {
    constexpr int kScale = 3;
    constexpr int kCell = kCursorSide * kScale + 8;
    constexpr int kColumns = 7;
    const int count = GameArtFiles::kLastCursor - GameArtFiles::kFirstCursor + 1;
    // The row count is rounded up: 28 cursors need 4 rows of 7, a 29th would open a fifth. The
    // extra 8 closes the margin on the right and at the bottom.
    SkinCanvas sheet(kColumns * kCell + 8, (count + kColumns - 1) / kColumns * kCell + 8, {128, 136, 120});
    for (int index = 0; index < count; ++index) {
        const int resource = GameArtFiles::kFirstCursor + index;
        const SkinCanvas cursor = PaintToolCursor(resource);
        const GameArtFiles::CursorArt art = GameArtFiles::CursorOf(resource);
        const int left = 8 + index % kColumns * kCell;
        const int top = 8 + index / kColumns * kCell;
        for (int y = 0; y < kCursorSide; ++y)
            for (int x = 0; x < kCursorSide; ++x) {
                const SkinColour colour = cursor.Get(x, y);
                // The hot spot is filled even where the cursor is transparent, as in the open
                // parts of a shape; other pixels of 255, 0, 255 are skipped, and the sheet's
                // ground shows through.
                const bool hotSpot = x == art.hotX && y == art.hotY;
                if (hotSpot || colour.red != 255 || colour.green != 0 || colour.blue != 255)
                    sheet.Fill(left + x * kScale, top + y * kScale, left + (x + 1) * kScale,
                               top + (y + 1) * kScale, hotSpot ? SkinColour{0, 200, 255} : colour);
            }
    }
    return sheet;
}
