#pragma once

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/HandleTable.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

// BITMAPINFO with room for a 1-bpp colour table.
struct TwoColourBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];

    TwoColourBitmapInfo(int width, int height, int bitsPerPixel, COLORREF zero = RGB(0, 0, 0),
                        COLORREF one = RGB(255, 255, 255))
        : header{sizeof(BITMAPINFOHEADER),
                 width,
                 height,
                 1,
                 static_cast<WORD>(bitsPerPixel),
                 BI_RGB,
                 0,
                 0,
                 0,
                 0,
                 0},
          colours{{GetBValue(zero), GetGValue(zero), GetRValue(zero), 0},
                  {GetBValue(one), GetGValue(one), GetRValue(one), 0}} {}

    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// A DIB section of a chosen depth selected into its own memory DC, with its raw pixels at hand.
class TestCanvas {
public:
    TestCanvas(int width, int height, int bitsPerPixel, bool topDown = true) {
        TwoColourBitmapInfo info(width, topDown ? -height : height, bitsPerPixel);
        m_bitmap = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                    nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~TestCanvas() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    std::uint8_t* Bits() const { return m_bits; }
    const gdi::Surface& Pixels() const { return gdi::Find<gdi::BitmapObject>(m_bitmap)->GetSurface(); }
    std::uint32_t Raw(int x, int y) const { return Pixels().GetRaw(x, y); }
    void SetRaw(int x, int y, std::uint32_t raw) const { Pixels().PutRaw(x, y, raw); }
    void Fill(std::uint32_t raw) const {
        for (int y = 0; y < Pixels().Height(); ++y)
            for (int x = 0; x < Pixels().Width(); ++x)
                SetRaw(x, y, raw);
    }
    // Sets row y from x = 0 on to the raw values given.
    void SetRow(int y, std::initializer_list<std::uint32_t> raws) const {
        int x = 0;
        for (std::uint32_t raw : raws)
            SetRaw(x++, y, raw);
    }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint8_t* m_bits = nullptr;
};

// A GDI object made for one test and deleted after it.
template <class Handle>
class Owned {
public:
    explicit Owned(Handle handle) : m_handle(handle) {}
    ~Owned() { DeleteObject(m_handle); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const { return m_handle; }

private:
    Handle m_handle;
};

// A solid brush, as the brush functions will make it.
class TestBrush : public Owned<HBRUSH> {
public:
    explicit TestBrush(COLORREF colour)
        : Owned(gdi::Register<HBRUSH>(std::make_shared<gdi::BrushObject>(LOGBRUSH{BS_SOLID, colour, 0}))) {}
};
