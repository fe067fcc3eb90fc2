// Draws the survey program's icon: a form on a clipboard with its boxes ticked, and a green tick
// across it, 32 × 32 pixels on the transparent colour. With a second path it also saves the icon
// eight times larger as a .png file for a person to look at.
//
//   make_feedback_art <icon .bmp> [<enlarged .png>]

#include "tools/skin/SkinCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kIconSize = 32;
constexpr int kEnlargement = 8;

constexpr SkinColour kTransparent{255, 0, 255};
constexpr SkinColour kInk{28, 32, 40};
constexpr SkinColour kBoard{150, 104, 58};
constexpr SkinColour kBoardShade{112, 74, 38};
constexpr SkinColour kPaper{246, 244, 232};
constexpr SkinColour kPaperShade{214, 210, 194};
constexpr SkinColour kClip{176, 182, 192};
constexpr SkinColour kRule{120, 140, 170};
constexpr SkinColour kTick{38, 150, 52};
constexpr SkinColour kTickDark{20, 96, 30};

void Outline(SkinCanvas& canvas, int left, int top, int right, int bottom, SkinColour colour) {
    canvas.Fill(left, top, right, top + 1, colour);
    canvas.Fill(left, bottom - 1, right, bottom, colour);
    canvas.Fill(left, top, left + 1, bottom, colour);
    canvas.Fill(right - 1, top, right, bottom, colour);
}

// A square of the given width centred on each point of the straight line between the two points.
void ThickLine(SkinCanvas& canvas, int x0, int y0, int x1, int y1, int width, SkinColour colour) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int step = 0; step <= steps; ++step) {
        const int x = x0 + (x1 - x0) * step / std::max(1, steps);
        const int y = y0 + (y1 - y0) * step / std::max(1, steps);
        canvas.Fill(x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width, colour);
    }
}

SkinCanvas PaintSurveyIcon() {
    SkinCanvas icon(kIconSize, kIconSize, kTransparent);
    // The board, with its shadow to the right and below.
    icon.Fill(5, 3, 27, 31, kBoard);
    icon.Fill(26, 4, 27, 31, kBoardShade);
    icon.Fill(6, 30, 27, 31, kBoardShade);
    Outline(icon, 4, 2, 28, 32, kInk);
    // The sheet, its lower right corner turned up.
    icon.Fill(7, 6, 25, 29, kPaper);
    icon.Fill(7, 28, 25, 29, kPaperShade);
    for (int step = 0; step < 4; ++step)
        icon.Fill(21 + step, 28 - step, 25, 29 - step, kBoard);
    ThickLine(icon, 21, 28, 24, 25, 1, kPaperShade);
    // The clip.
    icon.Fill(12, 1, 20, 6, kClip);
    Outline(icon, 12, 1, 20, 6, kInk);
    icon.Fill(14, 0, 18, 2, kInk);
    // Three questions, each a box and a ruled answer line.
    for (int row = 0; row < 3; ++row) {
        const int top = 9 + row * 6;
        Outline(icon, 9, top, 13, top + 4, kInk);
        icon.Fill(15, top + 2, 23, top + 3, kRule);
    }
    // The tick, dark under light so it stands off the paper.
    ThickLine(icon, 9, 16, 13, 21, 3, kTickDark);
    ThickLine(icon, 13, 21, 23, 6, 3, kTickDark);
    ThickLine(icon, 9, 15, 13, 20, 2, kTick);
    ThickLine(icon, 13, 20, 23, 5, 2, kTick);
    return icon;
}

SkinCanvas Enlarged(const SkinCanvas& picture, int factor) {
    SkinCanvas large(picture.Width() * factor, picture.Height() * factor, {});
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            large.Fill(x * factor, y * factor, (x + 1) * factor, (y + 1) * factor, picture.Get(x, y));
    return large;
}

bool Written(bool written, const std::filesystem::path& path) {
    if (!written)
        std::fprintf(stderr, "make_feedback_art: cannot write %s\n", path.string().c_str());
    return written;
}

bool Save(const SkinCanvas& picture, const std::filesystem::path& path, bool png) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return Written(png ? picture.SavePng(path.string()) : picture.Save(path.string()), path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_feedback_art <icon .bmp> [<enlarged .png>]\n");
        return 2;
    }
    const SkinCanvas icon = PaintSurveyIcon();
    bool written = Save(icon, argv[1], false);
    if (argc == 3)
        written &= Save(Enlarged(icon, kEnlargement), argv[2], true);
    return written ? 0 : 1;
}
