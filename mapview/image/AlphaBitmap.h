#pragma once

// A picture with an alpha channel: 32-bit pixels, alpha in the top byte, then red, green, blue. Made
// from two .bmp files (the colour picture and a grey picture whose red channel is the alpha) and
// blended into 24-bit DIBs; explosion frames are drawn with it.

#include <cstdint>
#include <vector>

class CDC;
class DIB;

class AlphaBitmap {
public:
    AlphaBitmap() = default;
    AlphaBitmap(int width, int height, std::vector<std::uint32_t> pixels);

    // False, leaving the picture as it was, when either file does not load or their sizes differ.
    bool LoadFromFiles(const char* imagePath, const char* alphaPath);
    // Lays the other picture over this one by the other's alpha; the result is opaque. False, with
    // nothing changed, for a picture of another size.
    bool BlendOver(const AlphaBitmap& other);
    // Blends the picture into the DIB from the DIB's top-left corner; what falls outside is left out.
    void DrawInto(DIB& dib) const;
    // Shrinks or stretches by area averaging; an empty picture or a zero size gives an empty picture.
    void Resample(int newWidth, int newHeight);
    // Turns about the centre; pixels whose source lies outside become transparent black.
    void Rotate(double angle);
    void MakeGrey();
    // The colour channels, opaque, at (x, y) of the device context.
    void Draw(CDC* dc, int x, int y) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::size_t GetPixelCount() const { return m_pixels.size(); }
    const std::vector<std::uint32_t>& GetPixels() const { return m_pixels; }
    std::uint32_t GetPixel(int x, int y) const { return m_pixels[std::size_t(y) * m_width + x]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
