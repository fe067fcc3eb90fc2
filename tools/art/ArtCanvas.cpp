/*
 * Draws the basic shapes that the picture painters put together: character pictures, lines,
 * frames, discs and block text, all written straight to the canvas in whole pixels without
 * smoothing. Text is measured by running the drawing routine itself, so the layout of a string and
 * its measured width cannot drift apart.
 */
#include "tools/art/ArtCanvas.h"

#include "tools/art/PixelFont.h"

#include <cstdlib>

void StampPicture(SkinCanvas& canvas, int x, int y, const PixelPicture& picture, const ArtPalette& palette) {
    for (int row = 0; row < int(picture.size()); ++row) {
        const std::string& line = picture[std::size_t(row)];
        for (int column = 0; column < int(line.size()); ++column) {
            // A character missing from the palette is no error: it is how a picture leaves the
            // canvas showing through. Rows may differ in length, as each is walked to its own end.
            const auto colour = palette.find(line[std::size_t(column)]);
            if (colour != palette.end())
                canvas.Set(x + column, y + row, colour->second);
        }
    }
}

PixelPicture TurnedClockwise(const PixelPicture& picture) {
    // The row count serves as the width too, which is why only square pictures fit.
    const int size = int(picture.size());
    PixelPicture turned(std::size_t(size), std::string(std::size_t(size), '.'));
    // Row y becomes column size - 1 - y. In a 3 by 3 picture the bottom left corner, x 0 and y 2,
    // lands at the top left, and the old top left at the top right.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            turned[std::size_t(x)][std::size_t(size - 1 - y)] = picture[std::size_t(y)][std::size_t(x)];
    return turned;
}

void DrawArtLine(SkinCanvas& canvas, int x0, int y0, int x1, int y1, SkinColour colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy kept negative, so one error term serves all directions. From (0,
    // 0) to (3, 1) dx is 3, dy is -1 and the error starts at 2; the pixels set are (0, 0), (1, 0),
    // (2, 1) and (3, 1).
    int error = dx + dy;
    for (;;) {
        canvas.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        // Taken once before both tests, so that the change made by the x step does not sway the y
        // step; when both pass, the line moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void FrameArtRect(SkinCanvas& canvas, int left, int top, int right, int bottom, SkinColour colour) {
    canvas.Fill(left, top, right, top + 1, colour);
    canvas.Fill(left, bottom - 1, right, bottom, colour);
    canvas.Fill(left, top, left + 1, bottom, colour);
    canvas.Fill(right - 1, top, right, bottom, colour);
}

SkinColour BlendArt(SkinColour from, SkinColour to, int step, int steps) {
    // Multiplies before dividing to keep the fraction: from 196 to 232 at step 3 of 10 gives 196 +
    // 108 / 10 = 206. With no steps the first colour is returned instead of dividing by zero.
    const auto mix = [&](int a, int b) { return steps == 0 ? a : a + (b - a) * step / steps; };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

void FillCircle(SkinCanvas& canvas, int cx, int cy, double radius, SkinColour colour) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                canvas.Set(x, y, colour);
}

// A disc lit from the top left: lighter towards the light, darker away from it.
void ShadeCircle(SkinCanvas& canvas, int cx, int cy, double radius, SkinColour colour) {
    for (int y = int(cy - radius); y <= int(cy + radius); ++y)
        for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            // The shift follows the position along the diagonal: with radius 10 the pixel at (-7,
            // -7) from the centre gets 14 / 10 * 18, cut to +25, and the one opposite gets -25.
            if (dx * dx + dy * dy <= radius * radius)
                canvas.Set(x, y, colour.Shifted(int(-(dx + dy) / radius * 18)));
        }
}

int DrawBlockText(SkinCanvas& canvas, int x, int y, const std::string& text, int scale, SkinColour colour) {
    int left = x;
    for (const char character : text) {
        const std::vector<std::string>& glyph = PixelGlyph(character);
        // A character without a glyph, as the font answers it, takes up three scaled columns and
        // draws nothing.
        if (glyph.empty()) {
            left += 3 * scale;
            continue;
        }
        for (std::size_t row = 0; row < glyph.size(); ++row)
            for (std::size_t column = 0; column < glyph[row].size(); ++column)
                if (glyph[row][column] == '#')
                    canvas.Fill(left + int(column) * scale, y + int(row) * scale,
                                left + int(column + 1) * scale, y + int(row + 1) * scale, colour);
        // One blank column follows each glyph, the last one too, so the answered width includes
        // that trailing gap.
        left += int(glyph.front().size() + 1) * scale;
    }
    return left - x;
}

int BlockTextWidth(const std::string& text, int scale) {
    // The text is drawn far outside a one-pixel canvas, which relies on the canvas discarding what
    // falls beyond its edges; only the returned width matters.
    SkinCanvas scratch(1, 1, kArtInk);
    return DrawBlockText(scratch, -10000, -10000, text, scale, kArtInk);
}
