// One frame of the opening sequence composed in memory at 15.25 s, in the middle of the cross-fade
// from picture D to picture E: both full-frame pictures go through the brightness tables, one
// copied and one added. The pictures are the art tool's, beside the program.
#include "interface/frontend/IntroWindow.h"
#include "platform/testing/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_IntroCrossFadeFrame(benchmark::State& state) {
    platform::test::HeadlessSession session;
    std::filesystem::current_path(CORVANE_DATA_DIR);
    IntroWindow::RegisterResources();
    PreloadIntroPictures();
    DIBSection frame;
    if (!frame.Create(IntroWindow::kFrameWidth, IntroWindow::kFrameHeight)) {
        state.SkipWithError("no frame buffer");
        return;
    }
    IntroWindow::ComposeFrame(frame, 15250);
    if (frame.GetRow(240)[960] == 0 && frame.GetRow(240)[961] == 0 && frame.GetRow(240)[962] == 0) {
        state.SkipWithError("the pictures are not beside the program");
        return;
    }
    for (auto _ : state) {
        IntroWindow::ComposeFrame(frame, 15250);
        benchmark::DoNotOptimize(frame.GetPixels());
    }
}
BENCHMARK(BM_IntroCrossFadeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
