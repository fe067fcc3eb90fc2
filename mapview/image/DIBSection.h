#pragma once

// A block of 24-bit pixels (blue, green, red), rows top-down, each row padded to 4 bytes: the layout
// the pictures of the map display are composed in. A DIB only describes the block; a DIBSection also
// owns it as a bitmap that device contexts can select.

#include "platform/framework/CBitmap.h"
#include "platform/graphics/Gdi.h"

#include <cstdint>

class DIB {
public:
    DIB();
    virtual ~DIB() = default;
    DIB(const DIB&) = delete;
    DIB& operator=(const DIB&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_stride; }
    std::uint8_t* GetPixels() { return m_pixels; }
    const std::uint8_t* GetPixels() const { return m_pixels; }
    std::uint8_t* GetRow(int row) { return m_pixels + row * m_stride; }
    const BITMAPINFO& GetInfo() const { return m_info; }

    // Zeroes the rows first .. last - 1.
    void ClearRows(int first, int last);

protected:
    // Fills the header for a width × height block; the pixels are set apart.
    void Describe(int width, int height);

    BITMAPINFO m_info;
    std::uint8_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};

class DIBSection : public DIB {
public:
    // A width × height section, black; false (and empty) when it cannot be made.
    bool Create(int width, int height);
    CBitmap& GetBitmap() { return m_bitmap; }

private:
    CBitmap m_bitmap;
};
