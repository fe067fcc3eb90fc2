/*
 * A picture held in memory as rows of colours, with drawing operations and export to bitmap or PNG
 * files. Drawing goes through Set, which drops points outside the canvas, while Get expects a
 * point inside it. Rectangles leave out their right and bottom edges. Grain and BrushStrokes draw
 * from the caller's generator, so the result depends on its state and on the order of the calls.
 */
#include "tools/skin/SkinCanvas.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>

namespace {

int Channel(int value) {
    return std::clamp(value, 0, 255);
}

} // namespace

// Whole-number percent, cut off and limited: 150% of 200 gives 255, not 300.
SkinColour SkinColour::Scaled(int percent) const {
    return {Channel(red * percent / 100), Channel(green * percent / 100), Channel(blue * percent / 100)};
}

// The limit makes a shift one-way near the ends: 250 up by 10 is 255, and down by 10 again is 245.
SkinColour SkinColour::Shifted(int amount) const {
    return {Channel(red + amount), Channel(green + amount), Channel(blue + amount)};
}

SkinCanvas::SkinCanvas(int width, int height, SkinColour fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// There is no range check, so callers must keep x and y within the canvas.
SkinColour SkinCanvas::Get(int x, int y) const {
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void SkinCanvas::Set(int x, int y, SkinColour colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
}

void SkinCanvas::Fill(int left, int top, int right, int bottom, SkinColour colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Set(x, y, colour);
}

// Moves each pixel by a random step from -amount to amount: an amount of 3 gives a span of 7 and
// steps of -3 to 3. The three channels move together, which changes brightness more than hue. The
// rectangle must lie within the canvas because each pixel is read first.
void SkinCanvas::Grain(int left, int top, int right, int bottom, int amount, std::mt19937& random) {
    const auto span = static_cast<std::uint32_t>(2 * amount + 1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Set(x, y, Get(x, y).Shifted(static_cast<int>(random() % span) - amount));
}

// The rectangle must lie within the canvas and must not be empty, as its width and height are used
// as divisors.
void SkinCanvas::BrushStrokes(int left, int top, int right, int bottom, int strokes, int amount,
                              std::mt19937& random) {
    const int width = right - left;
    const int height = bottom - top;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        const int y = top + static_cast<int>(random() % static_cast<std::uint32_t>(height));
        const int start = static_cast<int>(random() % static_cast<std::uint32_t>(width));
        const int length = 12 + static_cast<int>(random() % 60u);
        const int shift = random() % 2 ? amount : -amount;
        // Strokes are 12 to 71 pixels long but stop at the full width, so that none shifts a pixel
        // twice.
        for (int step = 0; step < std::min(length, width); ++step) {
            // A stroke that passes the right edge goes on at the left: from 95 in a width of 100,
            // step 10 lands on 5. The strokes therefore join up when the rectangle is repeated
            // sideways.
            const int x = left + (start + step) % width;
            Set(x, y, Get(x, y).Shifted(shift));
        }
    }
}

// Draws a pattern of characters with its top left corner at x, y. Characters other than the two
// marks leave the canvas as it is, and rows may differ in length.
void SkinCanvas::Stamp(int x, int y, const std::vector<std::string>& rows, char first, SkinColour firstColour,
                       char second, SkinColour secondColour) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const std::string& line = rows[static_cast<size_t>(row)];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            const char mark = line[static_cast<size_t>(column)];
            if (mark == first)
                Set(x + column, y + row, firstColour);
            else if (mark == second)
                Set(x + column, y + row, secondColour);
        }
    }
}

bool SkinCanvas::Save(const std::string& path) const {
    return Write(path, SaveBitmapFile);
}

bool SkinCanvas::SavePng(const std::string& path) const {
    return Write(path, SavePngFile);
}

// Copies the pixels into a 24-bit GDI bitmap and lets the given function choose the file format.
bool SkinCanvas::Write(const std::string& path, BOOL (*save)(HBITMAP, LPCTSTR)) const {
    // The negative height makes the bitmap's rows run from the top down, in the same order as the
    // canvas.
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    const int stride = (m_width * 3 + 3) / 4 * 4;
    auto* bytes = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const SkinColour colour = Get(x, y);
            std::uint8_t* pixel = bytes + y * stride + x * 3;
            // The bytes of a 24-bit bitmap pixel go blue, green, red.
            pixel[0] = static_cast<std::uint8_t>(colour.blue);
            pixel[1] = static_cast<std::uint8_t>(colour.green);
            pixel[2] = static_cast<std::uint8_t>(colour.red);
        }
    }
    const bool saved = save(bitmap, path.c_str()) != FALSE;
    // The bitmap is released whether or not the save worked, and its pixel memory goes with it.
    DeleteObject(bitmap);
    return saved;
}
