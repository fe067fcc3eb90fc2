#include "tools/art/TaskSheet.h"

#include "tools/art/ArtCanvas.h"

#include <array>

namespace {

constexpr int kColumns = 28;
constexpr int kRows = 9;

struct TaskStyle {
    SkinColour badge;
    SkinColour ink;
};

// The player's own orders, another display's, the staff's plan, the fourth style, orders not yet
// sent.
constexpr std::array<TaskStyle, 5> kStyles = {{
    {{44, 92, 196}, kArtWhite},
    {{96, 100, 92}, kArtWhite},
    {{236, 164, 36}, {40, 28, 8}},
    {{196, 40, 36}, kArtWhite},
    {{248, 228, 84}, {48, 40, 8}},
}};
constexpr SkinColour kOutline{20, 20, 24};
constexpr SkinColour kSelectedOutline{255, 214, 0};

// A badge 15 × 13 with cut corners and a pointer below it to the way point's place.
const PixelPicture kBadge = {
    ".ooooooooooooo.", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo",
    "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo",
    "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo", "obbbbbbbbbbbbbo",
    ".ooooobbbooooo.", ".....obbbo.....", "......obo......", ".......o.......",
};

void PaintCell(SkinCanvas& canvas, int left, int top, int icon, const TaskStyle& style, bool selected) {
    const SkinColour badge = selected ? style.badge.Shifted(40) : style.badge;
    StampPicture(canvas, left, top, kBadge, {{'o', selected ? kSelectedOutline : kOutline}, {'b', badge}});
    // A lit top row gives the badge a little relief.
    canvas.Fill(left + 1, top + 1, left + 14, top + 2, badge.Shifted(30));
    StampPicture(canvas, left + 2, top + 2, TaskPictogram(icon), {{'#', style.ink}});
}

} // namespace

SkinCanvas PaintTaskSheet() {
    SkinCanvas canvas(447, 153, kArtPaper);
    for (int row = 0; row < kRows; ++row)
        for (int icon = 0; icon < kColumns; ++icon)
            PaintCell(canvas, icon * 16, row * 17, icon, kStyles[std::size_t(row / 2)], row % 2 == 1);
    return canvas;
}
