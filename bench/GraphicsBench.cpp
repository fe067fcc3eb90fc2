// Blits at the sizes the interface uses: 256×256 tiles through each common raster operation, the
// two-blit and one-blit ways of drawing a masked sprite, a stretched tile, and a whole 1024×768
// screen copied between 32-bit bitmaps.
#include "platform/graphics/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>

namespace {

// A DIB section selected into its own memory DC, filled with a pattern of values.
class Canvas {
public:
    Canvas(int width, int height, int bitsPerPixel) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[2];
        } info{{sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(bitsPerPixel), BI_RGB, 0, 0, 0,
                0, 0},
               {{0, 0, 0, 0}, {255, 255, 255, 0}}};
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                    nullptr, 0);
        BITMAP description;
        GetObject(m_bitmap, sizeof description, &description);
        auto* bytes = static_cast<std::uint8_t*>(bits);
        for (LONG i = 0; i < description.bmWidthBytes * height; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

constexpr int kTile = 256;

struct NamedRop {
    const char* name;
    DWORD rop;
};

constexpr NamedRop kRops[] = {
    {"SRCCOPY", SRCCOPY},       {"SRCAND", SRCAND},       {"SRCPAINT", SRCPAINT},   {"SRCINVERT", SRCINVERT},
    {"NOTSRCCOPY", NOTSRCCOPY}, {"DSTINVERT", DSTINVERT}, {"BLACKNESS", BLACKNESS}, {"PATCOPY", PATCOPY},
    {"PATINVERT", PATINVERT},   {"MERGECOPY", MERGECOPY},
};

void CountPixels(benchmark::State& state, int64_t pixelsPerIteration) {
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(pixelsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TileBlit(benchmark::State& state) {
    const NamedRop& rop = kRops[state.range(0)];
    state.SetLabel(rop.name);
    Canvas source(kTile, kTile, 32);
    Canvas destination(kTile, kTile, 32);
    SelectObject(destination.Dc(), GetStockObject(GRAY_BRUSH));
    for (auto _ : state)
        BitBlt(destination.Dc(), 0, 0, kTile, kTile, source.Dc(), 0, 0, rop.rop);
    SelectObject(destination.Dc(), GetStockObject(WHITE_BRUSH));
    CountPixels(state, int64_t{kTile} * kTile);
}
BENCHMARK(BM_TileBlit)->DenseRange(0, std::size(kRops) - 1)->Unit(benchmark::kMicrosecond);

void BM_MaskedSpritePair(benchmark::State& state) {
    Canvas mask(kTile, kTile, 1);
    Canvas sprite(kTile, kTile, 32);
    Canvas destination(kTile, kTile, 32);
    for (auto _ : state) {
        BitBlt(destination.Dc(), 0, 0, kTile, kTile, mask.Dc(), 0, 0, SRCAND);
        BitBlt(destination.Dc(), 0, 0, kTile, kTile, sprite.Dc(), 0, 0, SRCPAINT);
    }
    CountPixels(state, int64_t{kTile} * kTile);
}
BENCHMARK(BM_MaskedSpritePair)->Unit(benchmark::kMicrosecond);

void BM_MaskBlt(benchmark::State& state) {
    Canvas mask(kTile, kTile, 1);
    Canvas sprite(kTile, kTile, 32);
    Canvas destination(kTile, kTile, 32);
    for (auto _ : state)
        MaskBlt(destination.Dc(), 0, 0, kTile, kTile, sprite.Dc(), 0, 0, mask.Bitmap(), 0, 0,
                MAKEROP4(SRCCOPY, 0x00AA0029));
    CountPixels(state, int64_t{kTile} * kTile);
}
BENCHMARK(BM_MaskBlt)->Unit(benchmark::kMicrosecond);

void BM_StretchTileDouble(benchmark::State& state) {
    Canvas source(kTile, kTile, 32);
    Canvas destination(2 * kTile, 2 * kTile, 32);
    for (auto _ : state)
        StretchBlt(destination.Dc(), 0, 0, 2 * kTile, 2 * kTile, source.Dc(), 0, 0, kTile, kTile, SRCCOPY);
    CountPixels(state, int64_t{4} * kTile * kTile);
}
BENCHMARK(BM_StretchTileDouble)->Unit(benchmark::kMicrosecond);

void BM_FullScreenCopy(benchmark::State& state) {
    Canvas source(1024, 768, 32);
    Canvas destination(1024, 768, 32);
    for (auto _ : state)
        BitBlt(destination.Dc(), 0, 0, 1024, 768, source.Dc(), 0, 0, SRCCOPY);
    CountPixels(state, int64_t{1024} * 768);
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
