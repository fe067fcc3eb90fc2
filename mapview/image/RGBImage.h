#pragma once

// A picture of packed 24-bit pixels (blue, green, red; rows without padding, top row first) with a
// brightness, for fading pictures in and out and cross-fading two of them into a DIB.

#include <cstdint>
#include <vector>

class DIB;

class RGBImage {
public:
    // Loads the bitmap resource; false, leaving the picture empty, when it is missing.
    bool LoadResource(unsigned bitmapId);
    // 256 is full brightness, 0 black; other values are clamped to that range.
    void SetBrightness(int brightness);
    int GetBrightness() const { return m_brightness; }

    // Writes every channel v as (v × brightness) / 256 into the DIB with the picture's top-left at
    // (x, y); what falls outside the DIB is left out.
    void CopyTo(DIB& dib, int x, int y) const;
    // Adds (v × brightness) / 256 to the DIB's bytes instead, wrapping at 256: two pictures whose
    // brightnesses sum to 256 cross-fade without overflow.
    void AddTo(DIB& dib, int x, int y) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::size_t GetByteSize() const { return m_pixels.size(); }
    // Takes packed pixels of the given size (tests and callers that draw their own).
    void SetPixels(int width, int height, std::vector<std::uint8_t> pixels);

private:
    template <class Combine>
    void Transfer(DIB& dib, int x, int y, Combine combine) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    int m_brightness = 256;
};
