#pragma once

// A picture being drawn for the skin: 8-bit RGB pixels in memory, with the few strokes the skin's
// pictures are made of, saved as a 24-bit .bmp file.

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct SkinColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    // Each channel scaled by percent / 100, within 0 .. 255.
    SkinColour Scaled(int percent) const;
    // Each channel moved by the amount, within 0 .. 255.
    SkinColour Shifted(int amount) const;
    bool operator==(const SkinColour&) const = default;
};

class SkinCanvas {
public:
    SkinCanvas(int width, int height, SkinColour fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    SkinColour Get(int x, int y) const;
    // Points outside the picture are ignored.
    void Set(int x, int y, SkinColour colour);
    // Right and bottom exclusive.
    void Fill(int left, int top, int right, int bottom, SkinColour colour);
    // Fine grain: every pixel of the area brightened or darkened by up to amount, all channels alike.
    void Grain(int left, int top, int right, int bottom, int amount, std::mt19937& random);
    // Faint horizontal strokes, as of brushed metal, that wrap around the right edge so the picture
    // tiles without a seam.
    void BrushStrokes(int left, int top, int right, int bottom, int strokes, int amount,
                      std::mt19937& random);
    // A picture given as rows of characters, each mapped to a colour; spaces are left as they are.
    void Stamp(int x, int y, const std::vector<std::string>& rows, char first, SkinColour firstColour,
               char second, SkinColour secondColour);

    // An uncompressed 24-bit .bmp file.
    bool Save(const std::string& path) const;
    // The same picture as a .png file, for a person to look at.
    bool SavePng(const std::string& path) const;

private:
    bool Write(const std::string& path, BOOL (*save)(HBITMAP, LPCTSTR)) const;

    int m_width;
    int m_height;
    std::vector<SkinColour> m_pixels;
};
