// Blits at the sizes the interface uses: 256×256 tiles through each common raster operation, the
// two-blit and one-blit ways of drawing a masked sprite, a stretched tile, a whole 1024×768
// screen copied between 32-bit bitmaps, a paragraph of word-wrapped text, and shapes: screen-sized
// polygons filled and a thousand lines drawn.
#include "platform/graphics/Gdi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

// A DIB section selected into its own memory DC, filled with a pattern of values.
class Canvas {
public:
    Canvas(int width, int height, int bitsPerPixel) {
        // BITMAPINFO declares room for a single colour, while a 1-bit bitmap reads two: index 0 is
        // black and index 1 white. The negative height makes the rows run from the top down.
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
        // The row width in bytes depends on the depth: a 256-pixel row takes 32 bytes at 1 bit and
        // 1024 at 32 bits, so the fill below covers 8192 or 262144 bytes for a tile.
        GetObject(m_bitmap, sizeof description, &description);
        auto* bytes = static_cast<std::uint8_t*>(bits);
        // The shifted term keeps the rows apart. At 1024 bytes a row, i * 7 alone would start each
        // row at 0 again after the cut to a byte; with it the second row starts at 2.
        for (LONG i = 0; i < description.bmWidthBytes * height; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    // The bitmap must leave the DC before it can be deleted, so the one that was there at first
    // goes back in. Deleting the bitmap also frees the pixel memory that came with it.
    ~Canvas() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    // A copy would hold the same handles and release them a second time.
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

// The position in this table is the benchmark's argument, and the registered range follows the
// table's size, so a new row is measured without further change.
constexpr NamedRop kRops[] = {
    {"SRCCOPY", SRCCOPY},       {"SRCAND", SRCAND},       {"SRCPAINT", SRCPAINT},   {"SRCINVERT", SRCINVERT},
    {"NOTSRCCOPY", NOTSRCCOPY}, {"DSTINVERT", DSTINVERT}, {"BLACKNESS", BLACKNESS}, {"PATCOPY", PATCOPY},
    {"PATINVERT", PATINVERT},   {"MERGECOPY", MERGECOPY},
};

// Call it after the timed loop, when the iteration count is final; kIsRate then divides the total
// by the elapsed time.
void CountPixels(benchmark::State& state, int64_t pixelsPerIteration) {
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(pixelsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TileBlit(benchmark::State& state) {
    const NamedRop& rop = kRops[state.range(0)];
    state.SetLabel(rop.name);
    Canvas source(kTile, kTile, 32);
    Canvas destination(kTile, kTile, 32);
    // The operations with a pattern, such as PATCOPY and MERGECOPY, take it from the selected
    // brush. A stock object needs no deletion.
    SelectObject(destination.Dc(), GetStockObject(GRAY_BRUSH));
    // The destination is not reset between blits, so SRCINVERT flips it back and forth while
    // SRCAND no longer changes it after the first.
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
    // The tile counts once although two blits touch it, so the rate is per finished sprite pixel
    // and compares directly with BM_MaskBlt.
    CountPixels(state, int64_t{kTile} * kTile);
}
BENCHMARK(BM_MaskedSpritePair)->Unit(benchmark::kMicrosecond);

void BM_MaskBlt(benchmark::State& state) {
    Canvas mask(kTile, kTile, 1);
    Canvas sprite(kTile, kTile, 32);
    Canvas destination(kTile, kTile, 32);
    // MAKEROP4 takes the foreground operation first: SRCCOPY applies where the mask bit is 1, the
    // second code where it is 0.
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
    // Destination pixels are counted, 262144 for each stretch, four times those read from the
    // source.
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

// 200 characters wrapped into a 300-pixel column, as an order or report window shows them. The
// glyphs are rendered before timing starts, so this measures layout and blending from the cache.
void BM_DrawTextWordBreak(benchmark::State& state) {
    static const char kText[] = "The second battalion holds the ridge north of the river crossing while "
                                "the reserve company moves up through the woods. Enemy armour was seen "
                                "near the bridge at dawn; the artillery stands ready to fire";
    // Ties the text to the 200 in the chars/s counter; the terminating null is left out of the
    // length.
    static_assert(sizeof kText - 1 == 200);
    Canvas canvas(320, 200, 32);
    LOGFONT description{};
    // A negative height asks for the character height rather than the cell height, which would
    // include the internal leading.
    description.lfHeight = -12;
    description.lfWeight = FW_NORMAL;
    std::strcpy(description.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ previous = SelectObject(canvas.Dc(), font);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    RECT column{10, 10, 310, 190};
    DrawText(canvas.Dc(), kText, -1, &column, DT_WORDBREAK);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawText(canvas.Dc(), kText, -1, &column, DT_WORDBREAK));
    SelectObject(canvas.Dc(), previous);
    DeleteObject(font);
    state.counters["chars/s"] =
        benchmark::Counter(static_cast<double>(200 * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTextWordBreak)->Unit(benchmark::kMicrosecond);

// Screen-sized polygons: a star of 64 points around the middle, and 1000 vertices scattered over the
// screen (a tangle whose rows cross many edges).
std::vector<POINT> ScreenStar() {
    std::vector<POINT> points;
    // Outer and inner corners alternate, so 128 vertices make 64 points. Corner 0 lands at x 512 +
    // 380 * 1.34, cut to 1021, and y 384; the factor widens the star to fit the screen's shape.
    constexpr int kCorners = 128;
    for (int i = 0; i < kCorners; ++i) {
        const double angle = 2 * std::numbers::pi * i / kCorners;
        const double radius = i % 2 ? 150 : 380;
        points.push_back(POINT{static_cast<LONG>(512 + radius * std::cos(angle) * 1.34),
                               static_cast<LONG>(384 + radius * std::sin(angle))});
    }
    return points;
}

// Points from a fixed sequence, so that every run draws the same.
std::vector<POINT> ScatteredPoints(int count) {
    std::vector<POINT> points;
    // Any start but 0 would do: the shifts and exclusive-ors below turn 0 into 0 again, and all
    // points would coincide.
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // x uses the low 10 bits and y the bits from 11 up, so the two share none. They stay
        // within 0..1023 and 0..767.
        points.push_back(POINT{static_cast<LONG>(state % 1024), static_cast<LONG>((state >> 11) % 768)});
    }
    return points;
}

void BM_FillPolygon(benchmark::State& state) {
    const std::vector<POINT> points = state.range(0) == 0 ? ScreenStar() : ScatteredPoints(1000);
    state.SetLabel(state.range(0) == 0 ? "star, 128 vertices" : "tangle, 1000 vertices");
    Canvas canvas(1024, 768, 32);
    // Without an outline the time is that of the fill alone.
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.Dc(), GetStockObject(GRAY_BRUSH));
    // Areas the tangle's outline winds around more than once are filled unless the turns cancel
    // out; the star does not cross itself, so the mode makes no difference to it.
    SetPolyFillMode(canvas.Dc(), WINDING);
    for (auto _ : state)
        Polygon(canvas.Dc(), points.data(), static_cast<int>(points.size()));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
}
BENCHMARK(BM_FillPolygon)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ThousandLines(benchmark::State& state) {
    // Two ends a line: entries 0 and 1 make the first, 2 and 3 the second. The count must stay
    // even, since the loop reads i + 1.
    const std::vector<POINT> ends = ScatteredPoints(2000);
    Canvas canvas(1024, 768, 32);
    HPEN pen = CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(200, 30, 30));
    HGDIOBJ previous = SelectObject(canvas.Dc(), pen);
    for (auto _ : state) {
        for (std::size_t i = 0; i < ends.size(); i += 2) {
            MoveToEx(canvas.Dc(), ends[i].x, ends[i].y, nullptr);
            LineTo(canvas.Dc(), ends[i + 1].x, ends[i + 1].y);
        }
    }
    // The pen must be out of the DC before it is deleted.
    SelectObject(canvas.Dc(), previous);
    DeleteObject(pen);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(1000 * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandLines)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
