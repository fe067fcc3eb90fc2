// A click in a long line of a single-line edit control, scrolled to its end: the control finds the
// character nearest the pointer by measuring the line up to it, here the whole line, up to the
// control's default limit of 30,000 characters.
#include "platform/window/User.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kWidth = 300;

void BM_ClickAtTheEndOfALongLine(benchmark::State& state) {
    const auto length = static_cast<int>(state.range(0));
    const HWND edit = CreateWindowEx(0, "Edit", "", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, kWidth, 24,
                                     nullptr, nullptr, nullptr, nullptr);
    const std::string text(static_cast<std::size_t>(length), 'w');
    SetWindowText(edit, text.c_str());
    SendMessage(edit, EM_SETSEL, length, length);
    const LPARAM nearTheRight = MAKELPARAM(kWidth - 4, 10);
    for (auto _ : state) {
        SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, nearTheRight);
        SendMessage(edit, WM_LBUTTONUP, 0, nearTheRight);
    }
    DWORD caret = 0;
    SendMessage(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    if (static_cast<int>(caret) < length - 1)
        state.SkipWithError("the click did not land at the end of the line");
    DestroyWindow(edit);
    state.SetComplexityN(length);
}
BENCHMARK(BM_ClickAtTheEndOfALongLine)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
