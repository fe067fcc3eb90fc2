// The map's symbols and effects into a 1024 × 768 24-bit back buffer: 500 unit symbols composed as the
// map draws them (frame, designation, size mark, class symbol, gauge and strength box), and one 32 × 32
// explosion frame blended in. The pictures are the art tool's, beside the program.
#include "data/estab/EstabForceIcon.h"
#include "foundation/KSMapViewOptions.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/icons/GameIconsDC.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "mapview/image/DIBSection.h"
#include "mapview/media/Win32GameAnimAlphaSequence.h"
#include "platform/framework/CDC.h"
#include "platform/window/ResourceTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The back buffer of a map view.
class BackBuffer {
public:
    // The bitmap that dib displaces is remembered, because the destructor has to select it back
    // before the bitmap goes away.
    BackBuffer() {
        dib.Create(1024, 768);
        dc.CreateCompatibleDC(nullptr);
        m_before = dc.SelectObject(&dib.GetBitmap());
        dc.FillSolidRect(0, 0, 1024, 768, RGB(104, 132, 72));
    }
    // Runs before the members are destroyed, so dib is no longer selected into dc when either of
    // them goes.
    ~BackBuffer() { dc.SelectObject(m_before); }

    // Declared before dc, and members are destroyed in reverse order, so the device context goes
    // before the bitmap it drew into.
    DIBSection dib;
    CDC dc;

private:
    CBitmap* m_before = nullptr;
};

void RegisterSheets() {
    platform::ResourceTable::Instance().AddBitmap(
        platform::ProgramModule(), 4010, std::string(CORVANE_DATA_DIR) + "/" + GameArtFiles::kSymbolSheet);
}

EstabForceIcon BenchIcon() {
    EstabForceIcon icon;
    icon.fillColour = KSColor(0x90, 0xA8, 0xC0);
    icon.lightEdgeColour = KSColor(0xD0, 0xE0, 0xF0);
    icon.darkEdgeColour = KSColor(0x30, 0x40, 0x58);
    icon.markingGlyph = 6;
    icon.symbolGlyph = 22;
    return icon;
}

// Everything before the loop is setup and stays out of the measured time; one iteration is the
// whole set of 500 symbols, so the reported time is for all of them.
void BM_FiveHundredUnitSymbols(benchmark::State& state) {
    RegisterSheets();
    BackBuffer buffer;
    Win32ForceIcons icons;
    const EstabForceIcon icon = BenchIcon();
    GameIconsDC sheet(icons);
    for (auto _ : state) {
        for (int symbol = 0; symbol < 500; ++symbol) {
            // Lays the symbols out in 25 columns 40 pixels apart and 20 rows 38 pixels apart. The
            // last, 499, lands in column 24 and row 19, at x = 964 and y = 724, still inside the
            // 1024 × 768 buffer.
            const int x = symbol % 25 * 40 + 4;
            const int y = symbol / 25 * 38 + 2;
            icons.DrawSymbolBody(&buffer.dc, CPoint(x, y), icon, "2/47");
            sheet.DrawTransparent(Win32ForceIcons::GetClassSymbolRect(icon.symbolGlyph, 0), &buffer.dc, x + 3,
                                  y + 3);
            // Raw values run from 0 to 3992 over the symbols and the last argument cycles through
            // 0 to 3, so the run covers varied gauges, not one repeated case.
            icons.DrawGauge(&buffer.dc, CPoint(x + 22, y + 3), CKepFloat::FromRaw(symbol * 8), symbol % 4);
            icons.DrawStrengthBox(&buffer.dc, CPoint(x + 22, y + 14), CKepFloat::FromRaw(symbol * 8));
        }
        // Makes the compiler treat the written pixels as observed, so it cannot drop the drawing
        // as dead work.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FiveHundredUnitSymbols)->Unit(benchmark::kMillisecond);

void BM_ExplosionFrame(benchmark::State& state) {
    BackBuffer buffer;
    // Must come before the sequence, whose path is relative to this folder.
    ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
    Win32GameAnimAlphaSequence sequence("Graphics/Expl/Large/Size1/Lrg1", 32, 32, 16, 16);
    // The loop draws frame index 4, which needs at least five frames; without them the benchmark
    // reports an error and ends before timing starts.
    if (sequence.GetFrameCount() < 5) {
        state.SkipWithError("no explosion frames beside the program");
        return;
    }
    KSMapViewOptions options;
    Win32GameAnimRefreshContext context(&buffer.dc, 0, 0, &options);
    const KSPoint<int32_t> point(500 << 6, 400 << 6);
    for (auto _ : state) {
        sequence.Draw(4, point, context);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExplosionFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
